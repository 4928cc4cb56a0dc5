#pragma once
// Dialog start and end and the turn cycle, written once for both front ends.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/front_end.hpp"
#include "core/dialog_state.hpp"
#include "engine/reply_engine.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"

namespace fragolin {

class DialogShell {
public:
    DialogShell(FrontEnd& ui, const Settings& settings, Clock& clock, RandomSource& random,
                std::filesystem::path workingDirectory);

    // The start of the dialog. False when no name was given (or blanks only): the
    // program ends at once and no file has been touched. A refused name is asked for
    // again. The directory is created when missing. Throws FileError when it cannot be
    // created or written or a file of the dialog cannot be read or
    // created; the dialog has not started then and nothing will be saved.
    bool Start();

    // One press of Enter with the text of the input line (Windows-1252). Control
    // characters other than the tab count as blanks.
    void Turn(std::string_view typed);

    // The end of the dialog: saves question list and transcript. Runs once.
    void End();

    bool Running() const { return !state_.PartnerName.empty(); }
    // True when the end of the dialog could not save a file (its message was shown).
    bool SaveFailed() const { return saveFailed_; }
    const DialogState& State() const { return state_; }

private:
    void LoadTranscriptOrGreet();
    void WriteHeader();
    void PutOpeningLine();
    void ComposeAndShowReply();
    void OpenRequestedPage();
    void ShowStatistics();
    bool Save(std::string_view name, const TextList& lines);

    FrontEnd& ui_;
    const Settings& settings_;
    Clock& clock_;
    DialogState state_;
    ReplyEngine engine_;
    std::filesystem::path directory_;
    bool saveFailed_ = false;
};

// Why a name cannot be the partner's (its transcript file is named after it), as a
// message to show; nothing when the name is fine. The empty name is fine here.
std::optional<std::string> RefuseName(std::string_view name);

// The turn cycle's touch on a composed reply: a capital first letter (a to z only),
// RecentAnswers and AnswerRepeated updated, and "Wie gesagt: " or "Noch einmal: "
// in front of a reply that repeats one of the previous ten.
void PolishReply(DialogState& s);

// The statistics caption shown after every turn.
std::string StatisticsCaption(const DialogState& s);

}  // namespace fragolin
