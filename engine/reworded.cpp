// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

void ReplyEngine::RewordQuestion(TurnState&) {}
void ReplyEngine::MarkSentenceUnshifted(TurnState&) {}
void ReplyEngine::LearnQuestion(TurnState&) {}
void ReplyEngine::NormaliseEmphasis(TurnState&) {}
bool ReplyEngine::AnswerEitherOr(TurnState&) { return false; }

}  // namespace fragolin
