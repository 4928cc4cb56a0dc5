#include "shell/question_list_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "text/data_file.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

constexpr char kTaken = '-';
constexpr char kAdded = '+';
constexpr char kBase = '=';

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// A question taken from the list: the first equal entry goes, if there is one.
void TakeOut(std::vector<std::string>& list, std::string_view question) {
    const auto found = std::find(list.begin(), list.end(), question);
    if (found != list.end()) list.erase(found);
}

// The list with the log's changes applied in their order (a question added and then
// taken again goes); a last line without its end is left out.
std::vector<std::string> ApplyLog(std::vector<std::string> list, std::string_view log) {
    std::size_t start = log.find('\n');
    while (start != std::string_view::npos && start + 1 < log.size()) {
        const std::size_t end = log.find('\n', start + 1);
        if (end == std::string_view::npos) break;
        const std::string_view record = log.substr(start + 1, end - start - 1);
        if (record.starts_with(kTaken)) TakeOut(list, record.substr(1));
        if (record.starts_with(kAdded)) list.emplace_back(record.substr(1));
        start = end;
    }
    return list;
}

std::string RecordsOf(const QuestionListChanges& changes) {
    std::string records;
    for (const std::string& question : changes.taken) records += kTaken + question + '\n';
    for (const std::string& question : changes.added) records += kAdded + question + '\n';
    return records;
}

std::string ReadLog(const std::filesystem::path& path) {
    const FileHandle fd = OpenRegularFile(path, O_RDONLY);
    return fd ? ReadAll(fd.get(), path) : std::string();
}

// Where the log's whole records end: after its last line end.
off_t WholeRecordsEnd(int fd, const std::filesystem::path& path) {
    const std::string log = ReadAll(fd, path);
    const std::size_t lastEnd = log.rfind('\n');
    return lastEnd == std::string::npos ? 0 : static_cast<off_t>(lastEnd + 1);
}

void Truncate(int fd, off_t length, const std::filesystem::path& path) {
    if (::ftruncate(fd, length) != 0) ThrowFileError("kann nicht geschrieben werden", path, errno);
}

}  // namespace

QuestionListChanges ChangesSince(const std::deque<std::string>& saved, const std::vector<std::string>& now,
                                 uint64_t taken, uint64_t added) {
    // now is saved and the added questions, less the first taken ones.
    if (taken > saved.size()) return {{saved.begin(), saved.end()}, now};
    return {{saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(taken)},
            {now.end() - static_cast<std::ptrdiff_t>(added), now.end()}};
}

QuestionListFile::QuestionListFile(std::filesystem::path directory, std::string_view name)
    : directory_(std::move(directory)),
      name_(name),
      listPath_(PathFor(directory_, name)),
      logPath_(PathFor(directory_, "." + std::string(name) + ".log")) {}

std::vector<std::string> QuestionListFile::Read() {
    const FileLock lock = LockDirectory();
    return ReadUnlocked();
}

FileLock QuestionListFile::LockDirectory() {
    if (!lockable_) lockable_.emplace(directory_);
    return lockable_->Lock();
}

std::vector<std::string> QuestionListFile::ReadUnlocked() const {
    std::vector<std::string> list = ReadLinesIfPresent(directory_, name_).value_or(std::vector<std::string>{});
    const std::string log = ReadLog(logPath_);
    if (FirstLine(log) != BaseLine()) return list;
    return ApplyLog(std::move(list), log);
}

void QuestionListFile::Record(const QuestionListChanges& changes) {
    if (changes.empty()) return;
    const FileLock lock = LockDirectory();
    const std::string base = BaseLine();
    std::string bytes = LogIsAsWritten(base) ? std::string() : OpenLogFor(base);
    bytes += RecordsOf(changes);
    logAsWritten_.reset();
    AppendWhole(log_.get(), bytes, logPath_);
    struct stat info {};
    if (::fstat(log_.get(), &info) == 0) logAsWritten_ = FileIdentity::From(info);
    logBase_ = base;
}

// True when the log is open and still exactly as this dialog wrote it, against the same
// list file: then it needs no look inside.
bool QuestionListFile::LogIsAsWritten(const std::string& base) const {
    struct stat info {};
    return log_ && logAsWritten_ && base == logBase_ && ::fstat(log_.get(), &info) == 0 &&
           FileIdentity::From(info) == *logAsWritten_;
}

// Opens the log to take records against the list file named by base: a log written
// against another list file is emptied, a torn last record cut off. Gives what must come
// before the records: the base line when the log is empty.
std::string QuestionListFile::OpenLogFor(const std::string& base) {
    log_ = OpenRegularFile(logPath_, O_RDWR | O_APPEND | O_CREAT);
    struct stat info {};
    if (::fstat(log_.get(), &info) != 0) ThrowFileError("kann nicht geprüft werden"_w, logPath_, errno);
    off_t size = info.st_size;
    if (size > 0) {
        char head[512];
        const ssize_t n = ::pread(log_.get(), head, sizeof head, 0);
        if (n < 0) ThrowFileError("kann nicht gelesen werden", logPath_, errno);
        if (FirstLine(std::string_view(head, static_cast<std::size_t>(n))) != base) {
            size = 0;  // written against another list file
            Truncate(log_.get(), size, logPath_);
        } else if (EndsWithoutLineEnd(log_.get())) {
            size = WholeRecordsEnd(log_.get(), logPath_);
            Truncate(log_.get(), size, logPath_);
        }
    }
    return size == 0 ? base + '\n' : std::string();
}

void QuestionListFile::WriteList() {
    const FileLock lock = LockDirectory();
    WriteLinesReplacing(directory_, name_, ReadUnlocked());
    // The log now names a list file that is gone, so it would not be applied again even
    // where it cannot be removed.
    ::unlink(logPath_.c_str());
    log_ = FileHandle();
    logAsWritten_.reset();
}

std::string QuestionListFile::BaseLine() const {
    struct stat info {};
    if (::stat(listPath_.c_str(), &info) != 0) return std::string(1, kBase);
    return kBase + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace fragolin
