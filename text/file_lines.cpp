/*
 * Finds line ends in raw bytes and keeps a file's bytes whole, turning a line into Windows-1252
 * only when it is asked for. NextLineEnd and PastLineEnd are the steps that FindLines,
 * FirstLineEnd and both FileLines constructors build on.
 */
#include "text/file_lines.hpp"

#include <cstring>
#include <utility>

#include "text/text.hpp"

namespace fragolin {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::size_t NextLineEnd(std::string_view text, std::size_t start) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lf = static_cast<const char*>(std::memchr(begin + start, '\n', text.size() - start));
    const char* const limit = lf ? lf : end;
    // The CR search stops at the first LF, so no byte past the nearest line end is scanned; for
    // "ab\ncd\r" from 0 the LF is at 2, no CR lies in "ab", and the result is 2.
    const char* cr = static_cast<const char*>(std::memchr(begin + start, '\r', static_cast<std::size_t>(limit - begin) - start));
    return static_cast<std::size_t>((cr ? cr : limit) - begin);
}

std::size_t PastLineEnd(std::string_view text, std::size_t end) {
    const std::size_t next = end + 1;
    // CR LF counts once: in "a\r\nb" with end 1 the result is 3.
    return text[end] == '\r' && next < text.size() && text[next] == '\n' ? next + 1 : next;
}

std::vector<LineRange> FindLines(std::string_view text) {
    std::vector<LineRange> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = NextLineEnd(text, start);
        lines.push_back({start, end - start});
        if (end == text.size()) break;
        start = PastLineEnd(text, end);
    }
    return lines;
}

std::string_view FirstLineEnd(std::string_view text) {
    constexpr std::string_view kCrLf = "\r\n";
    const std::size_t end = NextLineEnd(text, 0);
    if (end == text.size()) return kCrLf;
    if (text[end] == '\n') return "\n";
    // A CR whose next byte lies outside text gives "\r".
    return end + 1 < text.size() && text[end + 1] == '\n' ? kCrLf : "\r";
}

std::size_t ByteOrderMarkSize(std::string_view start, bool utf8) {
    return utf8 && start.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
}

FileLines::FileLines(std::string content) : content_(std::move(content)), utf8_(LooksLikeUtf8(content_)) {
    const std::size_t skipped = ByteOrderMarkSize(content_, utf8_);
    lines_ = FindLines(std::string_view(content_).substr(skipped));
    // Offsets are shifted by the mark's size so that they index content_ itself.
    for (LineRange& line : lines_) line.start += skipped;
}

// FindLines reads the moved-in bytes only because content_ is declared before lines_.
FileLines::FileLines(std::string content, Encoding encoding)
    : content_(std::move(content)), lines_(FindLines(content_)), utf8_(encoding == Encoding::Utf8) {}

std::string FileLines::operator[](std::size_t i) const {
    const std::string_view line = std::string_view(content_).substr(lines_[i].start, lines_[i].length);
    return utf8_ ? Utf8ToCp1252(line) : std::string(line);
}

}  // namespace fragolin
