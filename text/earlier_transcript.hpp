#pragma once
// What a transcript held before this dialog, read from its open file only as far as
// needed: the encoding and the line end from its start (the scan for UTF-8 stops at the
// first byte that cannot be UTF-8), the ending from its last byte, and the lines on
// demand, the last ones or all of them in turn; no copy of the whole file is kept.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "text/file_lines.hpp"

namespace fragolin {

class EarlierTranscript {
public:
    // The bytes read at a time when the file is scanned or its lines are handed out.
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    // The lines that start within the last bytes of the file, and whether lines come
    // before them.
    struct Tail {
        FileLines lines;
        bool linesBefore = false;
    };

    EarlierTranscript() = default;
    // The file open as fd up to its present size; fd must stay open while this is used.
    // Throws FileError when it cannot be read.
    EarlierTranscript(int fd, std::filesystem::path path);

    // True when the file holds no line (it is empty, or holds a byte order mark only).
    bool empty() const { return begin_ == size_; }
    // Valid UTF-8 with non-ASCII text (a byte order mark skipped); else Windows-1252.
    bool IsUtf8() const { return utf8_; }
    // The line end of the first line; CR LF for a file without one.
    std::string_view LineEnd() const { return lineEnd_; }
    // The file is not empty and does not end with a line end.
    bool EndsWithoutLineEnd() const { return size_ > 0 && last_ != '\n' && last_ != '\r'; }
    bool EndsInCarriageReturn() const { return size_ > 0 && last_ == '\r'; }

    // The lines that start within the last bytes of the file (all lines when they reach
    // its start). Throws FileError.
    Tail LastLines(std::uint64_t bytes) const;
    // Hands every line in order to visit, as Windows-1252, reading one chunk at a time.
    // Throws FileError.
    void ForEachLine(const std::function<void(std::string_view)>& visit) const;

private:
    void ScanFromStart();
    // Reads up to size bytes at offset; fewer only at the end of the file.
    std::size_t ReadAt(off_t offset, char* buffer, std::size_t size) const;

    int fd_ = -1;
    std::filesystem::path path_;
    off_t size_ = 0;
    off_t begin_ = 0;  // past a byte order mark
    bool utf8_ = false;
    std::string_view lineEnd_ = "\r\n";
    char last_ = 0;
};

}  // namespace fragolin
