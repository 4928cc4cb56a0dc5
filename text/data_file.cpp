// Safe access to the files of the data directory.
#include "text/data_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "text/text.hpp"

namespace fragolin {
namespace {

// The leading dot keeps the files out of plain directory listings, and the fixed prefix and suffix
// let RemoveStaleTemporaryFiles recognise them.
constexpr std::string_view kTemporaryPrefix = ".fragolin-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Writes everything, retrying short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Only the bytes actually written are consumed; the rest are offered again in the next
        // round.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A failed stat counts as regular, so a missing file passes: ReplaceFile may create it, and
// OpenRegularFile reports the open error instead.
bool IsRegular(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

[[noreturn]] void RefuseNotRegular(const std::filesystem::path& path) {
    throw FileError("Die Datei " + DisplayName(path) +
                    " ist keine gewöhnliche Datei (sondern ein Verzeichnis, eine Pipe oder ein Gerät)."_w);
}

// ".fragolin-PID-N.tmp": the process that wrote it, when the name has this form.
std::optional<pid_t> WriterOfTemporaryFile(std::string_view name) {
    // For ".fragolin-4711-2.tmp", the number after the prefix, 4711, is read.
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The digits must be followed by '-' and be positive; the suffix guarantees that end still
    // points inside the name when *end is read.
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return std::nullopt;
    return pid;
}

// Signal 0 only tests the process. EPERM means it exists but belongs to another user, so it still
// counts as running.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A fresh temporary file in the directory; its name is short so that it fits wherever
// the target's name fits, and tells which process wrote it.
std::filesystem::path CreateTemporaryFile(const std::filesystem::path& directory, FileHandle& fd) {
    // The shared counter gives each thread of the process a different name. O_EXCL fails with
    // EEXIST when a name is taken, for instance by a file left under a reused pid, and the next
    // number is tried. Any other error ends the search after a single attempt.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + std::string(kTemporarySuffix);
        std::filesystem::path path = directory / name;
        fd = FileHandle(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd) return path;
        if (errno != EEXIST) break;
    }
    // errno still holds the error of the last open.
    throw FileError("Im Verzeichnis " + Utf8ToCp1252(directory.string()) +
                    " kann keine Datei angelegt werden: " + SystemReason(errno));
}

// The replacement keeps the permissions of the file it replaces.
void KeepPermissions(int fd, const std::filesystem::path& target) {
    struct stat info {};
    // The mask keeps the permission bits along with setuid, setgid and sticky. Without a regular
    // target, the file keeps the mode it was created with.
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::fchmod(fd, info.st_mode & 07777);
}

// A symlink is followed, so that its target is replaced and the link stays.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    // Only a link at the path itself is resolved. If resolving fails, the link's own path is
    // returned, and the rename then replaces the link.
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

}  // namespace

// The handle owns the descriptor; -1 means empty.
FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is set to -1 so that only one handle closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// The handle is empty afterwards whatever close returns. ReplaceFile relies on the result, because
// a write error can first show at close.
bool FileHandle::Close() { return ::close(std::exchange(fd_, -1)) == 0; }

std::string SystemReason(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return Utf8ToCp1252(text);
}

// Only the file name is shown, not the directory it lies in.
std::string DisplayName(const std::filesystem::path& path) { return Utf8ToCp1252(path.filename().string()); }

void ThrowFileError(std::string_view cannot, const std::filesystem::path& path, int error) {
    throw FileError("Die Datei " + DisplayName(path) + " " + std::string(cannot) + ": " + SystemReason(error) + ".");
}

FileHandle OpenRegularFile(const std::filesystem::path& path, int flags) {
    // O_NONBLOCK keeps the open from hanging on a FIFO with no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling terminal. The flag is cleared again once the file has
    // been shown to be regular.
    FileHandle fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd) {
        const int error = errno;
        // A missing file opened without O_CREAT is not an error; the caller gets an empty handle.
        if (error == ENOENT && (flags & O_CREAT) == 0) return {};
        // Opening a FIFO without a reader for writing, or a directory for writing, fails
        // before it can be checked; the reason the user needs is what stands there.
        if (!IsRegular(path)) RefuseNotRegular(path);
        ThrowFileError("kann nicht geöffnet werden"_w, path, error);
    }
    struct stat info {};
    // fstat checks the file that was actually opened, even if the path has been replaced
    // meanwhile.
    if (::fstat(fd.get(), &info) != 0) ThrowFileError("kann nicht geprüft werden"_w, path, errno);
    if (!S_ISREG(info.st_mode)) RefuseNotRegular(path);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// pread starts at offset 0 whatever the descriptor's position, and reading goes on until it
// returns 0, so bytes appended since the fstat are still read.
std::string ReadAll(int fd, const std::filesystem::path& path) {
    std::string content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n == 0) return content;
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("kann nicht gelesen werden", path, errno);
        }
        content.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

// Blocks until the lock is granted; a signal interruption just retries. flock locks the open file,
// not the path.
FileLock FileLock::Wait(int fd, Kind kind, const std::filesystem::path& path) {
    const int operation = kind == Kind::Shared ? LOCK_SH : LOCK_EX;
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR) ThrowFileError("kann nicht gesperrt werden", path, errno);
    }
    return FileLock(fd);
}

std::optional<FileLock> FileLock::Try(int fd, Kind kind, const std::filesystem::path& path) {
    const int operation = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(fd, operation) != 0) {
        // EWOULDBLOCK means another holder has the lock; that is reported as nullopt, not as an
        // error.
        if (errno == EWOULDBLOCK) return std::nullopt;
        if (errno != EINTR) ThrowFileError("kann nicht gesperrt werden", path, errno);
    }
    return FileLock(fd);
}

// The lock only unlocks and never closes, so the descriptor must stay open for as long as the lock
// exists.
FileLock::~FileLock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::flock(fd_, LOCK_UN);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

LockableDirectory::LockableDirectory(std::filesystem::path directory)
    : path_(std::move(directory)), directory_(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!directory_) {
        throw FileError("Das Verzeichnis " + Utf8ToCp1252(path_.string()) +
                        " kann nicht gesperrt werden: " + SystemReason(errno) + ".");
    }
}

FileLock LockableDirectory::Lock() const { return FileLock::Wait(directory_.get(), FileLock::Kind::Exclusive, path_); }

bool EndsWithoutLineEnd(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
    char last = '\n';
    // An empty file, or a failed stat or read, counts as ending properly. Otherwise the last byte
    // is checked for both \n and \r.
    return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n' && last != '\r';
}

// A single write call; if only part of it lands, the partial append is cut off again so that no
// half record is left behind.
void AppendWhole(int fd, std::string_view bytes, const std::filesystem::path& path) {
    ssize_t written = 0;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) return;
    // A short write means the disk (or the file size limit) is full. The caller holds the
    // lock, so the file's length before is its length now less the bytes just written.
    const int error = written < 0 ? errno : ENOSPC;
    struct stat info {};
    if (written > 0 && ::fstat(fd, &info) == 0) {
        // Example: a 100-byte file, 30 of 50 bytes written, size 130, truncated to 130 - 30 = 100.
        while (::ftruncate(fd, info.st_size - written) != 0 && errno == EINTR) {
        }
    }
    ThrowFileError("kann nicht ergänzt werden"_w, path, error);
}

// The new content is written to a temporary file in the same directory and renamed over the
// target, so readers see either the old or the new file whole.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = FollowLinks(path);
    if (!IsRegular(target)) RefuseNotRegular(path);
    // A bare file name has an empty parent, which stands for the current directory.
    const std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
    FileHandle fd;
    const std::filesystem::path temporary = CreateTemporaryFile(directory, fd);
    try {
        KeepPermissions(fd.get(), target);
        // Written and flushed to disk before it takes the old file's place.
        if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close()) {
            ThrowFileError("kann nicht gespeichert werden", path, errno);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            ThrowFileError("kann nicht ersetzt werden", path, errno);
        }
    } catch (const FileError&) {
        ::unlink(temporary.c_str());
        throw;
    }
}


// Device and inode tell a file replaced by rename apart from the old one; size and both times
// reveal changes made in place.
FileIdentity FileIdentity::From(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
}

// The directory counts as writable only if a temporary file can really be created in it; the probe
// is removed again at once.
void CheckDirectoryWritable(const std::filesystem::path& directory) {
    FileHandle fd;
    const std::filesystem::path probe = CreateTemporaryFile(directory, fd);
    ::unlink(probe.c_str());
}

// Errors in reading the directory end the scan quietly. Only regular files whose writing process
// no longer runs are removed, so a file whose pid is taken again by a running process stays until
// a later call.
void RemoveStaleTemporaryFiles(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::optional<pid_t> writer = WriterOfTemporaryFile(it->path().filename().string());
        std::error_code ignored;
        if (writer && !ProcessRuns(*writer) && it->is_regular_file(ignored)) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace fragolin
