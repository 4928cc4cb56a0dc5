#pragma once
// Line files in the working directory. Engine names are Windows-1252; on disk they are UTF-8.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fragolin {

// A failed file operation; what() is engine text (Windows-1252).
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The on-disk path of a file named by an 8-bit engine name (the name is stored as UTF-8).
// Throws FileError for a name that would leave the directory: empty, ".", "..", or
// holding "/" or NUL.
std::filesystem::path PathFor(const std::filesystem::path& directory, std::string_view name);

// False also for a name PathFor refuses.
bool FileExists(const std::filesystem::path& directory, std::string_view name);

// Reads all lines; accepts CR, LF or CR LF, and UTF-8 as well as Windows-1252
// content. A final line end opens no further line. Returns nothing when the file does
// not exist, is no regular file, cannot be read, or its name is refused.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& directory,
                                                  std::string_view name);

// Like ReadLines, but only a missing file gives nothing: a file that cannot be read,
// or is no regular file, throws FileError naming it and saying why.
std::optional<std::vector<std::string>> ReadLinesIfPresent(const std::filesystem::path& directory,
                                                           std::string_view name);

// Writes all lines as Windows-1252 with CR LF through a temporary file in the same
// directory, which replaces the old file only once fully written. Lines whose bytes
// would read as UTF-8 are written as UTF-8, so they read back the same. Throws FileError.
void WriteLinesReplacing(const std::filesystem::path& directory, std::string_view name,
                         const std::vector<std::string>& lines);

// Appends lines (CR LF each) with a single write in append mode, in the file's own
// encoding (UTF-8 when the file is UTF-8); a last line without a line end gets one
// first, so that it stays a line of its own. Throws FileError,
// also when the file does not exist (unless create is set).
void AppendLines(const std::filesystem::path& directory, std::string_view name,
                 const std::vector<std::string>& lines, bool create = false);

// Names (8-bit, with extension) of the regular, non-hidden files ending in ".txt",
// in the order the directory gives, at most limit of them. Never throws.
// A name equal to skip is left out.
std::vector<std::string> ListTextFiles(const std::filesystem::path& directory, std::size_t limit,
                                       std::string_view skip = {});

}  // namespace fragolin
