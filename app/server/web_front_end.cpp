#include "app/server/web_front_end.hpp"

#include <algorithm>
#include <utility>

namespace fragolin {
namespace {

// A long earlier transcript is sent only in its last lines; the file keeps it whole.
constexpr std::size_t kMaxLinesShown = 500;

}  // namespace

void WebFrontEnd::LoadTranscript(const std::vector<std::string>& lines) {
    transcript_.insert(transcript_.end(), lines.begin(), lines.end());
}

DialogUpdate WebFrontEnd::WithLinesFrom(std::size_t from) {
    DialogUpdate update = std::exchange(pending_, {});
    const std::size_t first = std::max(from, transcript_.size() - std::min(transcript_.size(), kMaxLinesShown));
    update.omittedLines = first - from;
    update.lines.assign(transcript_.begin() + static_cast<std::ptrdiff_t>(first), transcript_.end());
    update.statistics = statistics_;
    update.ended = closed_;
    shownLines_ = transcript_.size();
    return update;
}

DialogUpdate WebFrontEnd::TakeUpdate() { return WithLinesFrom(shownLines_); }

DialogUpdate WebFrontEnd::Replay() { return WithLinesFrom(0); }

}  // namespace fragolin
