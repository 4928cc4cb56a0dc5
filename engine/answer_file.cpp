// The question-answer file: created with one seeded pair, read pair by pair from
// the top, and only ever appended to.
#include "engine/answer_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "text/data_file.hpp"
#include "text/line_file.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// How many of the last bytes read must still be in place for a file that grew.
constexpr off_t kCheckedBytes = 16;

// The failure of every read of the file, whatever the cause.
class UnreadableFile : public FileError {
public:
    UnreadableFile() : FileError("Die Frage-Antwort-Datei plaudo.ant kann nicht gelesen werden.") {}
};

[[noreturn]] void ThrowUnreadable() { throw UnreadableFile(); }

// The file opened for reading, as the program opens its data files (a FIFO or a
// directory in its place is refused at once); any failure is the one failure to read.
FileHandle OpenForReading(const std::filesystem::path& path) {
    std::optional<FileHandle> fd;
    try {
        fd.emplace(OpenRegularFile(path, O_RDONLY));
    } catch (const FileError&) {
        ThrowUnreadable();
    }
    if (!*fd) ThrowUnreadable();
    return std::move(*fd);
}

// The engine text of a file's content that is UTF-8: without its byte order mark,
// converted to Windows-1252.
std::string Utf8ContentToEngineText(std::string_view content) {
    constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
    if (content.starts_with(kUtf8ByteOrderMark)) content.remove_prefix(kUtf8ByteOrderMark.size());
    return Utf8ToCp1252(content);
}

// The bytes from `from` up to `to`, fewer when the file ends earlier.
std::string ReadRange(int fd, off_t from, off_t to) {
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, from + static_cast<off_t>(got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowUnreadable();
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool CreateAnswerFile(const std::filesystem::path& directory) {
    if (!FileExists(directory, kAnswerFileName)) {
        try {
            AppendLines(directory, kAnswerFileName,
                        {std::string(kSeedQuestion), std::string(kSeedAnswer)}, true);
        } catch (const FileError& error) {
            throw FileError("Die Frage-Antwort-Datei plaudo.ant kann nicht angelegt werden (" +
                            std::string(error.what()) + ").");
        }
        return true;
    }
    // Only a check that the file can be opened: nothing is read at start.
    if (!OpenRegularFile(PathFor(directory, kAnswerFileName), O_RDONLY)) ThrowUnreadable();
    return false;
}

AnswerFile::AnswerFile(const std::filesystem::path& directory)
    : path_(PathFor(directory, kAnswerFileName)) {}

FoundAnswer AnswerFile::FindAnswer(std::string_view key) {
    const std::lock_guard lock(mutex_);
    Refresh(false);
    return pairs_.FindAnswer(key);
}

FoundQuestion AnswerFile::FindQuestionAbout(std::string_view word) {
    const std::lock_guard lock(mutex_);
    Refresh(false);
    return pairs_.FindQuestionAbout(word);
}

void AnswerFile::Learn(std::string_view question, std::string_view answer) {
    const std::lock_guard guard(mutex_);
    try {
        const FileHandle fd = OpenRegularFile(path_, O_WRONLY | O_APPEND);
        if (!fd) throw FileError("Die Datei " + DisplayName(path_) + " fehlt.");
        const FileLock lock = FileLock::Wait(fd.get(), FileLock::Kind::Exclusive, path_);
        Refresh(true);
        std::string bytes;
        if (pairs_.EndsInsideLine()) bytes += kLineEnd;      // a torn last line is ended
        if (pairs_.LineCount() % 2 != 0) bytes += kLineEnd;  // a lone question gets an empty answer
        // The pair takes the file's encoding; Windows-1252 bytes that would make a file of
        // plain ASCII read as UTF-8 are written as UTF-8, so they read back as written.
        std::string pair = std::string(question).append(kLineEnd).append(answer).append(kLineEnd);
        Utf8Check withPair = encoding_;
        withPair.Feed(pair);
        if (encoding_.LooksLikeUtf8() || withPair.LooksLikeUtf8()) pair = Cp1252ToUtf8(pair);
        bytes += pair;
        AppendWhole(fd.get(), bytes, path_);
        TakeInOwnAppend(fd.get(), bytes);
    } catch (const UnreadableFile&) {
        throw;
    } catch (const FileError& error) {
        throw FileError("Die Frage-Antwort-Datei plaudo.ant fehlt oder kann nicht beschrieben "
                        "werden (" + std::string(error.what()) + ").");
    }
}

// Opens the file as every lookup did when it read the file whole, and fails the
// same way; reads only when the file changed since it was last read.
void AnswerFile::Refresh(bool lockedByCaller) {
    if (!lockedByCaller && StillAsHeld()) return;
    const FileHandle fd = OpenForReading(path_);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) ThrowUnreadable();
    if (IsUnchanged(info)) return;
    // A writer holds the lock while it appends, so no half pair is read.
    std::optional<FileLock> lock;
    if (!lockedByCaller) {
        try {
            lock.emplace(FileLock::Wait(fd.get(), FileLock::Kind::Shared, path_));
        } catch (const FileError&) {
            // A file system without locks: the file is read unlocked, as it always was.
        }
        if (::fstat(fd.get(), &info) != 0) ThrowUnreadable();
    }
    if (ReadAppended(fd.get(), info)) return;
    ReadWhole(fd.get(), info);
}

// The same regular file, untouched since it was opened and read: neither its content
// nor its permissions changed, so opening it again would succeed and find nothing new.
// One stat instead of an open, a lock and a read at every lookup.
bool AnswerFile::StillAsHeld() const {
    struct stat info {};
    return held_ && ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsUnchanged(info);
}

bool AnswerFile::IsUnchanged(const struct stat& info) const { return held_ && *held_ == FileIdentity::From(info); }

// Reads what was appended since the last read. False when the file did not just grow
// (or its encoding as a whole changed): then it must be read whole.
bool AnswerFile::ReadAppended(int fd, const struct stat& info) {
    if (!held_ || held_->device != info.st_dev || held_->inode != info.st_ino || info.st_size <= held_->size) {
        return false;
    }
    const off_t from = held_->size - static_cast<off_t>(lastBytes_.size());
    return TakeIn(ReadRange(fd, from, info.st_size), from, info);
}

// Takes in the file's bytes from the offset from on, which begin with the last bytes
// held and go on with what was appended since. False as in ReadAppended.
bool AnswerFile::TakeIn(std::string_view bytes, off_t from, const struct stat& info) {
    if (!bytes.starts_with(lastBytes_)) return false;
    const std::string_view appended = bytes.substr(lastBytes_.size());
    const bool wasUtf8 = encoding_.LooksLikeUtf8();
    encoding_.Feed(appended);
    if (encoding_.LooksLikeUtf8() != wasUtf8) return false;
    pairs_.Append(wasUtf8 ? Utf8ToCp1252(appended) : std::string(appended));
    Remember(info, from + static_cast<off_t>(bytes.size()), bytes);
    return true;
}

// Takes in what this dialog has just appended under the file's lock, so that the next
// lookup finds the file as held and reads nothing. When the file holds anything else
// than the bytes held and the written ones, the next lookup reads it as it finds it.
void AnswerFile::TakeInOwnAppend(int fd, std::string_view written) {
    struct stat info {};
    const bool justWritten = held_ && ::fstat(fd, &info) == 0 && info.st_dev == held_->device &&
                             info.st_ino == held_->inode &&
                             info.st_size == held_->size + static_cast<off_t>(written.size());
    if (justWritten && TakeIn(lastBytes_ + std::string(written), held_->size - static_cast<off_t>(lastBytes_.size()), info)) {
        return;
    }
    held_.reset();
}

void AnswerFile::ReadWhole(int fd, const struct stat& info) {
    held_.reset();
    pairs_.Clear();
    encoding_ = Utf8Check();
    std::string content = ReadRange(fd, 0, info.st_size);
    const auto size = static_cast<off_t>(content.size());
    Remember(info, size, content);
    encoding_.Feed(content);
    pairs_.Append(encoding_.LooksLikeUtf8() ? Utf8ContentToEngineText(content) : std::move(content));
}

void AnswerFile::Remember(const struct stat& info, off_t size, std::string_view lastBytes) {
    held_ = FileIdentity::From(info);
    held_->size = size;
    lastBytes_ = lastBytes.substr(lastBytes.size() - std::min<std::size_t>(lastBytes.size(), kCheckedBytes));
}

// The lookup of the question path: a question stored under QuestionKey (first 30
// characters, case of a to z ignored) is answered with its stored answer, unchanged.
bool ReplyEngine::AnswerFromFile() {
    const FoundAnswer found = answers.FindAnswer(s.QuestionKey);
    if (!found.found) return false;
    Append(found.answer);
    return true;
}

}  // namespace fragolin
