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

class FileLines {
public:
    FileLines() = default;
    // Takes the file's bytes; a file that is valid UTF-8 with non-ASCII text is read as
    // UTF-8 (a byte order mark is skipped), any other as Windows-1252.
    explicit FileLines(std::string content);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // Line i (from 0) as Windows-1252.
    std::string operator[](std::size_t i) const;

    bool IsUtf8() const { return utf8_; }
    // The line end the file uses (that of its first line); CR LF for a file without one.
    std::string_view LineEnd() const;
    // True when the file is not empty and does not end with a line end.
    bool EndsWithoutLineEnd() const;

private:
    std::string content_;
    std::vector<LineRange> lines_;
    bool utf8_ = false;
};

}  // namespace fragolin
