#pragma once
// What the dialog shell needs of a front end (the windows or the terminal).
// All texts crossing this interface are Windows-1252, except the typed name; front ends
// convert at their edge.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fragolin {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The modal name dialog: the name as typed, in UTF-8 (the shell checks that it can be
    // stored and converts it). Nothing when cancelled or when input has ended.
    virtual std::optional<std::string> AskPartnerName(std::string_view caption,
                                                      std::string_view prompt) = 0;
    // A modal message (or an error report).
    virtual void ShowMessage(std::string_view message) = 0;
    // The earlier transcript, loaded at start.
    virtual void LoadTranscript(const std::vector<std::string>& lines) = 0;
    virtual void AppendTranscriptLine(std::string_view line) = 0;
    virtual std::vector<std::string> TranscriptLines() const = 0;
    virtual void HideBrowser() = 0;
    virtual void Navigate(std::string_view url) = 0;
    virtual void SetStatistics(std::string_view caption) = 0;
    // Closes the main window; the shell has already ended the dialog.
    virtual void Close() = 0;
};

}  // namespace fragolin
