// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/word_split.hpp"

namespace fragolin {

void SplitWords(DialogState&, TurnState&) {}
void CopyLeadWords(TurnState&) {}
void BuildQuestionKey(DialogState&, const TurnState&) {}
void MarkLeadWordEnding(TurnState&) {}

}  // namespace fragolin
