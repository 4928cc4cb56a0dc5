#pragma once
// The front end of one web dialog: it keeps what the dialog shell shows until the
// partner's browser fetches it with the reply to its request.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/front_end.hpp"
#include "text/earlier_transcript.hpp"

namespace fragolin {

// What the browser has not seen yet (all texts Windows-1252).
struct DialogUpdate {
    std::vector<std::string> lines;     // new transcript lines
    std::size_t omittedLines = 0;       // earlier transcript lines left out in front of them
    std::vector<std::string> messages;  // messages of the shell, in order
    std::vector<std::string> errors;    // of them, the failures (a file not saved)
    std::string statistics;             // the caption; empty before the first turn
    std::optional<std::string> page;    // an article or the weather page to open
    bool ended = false;
};

class WebFrontEnd final : public FrontEnd {
public:
    explicit WebFrontEnd(std::string partnerName) : name_(std::move(partnerName)) {}

    // The name given with the request, once: a refused name is not asked again.
    std::optional<std::string> AskPartnerName(std::string_view, std::string_view) override {
        return std::exchange(name_, std::nullopt);
    }
    void ShowMessage(std::string_view message) override { pending_.messages.emplace_back(message); }
    void ShowError(std::string_view message) override {
        ShowMessage(message);
        pending_.errors.emplace_back(message);
    }
    void LoadTranscript(const EarlierTranscript& earlier) override;
    void AppendTranscriptLine(std::string_view line) override;
    void HideBrowser() override {}
    void Navigate(std::string_view url) override { pending_.page = std::string(url); }
    void SetStatistics(std::string_view caption) override { statistics_ = caption; }
    void Close() override { closed_ = true; }

    bool Closed() const { return closed_; }
    // Everything new since the last call, handed over once.
    DialogUpdate TakeUpdate();
    // The transcript so far (its last lines at most), for a page that was reloaded.
    DialogUpdate Replay();

private:
    DialogUpdate WithLinesFrom(std::size_t first);

    std::optional<std::string> name_;
    std::deque<std::string> recent_;  // the transcript's last lines
    std::size_t lineCount_ = 0;       // lines in the whole transcript
    std::size_t shownLines_ = 0;      // of them, those the browser has been sent
    DialogUpdate pending_;
    std::string statistics_;
    bool closed_ = false;
};

}  // namespace fragolin
