#pragma once
// What the dialog shell needs of a front end (the windows or the terminal).
// All texts crossing this interface are Windows-1252, except the typed name; front ends
// convert at their edge.
#include <optional>
#include <string>
#include <string_view>

#include "text/earlier_transcript.hpp"

namespace fragolin {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The modal name dialog: the name as typed, in UTF-8 (the shell checks that it can be
    // stored and converts it). Nothing when cancelled or when input has ended.
    virtual std::optional<std::string> AskPartnerName(std::string_view caption,
                                                      std::string_view prompt) = 0;
    // A modal message.
    virtual void ShowMessage(std::string_view message) = 0;
    // A failure the user must learn of (a file that could not be saved); the terminal
    // writes it to standard error.
    virtual void ShowError(std::string_view message) { ShowMessage(message); }
    // The earlier transcript at start, read from its file on demand during the call: the
    // front end takes the lines it shows and keeps no copy of the rest.
    virtual void LoadTranscript(const EarlierTranscript& earlier) = 0;
    virtual void AppendTranscriptLine(std::string_view line) = 0;
    virtual void HideBrowser() = 0;
    virtual void Navigate(std::string_view url) = 0;
    virtual void SetStatistics(std::string_view caption) = 0;
    // The name of the rule that composed the reply just shown; front ends that do not
    // trace the rules ignore it.
    virtual void ShowRuleName(std::string_view /*name*/) {}
    // Closes the main window; the shell has already ended the dialog.
    virtual void Close() = 0;
};

}  // namespace fragolin
