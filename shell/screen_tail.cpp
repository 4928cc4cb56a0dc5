/*
 * Finds the earlier transcript lines that fill the last screen by reading ever larger tails from
 * the end of the file. LastScreenful asks for a byte count, FirstLineThatFits counts wrapped rows
 * backward from the last line, and the count doubles until a line before the fitted ones was read
 * or the whole file is in hand.
 */
#include "shell/screen_tail.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace fragolin {
namespace {

std::size_t RowsOf(const std::string& line, std::size_t columns) {
    // Rounds up, and an empty line still takes a row: at 80 columns, 0 characters give 1 row and
    // 81 give 2.
    return std::max<std::size_t>(1, (line.size() + columns - 1) / columns);
}

}  // namespace

std::size_t FirstLineThatFits(const FileLines& lines, std::size_t rows, std::size_t columns) {
    std::size_t first = lines.size();
    std::size_t used = 0;
    while (first > 0) {
        const std::size_t needed = RowsOf(lines[first - 1], columns);
        // The first < lines.size() test lets the last line in even when it alone needs more rows
        // than the screen has.
        if (used + needed > rows && first < lines.size()) break;
        used += needed;
        --first;
    }
    return first;
}

ScreenTail LastScreenful(const EarlierTranscript& earlier, std::size_t rows, std::size_t columns) {
    // Three screens of text plus a line end per row: usually enough for a screenful.
    std::uint64_t bytes = 3 * rows * columns + 2 * rows;
    for (;;) {
        EarlierTranscript::Tail tail = earlier.LastLines(bytes);
        const std::size_t first = FirstLineThatFits(tail.lines, rows, columns);
        if (first > 0 || !tail.linesBefore) return {std::move(tail.lines), first};
        bytes *= 2;
    }
}

}  // namespace fragolin
