// Line files in the working directory: read with any line end and either encoding,
// write Windows-1252 with CR LF, replace whole files safely, append atomically.
#include "text/line_file.hpp"

#include <fcntl.h>

#include "text/data_file.hpp"
#include "text/file_lines.hpp"
#include "text/text.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const FileHandle fd = OpenRegularFile(path, O_RDONLY);
    if (!fd) return std::nullopt;
    return ReadAll(fd.get(), path);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += kLineEnd;
    }
    return content;
}

// Lines appended to a file take its encoding; Windows-1252 bytes that would make a file
// of plain ASCII read as UTF-8 are written as UTF-8, so they read back as written.
bool AppendAsUtf8(const std::string& existing, std::string_view added) {
    return LooksLikeUtf8(existing) || LooksLikeUtf8(existing + std::string(added));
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

std::optional<std::vector<std::string>> ReadLinesIfPresent(const std::filesystem::path& directory,
                                                           std::string_view name) {
    auto content = ReadWholeFile(PathFor(directory, name));
    if (!content) return std::nullopt;
    const FileLines file(std::move(*content));
    std::vector<std::string> lines;
    lines.reserve(file.size());
    for (std::size_t i = 0; i < file.size(); ++i) lines.push_back(file[i]);
    return lines;
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& directory,
                                                  std::string_view name) {
    try {
        return ReadLinesIfPresent(directory, name);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void WriteLinesReplacing(const std::filesystem::path& directory, std::string_view name,
                         const std::vector<std::string>& lines) {
    // Windows-1252 bytes that would read as UTF-8 ("Ã¤" reads as "ä") are written as
    // UTF-8 instead, so that the file reads back as the lines that were written.
    std::string content = JoinLines(lines);
    if (LooksLikeUtf8(content)) content = Cp1252ToUtf8(content);
    ReplaceFile(PathFor(directory, name), content);
}

void AppendLines(const std::filesystem::path& directory, std::string_view name,
                 const std::vector<std::string>& lines, bool create) {
    const std::filesystem::path path = PathFor(directory, name);
    const FileHandle fd = OpenRegularFile(path, O_RDWR | O_APPEND | (create ? O_CREAT : 0));
    if (!fd) throw FileError("Die Datei " + DisplayName(path) + " fehlt.");
    const FileLock lock = FileLock::Wait(fd.get(), FileLock::Kind::Exclusive, path);
    std::string content = JoinLines(lines);
    if (AppendAsUtf8(ReadAll(fd.get(), path), content)) content = Cp1252ToUtf8(content);
    AppendWhole(fd.get(), EndsWithoutLineEnd(fd.get()) ? std::string(kLineEnd) + content : content, path);
}

std::vector<std::string> ListTextFiles(const std::filesystem::path& directory, std::size_t limit,
                                       std::string_view skip) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    for (; !error && it != std::filesystem::directory_iterator() && names.size() < limit; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (name.starts_with('.') || !name.ends_with(".txt") || !it->is_regular_file(statError)) continue;
        std::string engineName = Utf8ToCp1252(name);
        if (engineName != skip) names.push_back(std::move(engineName));
    }
    return names;
}

}  // namespace fragolin
