#pragma once
// Dialog start and end and the turn cycle, written once for both front ends.
#include <filesystem>
#include <string>
#include <string_view>

#include "app/front_end.hpp"
#include "engine/dialog_state.hpp"
#include "engine/plaudo.hpp"
#include "engine/services.hpp"
#include "engine/settings.hpp"

namespace fragolin {

class DialogShell {
public:
    DialogShell(FrontEnd& ui, const Settings& settings, Clock& clock, RandomSource& random,
                std::filesystem::path workingDirectory);

    // The start of the dialog. False when no name was given: the program ends
    // at once and no file has been touched.
    bool Start();

    // One press of Enter with the text of the input line (Windows-1252).
    void Turn(std::string_view typed);

    // The end of the dialog: saves question list and transcript. Runs once.
    void End();

    bool Running() const { return !state_.PartnerName.empty(); }
    const DialogState& State() const { return state_; }

private:
    FrontEnd& ui_;
    const Settings& settings_;
    Clock& clock_;
    DialogState state_;
    ReplyEngine engine_;
    std::filesystem::path directory_;
};

}  // namespace fragolin
