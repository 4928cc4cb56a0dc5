#include "text/file_lines.hpp"

#include <cstring>
#include <utility>

#include "text/text.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

// The next CR or LF at or after start, text.size() when none.
std::size_t NextLineEnd(std::string_view text, std::size_t start) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lf = static_cast<const char*>(std::memchr(begin + start, '\n', text.size() - start));
    const char* const limit = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(begin + start, '\r', static_cast<std::size_t>(limit - begin) - start));
    return static_cast<std::size_t>((cr ? cr : limit) - begin);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::vector<LineRange> FindLines(std::string_view text) {
    std::vector<LineRange> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = NextLineEnd(text, start);
        lines.push_back({start, end - start});
        if (end == text.size()) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

FileLines::FileLines(std::string content) : content_(std::move(content)), utf8_(LooksLikeUtf8(content_)) {
    std::string_view text(content_);
    const std::size_t skipped = utf8_ && text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    lines_ = FindLines(text.substr(skipped));
    for (LineRange& line : lines_) line.start += skipped;
}

std::string FileLines::operator[](std::size_t i) const {
    const std::string_view line = std::string_view(content_).substr(lines_[i].start, lines_[i].length);
    return utf8_ ? Utf8ToCp1252(line) : std::string(line);
}

std::string_view FileLines::LineEnd() const {
    if (lines_.empty()) return kCrLf;
    const std::size_t end = lines_.front().start + lines_.front().length;
    if (end == content_.size()) return kCrLf;
    if (content_[end] == '\n') return "\n";
    return end + 1 < content_.size() && content_[end + 1] == '\n' ? kCrLf : "\r";
}

bool FileLines::EndsWithoutLineEnd() const { return !content_.empty() && !IsLineEnd(content_.back()); }

}  // namespace fragolin
