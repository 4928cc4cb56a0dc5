#include "text/line_views.hpp"

#include <algorithm>
#include <cstring>

namespace fragolin {
namespace {

// The next c at or after from, or end.
const char* Next(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found == nullptr ? end : static_cast<const char*>(found);
}

}  // namespace

void AppendLineViews(std::string_view text, std::vector<std::string_view>& lines) {
    const char* start = text.data();
    const char* const end = start + text.size();
    // The next CR and the next LF are each searched again only once passed.
    const char* cr = Next(start, end, '\r');
    const char* lf = Next(start, end, '\n');
    while (start < end) {
        if (cr < start) cr = Next(start, end, '\r');
        if (lf < start) lf = Next(start, end, '\n');
        const char* stop = std::min(cr, lf);
        lines.emplace_back(start, static_cast<std::size_t>(stop - start));
        if (stop == end) break;
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n') ++start;
    }
}

}  // namespace fragolin
