#include "app/server/web_front_end.hpp"

#include <algorithm>
#include <utility>

namespace fragolin {
namespace {

// A long earlier transcript is sent only in its last lines; the file keeps it whole.
constexpr std::size_t kMaxLinesShown = 500;

}  // namespace

// Every earlier line is counted; only the last ones are kept.
void WebFrontEnd::LoadTranscript(const EarlierTranscript& earlier) {
    earlier.ForEachLine([this](std::string_view line) { AppendTranscriptLine(line); });
}

void WebFrontEnd::AppendTranscriptLine(std::string_view line) {
    recent_.emplace_back(line);
    if (recent_.size() > kMaxLinesShown) recent_.pop_front();
    ++lineCount_;
}

DialogUpdate WebFrontEnd::WithLinesFrom(std::size_t from) {
    DialogUpdate update = std::exchange(pending_, {});
    const std::size_t firstKept = lineCount_ - recent_.size();
    const std::size_t first = std::max(from, firstKept);
    update.omittedLines = first - from;
    update.lines.assign(recent_.begin() + static_cast<std::ptrdiff_t>(first - firstKept), recent_.end());
    update.statistics = statistics_;
    update.ended = closed_;
    shownLines_ = lineCount_;
    return update;
}

DialogUpdate WebFrontEnd::TakeUpdate() { return WithLinesFrom(shownLines_); }

DialogUpdate WebFrontEnd::Replay() { return WithLinesFrom(0); }

}  // namespace fragolin
