// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/input_preparation.hpp"

namespace fragolin {

void PrepareInput(DialogState&, TurnState&) {}
bool AnswerCriterion(DialogState&) { return false; }

}  // namespace fragolin
