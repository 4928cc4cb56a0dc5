#pragma once
// Cleaning of a question before it is split into words.
#include "core/dialog_state.hpp"
#include "core/turn_state.hpp"

namespace fragolin {

// Rewrites InputLine in place (it ends in "?"), sets InputLength and counts the question.
void PrepareInput(DialogState& s, TurnState& t);

// The one question about the game's criterion. True when it replied.
bool AnswerCriterion(DialogState& s);

}  // namespace fragolin
