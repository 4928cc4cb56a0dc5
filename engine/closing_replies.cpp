// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerQuantity(TurnState&) { return false; }
bool ReplyEngine::AnswerPerhaps(TurnState&) { return false; }
bool ReplyEngine::AnswerIf(TurnState&) { return false; }
bool ReplyEngine::AnswerFallback(TurnState&) { return false; }

}  // namespace fragolin
