// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

void ReplyEngine::AnswerStatement(TurnState&) {}
bool ReplyEngine::ReaskPendingQuestion(const TurnState&) { return false; }

}  // namespace fragolin
