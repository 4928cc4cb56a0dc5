// Line files in the working directory: read with any line end and either encoding,
// write Windows-1252 with CR LF, replace whole files safely, append atomically.
#include "text/line_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "text/text.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The message is engine text (Windows-1252), like every text the dialog shows.
[[noreturn]] void ThrowFileError(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileError(what + " " + Utf8ToCp1252(path.string()) + ": " + std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Reads from the start of an open regular file to its end.
std::optional<std::string> ReadFromStart(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n == 0) return content;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    return ReadFromStart(fd.get());
}

// A file that is valid UTF-8 with non-ASCII bytes is UTF-8; anything else is Windows-1252.
std::string ToEngineText(std::string content) {
    if (!LooksLikeUtf8(content)) return content;
    std::string_view text(content);
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    return Utf8ToCp1252(text);
}

// CR, LF and CR LF each end a line; a final line end opens no further line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += kLineEnd;
    }
    return content;
}

bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Lines appended to a file take its encoding; a file of plain ASCII has none yet, so
// the new lines choose as a whole file would.
bool AppendAsUtf8(std::string_view existing, std::string_view added) {
    return HasNonAscii(existing) ? LooksLikeUtf8(existing) : LooksLikeUtf8(added);
}

// Writes everything, retrying short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A fresh temporary file in the directory; its name is short so that it fits
// wherever the target's name fits.
std::filesystem::path CreateTemporaryFile(const std::filesystem::path& directory, int& fd) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".fragolin-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".tmp";
        std::filesystem::path path = directory / name;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return path;
        if (errno != EEXIST) ThrowFileError("Keine temporäre Datei anlegbar in"_w, directory, errno);
    }
    ThrowFileError("Keine temporäre Datei anlegbar in"_w, directory, EEXIST);
}

// The replacement keeps the permissions of the file it replaces.
void KeepPermissions(int fd, const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::fchmod(fd, info.st_mode & 07777);
}

void WriteAndRename(int rawFd, const std::filesystem::path& temporary, const std::filesystem::path& target,
                    std::string_view content) {
    FileDescriptor fd(rawFd);
    KeepPermissions(fd.get(), target);
    if (!WriteAll(fd.get(), content)) ThrowFileError("Schreibfehler in", temporary, errno);
    if (::fsync(fd.get()) != 0) ThrowFileError("Schreibfehler in", temporary, errno);
    if (!fd.Close()) ThrowFileError("Fehler beim Schließen von"_w, temporary, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowFileError("Nicht ersetzbar:", target, errno);
}

// True when the file's last line has no line end: lines appended to it would
// otherwise be glued to that line.
bool EndsInsideLine(std::string_view content) {
    return !content.empty() && content.back() != '\n' && content.back() != '\r';
}

}  // namespace

std::filesystem::path PathFor(const std::filesystem::path& directory, std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        throw FileError("Kein zulässiger Dateiname: \""_w + std::string(name) + "\"");
    }
    return directory / Cp1252ToUtf8(name);
}

bool FileExists(const std::filesystem::path& directory, std::string_view name) {
    try {
        std::error_code error;
        return std::filesystem::exists(PathFor(directory, name), error);
    } catch (const FileError&) {
        return false;
    }
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& directory,
                                                  std::string_view name) {
    try {
        auto content = ReadWholeFile(PathFor(directory, name));
        if (!content) return std::nullopt;
        return SplitLines(ToEngineText(std::move(*content)));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void WriteLinesReplacing(const std::filesystem::path& directory, std::string_view name,
                         const std::vector<std::string>& lines) {
    const std::filesystem::path target = PathFor(directory, name);
    int fd = -1;
    const std::filesystem::path temporary = CreateTemporaryFile(directory, fd);
    try {
        // Windows-1252 bytes that would read as UTF-8 ("Ã¤" reads as "ä") are written
        // as UTF-8 instead, so that the file reads back as the lines that were written.
        std::string content = JoinLines(lines);
        if (LooksLikeUtf8(content)) content = Cp1252ToUtf8(content);
        WriteAndRename(fd, temporary, target, content);
    } catch (const FileError&) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void AppendLines(const std::filesystem::path& directory, std::string_view name,
                 const std::vector<std::string>& lines, bool create) {
    const std::filesystem::path path = PathFor(directory, name);
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
    if (fd.get() < 0) ThrowFileError("Nicht zu öffnen:"_w, path, errno);
    const std::optional<std::string> existing = ReadFromStart(fd.get());
    if (!existing) ThrowFileError("Nicht zu lesen:", path, errno);
    std::string added = JoinLines(lines);
    if (AppendAsUtf8(*existing, added)) added = Cp1252ToUtf8(added);
    const std::string content = (EndsInsideLine(*existing) ? std::string(kLineEnd) : std::string()) + added;
    ssize_t written = 0;
    do {
        written = ::write(fd.get(), content.data(), content.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) ThrowFileError("Nicht zu ergänzen:"_w, path, errno);
    if (static_cast<std::size_t>(written) != content.size()) ThrowFileError("Nicht zu ergänzen:"_w, path, ENOSPC);
    if (!fd.Close()) ThrowFileError("Fehler beim Schließen von"_w, path, errno);
}

std::vector<std::string> ListTextFiles(const std::filesystem::path& directory, std::size_t limit) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    for (; !error && it != std::filesystem::directory_iterator() && names.size() < limit; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (name.starts_with('.') || !name.ends_with(".txt") || !it->is_regular_file(statError)) continue;
        names.push_back(Utf8ToCp1252(name));
    }
    return names;
}

}  // namespace fragolin
