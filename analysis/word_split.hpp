#pragma once
// Splitting an input into word slots and setting the sentence markers.
#include "core/dialog_state.hpp"
#include "core/turn_state.hpp"

namespace fragolin {

void SplitWords(DialogState& s, TurnState& t);
void CopyLeadWords(TurnState& t);

// QuestionKey from the slots: words joined by blanks, "," joined without, then "?".
void BuildQuestionKey(DialogState& s, const TurnState& t);

// LastChar := last character of FirstWord (0 when empty); FirstWordEnding := its last two.
void MarkLeadWordEnding(TurnState& t);

}  // namespace fragolin
