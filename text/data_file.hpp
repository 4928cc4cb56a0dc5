#pragma once
// Safe access to the files of the data directory: only regular files are opened (a FIFO,
// device or directory is refused at once, never waited on), advisory locks, appends that
// never leave part of a record behind, and whole-file replacement through a temporary
// file that is flushed to disk before it takes the old file's place.
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text/line_file.hpp"

namespace fragolin {

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now; false (errno set) when the close reported an error.
    bool Close();

private:
    int fd_ = -1;
};

// The system's reason for an error number as Windows-1252 text, in the language of the
// user's locale where the C library has a translation (the program sets LC_MESSAGES).
std::string SystemReason(int error);

// The name of a file as messages show it: its last component, Windows-1252.
std::string DisplayName(const std::filesystem::path& path);

// Throws "Die Datei NAME <cannot>: <reason>." (cannot: "kann nicht gelesen werden").
[[noreturn]] void ThrowFileError(std::string_view cannot, const std::filesystem::path& path, int error);

// Opens a regular file. flags are those of open(2) (O_RDONLY, O_RDWR, O_WRONLY, O_APPEND,
// O_CREAT); the file is opened without blocking and checked, so a FIFO, a device or a
// directory in its place is refused at once. An empty handle when the file does not exist
// and O_CREAT is not given; FileError for every other failure, naming the file and why.
FileHandle OpenRegularFile(const std::filesystem::path& path, int flags);

// The whole content of an open file, read from its start.
std::string ReadAll(int fd, const std::filesystem::path& path);

// An advisory lock (flock) on an open file or directory, released when destroyed.
// flock locks belong to the open file, so two opens in one process exclude each other too.
class FileLock {
public:
    enum class Kind { Shared, Exclusive };
    // Waits until the lock is granted. Throws FileError when it cannot be taken.
    static FileLock Wait(int fd, Kind kind, const std::filesystem::path& path);
    // Nothing when another open file holds a lock that conflicts.
    static std::optional<FileLock> Try(int fd, Kind kind, const std::filesystem::path& path);

    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

// What tells whether a file is still the one last seen: the same inode, size, and times
// of the last write and the last change of the inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // The identity of the file now, or nothing when it cannot be found.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
    static FileIdentity From(const struct stat& info);
    bool operator==(const FileIdentity& other) const;
};

// A directory kept open for exclusive locks around changes of files in it that are
// replaced whole (a lock on such a file itself would stay with the replaced copy).
class LockableDirectory {
public:
    // Throws FileError when the directory cannot be opened.
    explicit LockableDirectory(std::filesystem::path directory);
    // Waits until the lock is granted; it is given up when the result is destroyed.
    FileLock Lock() const;

private:
    std::filesystem::path path_;
    FileHandle directory_;
};

// True when the file is not empty and its last byte is no line end (CR or LF).
bool EndsWithoutLineEnd(int fd);

// Appends the bytes at the end of the file with one write (the file is open with
// O_APPEND; the caller holds its lock). When the write fails or is cut short, the file
// is truncated back to its length before, so it never keeps part of the bytes; then a
// FileError names the file and why.
void AppendWhole(int fd, std::string_view bytes, const std::filesystem::path& path);

// Replaces the file by the bytes: written to a temporary file in the same directory,
// flushed to disk (fsync), then renamed over the target, whose permissions it keeps; so
// the file holds the old or the new content whole, even after a crash. A symlink
// is followed: its target is replaced, the link stays. On failure the old file is
// untouched, the temporary file is removed, and a FileError names the target.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Fails with a FileError when no file can be created in the directory.
void CheckDirectoryWritable(const std::filesystem::path& directory);

// Removes the temporary files that a killed save left in the directory (those of
// processes that no longer run). Never throws.
void RemoveStaleTemporaryFiles(const std::filesystem::path& directory);

}  // namespace fragolin
