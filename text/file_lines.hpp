#pragma once
// The lines of a file read once into one buffer. Nothing is copied per line until a line
// is asked for; then it comes as engine text (Windows-1252).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fragolin {

// Where each line of a text lies: CR, LF and CR LF each end a line, and a final line
// end opens no further line.
struct LineRange {
    std::size_t start;
    std::size_t length;
};
std::vector<LineRange> FindLines(std::string_view text);

// The next CR or LF at or after start, text.size() when none.
std::size_t NextLineEnd(std::string_view text, std::size_t start);

// Where the text goes on after the line end at end: CR LF is one line end.
std::size_t PastLineEnd(std::string_view text, std::size_t end);

// The line end of the first line of a text (CR LF for a text without one). The text must
// hold the byte after a CR, if the file has one.
std::string_view FirstLineEnd(std::string_view text);

// The bytes a file's start gives to a UTF-8 byte order mark: skipped in a UTF-8 file only.
std::size_t ByteOrderMarkSize(std::string_view start, bool utf8);

enum class Encoding { Windows1252, Utf8 };

class FileLines {
public:
    FileLines() = default;
    // Takes the file's bytes; a file that is valid UTF-8 with non-ASCII text is read as
    // UTF-8 (a byte order mark is skipped), any other as Windows-1252.
    explicit FileLines(std::string content);
    // Takes bytes from within a file whose encoding is known; nothing is skipped.
    FileLines(std::string content, Encoding encoding);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // Line i (from 0) as Windows-1252.
    std::string operator[](std::size_t i) const;

private:
    std::string content_;
    std::vector<LineRange> lines_;
    bool utf8_ = false;
};

}  // namespace fragolin
