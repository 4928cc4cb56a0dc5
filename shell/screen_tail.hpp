#pragma once
// The last lines of the earlier transcript that fit on a screen, read from the end of
// its file: a long transcript is never read whole for them.
#include <cstddef>

#include "text/earlier_transcript.hpp"
#include "text/file_lines.hpp"

namespace fragolin {

// The first of the last lines that together take at most the given screen rows at the
// given width (every Windows-1252 character takes one column); the last line is shown
// even when it alone takes more.
std::size_t FirstLineThatFits(const FileLines& lines, std::size_t rows, std::size_t columns);

// Lines from the end of the file; those from lines[first] on fit the screen. first is
// above 0 exactly when the file holds lines before them.
struct ScreenTail {
    FileLines lines;
    std::size_t first = 0;
};

// Starts with the last bytes that can fill the rows and reads twice as many while every
// line read fits and earlier lines remain (or no whole line was read), up to the whole
// file. Throws FileError.
ScreenTail LastScreenful(const EarlierTranscript& earlier, std::size_t rows, std::size_t columns);

}  // namespace fragolin
