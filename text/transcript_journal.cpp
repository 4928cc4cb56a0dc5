#include "text/transcript_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "text/text.hpp"

namespace fragolin {

TranscriptJournal::TranscriptJournal(const std::filesystem::path& path) : path_(path) {
    file_ = OpenRegularFile(path, O_RDWR | O_APPEND);
    if (!file_) {
        file_ = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT);
        created_ = true;
    }
    lock_ = FileLock::Try(file_.get(), FileLock::Kind::Exclusive, path);
    if (!lock_) {
        throw PartnerBusy("Mit diesem Partner läuft schon ein Dialog: die Datei "_w + DisplayName(path) +
                          " wird gerade von einem anderen Fragolin-Dialog benutzt. Mit demselben Partner "
                          "kann immer nur ein Dialog zugleich laufen."_w);
    }
    earlier_ = EarlierTranscript(file_.get(), path);
    utf8_ = earlier_.IsUtf8();
    lineEnd_ = earlier_.LineEnd();
    // New lines start on a line of their own. A file that ends in a lone CR but ends its
    // lines with LF gets the LF too: the first LF written would else join that CR to one
    // line end and swallow an empty line.
    if (earlier_.EndsWithoutLineEnd()) {
        queued_ = lineEnd_;
    } else if (earlier_.EndsInCarriageReturn() && lineEnd_.starts_with('\n')) {
        queued_ = "\n";
    }
}

void TranscriptJournal::Add(std::string_view line) {
    queued_ += utf8_ ? Cp1252ToUtf8(line) : std::string(line);
    queued_ += lineEnd_;
}

void TranscriptJournal::Write() {
    if (queued_.empty()) return;
    behind_ = true;
    AppendWhole(file_.get(), queued_, path_);
    behind_ = false;
    queued_.clear();
    written_ = true;
}

void TranscriptJournal::Close() {
    if (!file_) return;
    const int synced = ::fdatasync(file_.get());
    const int error = errno;
    lock_.reset();
    file_.Close();
    if (synced != 0) ThrowFileError("kann nicht gespeichert werden", path_, error);
}

void TranscriptJournal::Abandon() {
    if (created_ && !written_) ::unlink(path_.c_str());
    lock_.reset();
    file_ = FileHandle();
}

}  // namespace fragolin
