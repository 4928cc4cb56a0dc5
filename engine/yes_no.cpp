// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerDuQuestion(TurnState&) { return false; }
bool ReplyEngine::AnswerBecauseQuestion(TurnState&) { return false; }
bool ReplyEngine::AnswerYesNo(TurnState&) { return false; }

}  // namespace fragolin
