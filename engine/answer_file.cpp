// The question-answer file: created with one seeded pair, read pair by pair from
// the top, and only ever appended to.
#include "engine/answer_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// How many of the last bytes read must still be in place for a file that grew.
constexpr off_t kCheckedBytes = 16;

[[noreturn]] void ThrowUnreadable() {
    throw FileError("Die Frage-Antwort-Datei plaudo.ant kann nicht gelesen werden.");
}

FileError WriteFailure(const FileError& error) {
    return FileError("Die Frage-Antwort-Datei plaudo.ant fehlt oder kann nicht beschrieben "
                     "werden (" + std::string(error.what()) + ").");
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

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void LockShared(int fd) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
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
    const std::filesystem::path path = PathFor(directory, kAnswerFileName);
    std::error_code ignored;
    std::ifstream probe(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ignored) || !probe.is_open()) ThrowUnreadable();
    return false;
}

AnswerFile::AnswerFile(const std::filesystem::path& directory)
    : path_(PathFor(directory, kAnswerFileName)) {}

FoundAnswer AnswerFile::FindAnswer(std::string_view key) {
    Refresh(false);
    return pairs_.FindAnswer(key);
}

FoundQuestion AnswerFile::FindQuestionAbout(std::string_view word) {
    Refresh(false);
    return pairs_.FindQuestionAbout(word);
}

void AnswerFile::Learn(std::string_view question, std::string_view answer) {
    AppendingFile file = OpenForLearning();
    Refresh(true);
    std::string bytes;
    if (pairs_.EndsInsideLine()) bytes += kLineEnd;           // a torn last line is ended
    if (pairs_.LineCount() % 2 != 0) bytes += kLineEnd;       // a lone question gets an empty answer
    bytes.append(question).append(kLineEnd).append(answer).append(kLineEnd);
    try {
        file.Append(bytes);
        file.Close();
    } catch (const FileError& error) {
        throw WriteFailure(error);
    }
}

AppendingFile AnswerFile::OpenForLearning() const {
    try {
        return AppendingFile(path_);
    } catch (const FileError& error) {
        throw WriteFailure(error);
    }
}

// Opens the file as every lookup did when it read the file whole, and fails the
// same way; reads only when the file changed since it was last read.
void AnswerFile::Refresh(bool lockedByCaller) {
    FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowUnreadable();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) ThrowUnreadable();
    if (IsUnchanged(info)) return;
    if (!lockedByCaller) {
        // A writer holds the lock while it appends, so no half pair is read.
        LockShared(fd.get());
        if (::fstat(fd.get(), &info) != 0) ThrowUnreadable();
    }
    if (ReadAppended(fd.get(), info)) return;
    ReadWhole(fd.get(), info);
}

bool AnswerFile::IsUnchanged(const struct stat& info) const {
    return held_ && held_->device == info.st_dev && held_->inode == info.st_ino &&
           held_->size == info.st_size && SameTime(held_->modified, info.st_mtim);
}

// Reads what was appended since the last read. False when the file did not just grow
// (or its encoding as a whole changed): then it must be read whole.
bool AnswerFile::ReadAppended(int fd, const struct stat& info) {
    if (!held_ || held_->device != info.st_dev || held_->inode != info.st_ino || info.st_size <= held_->size) {
        return false;
    }
    const off_t from = held_->size - static_cast<off_t>(lastBytes_.size());
    const std::string bytes = ReadRange(fd, from, info.st_size);
    if (!bytes.starts_with(lastBytes_)) return false;
    const std::string_view appended = std::string_view(bytes).substr(lastBytes_.size());
    const bool wasUtf8 = encoding_.LooksLikeUtf8();
    encoding_.Feed(appended);
    if (encoding_.LooksLikeUtf8() != wasUtf8) return false;
    pairs_.Append(wasUtf8 ? Utf8ToCp1252(appended) : std::string(appended));
    Remember(info, from + static_cast<off_t>(bytes.size()), bytes);
    return true;
}

void AnswerFile::ReadWhole(int fd, const struct stat& info) {
    held_.reset();
    pairs_.Clear();
    encoding_ = Utf8Check();
    std::string content = ReadRange(fd, 0, info.st_size);
    const auto size = static_cast<off_t>(content.size());
    Remember(info, size, content);
    encoding_.Feed(content);
    pairs_.Append(encoding_.LooksLikeUtf8() ? Utf8FileToEngineText(content) : std::move(content));
}

void AnswerFile::Remember(const struct stat& info, off_t size, std::string_view lastBytes) {
    held_ = Identity{info.st_dev, info.st_ino, size, info.st_mtim};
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
