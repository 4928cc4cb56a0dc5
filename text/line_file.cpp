// Line files in the working directory: read with any line end and either encoding,
// write Windows-1252 with CR LF, replace whole files safely, append atomically.
#include "text/line_file.hpp"

#include <fcntl.h>

#include "text/data_file.hpp"
#include "text/text.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const FileHandle fd = OpenRegularFile(path, O_RDONLY);
    if (!fd) return std::nullopt;
    return ReadAll(fd.get(), path);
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
    ReplaceFile(PathFor(directory, name), JoinLines(lines));
}

void AppendLines(const std::filesystem::path& directory, std::string_view name,
                 const std::vector<std::string>& lines, bool create) {
    const std::filesystem::path path = PathFor(directory, name);
    const FileHandle fd = OpenRegularFile(path, O_RDWR | O_APPEND | (create ? O_CREAT : 0));
    if (!fd) throw FileError("Die Datei " + DisplayName(path) + " fehlt.");
    const FileLock lock = FileLock::Wait(fd.get(), FileLock::Kind::Exclusive, path);
    const std::string content = JoinLines(lines);
    AppendWhole(fd.get(), EndsWithoutLineEnd(fd.get()) ? std::string(kLineEnd) + content : content, path);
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
