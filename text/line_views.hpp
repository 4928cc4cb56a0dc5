#pragma once
// Splitting text into lines without a string per line.
#include <string_view>
#include <vector>

namespace fragolin {

// Appends a view of every line of text to lines: CR, LF and CR LF each end a line,
// and a final line end opens no further line. Each line end is found once by memchr,
// so the cost is linear in the text. The views point into text.
void AppendLineViews(std::string_view text, std::vector<std::string_view>& lines);

}  // namespace fragolin
