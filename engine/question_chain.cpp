// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

void ReplyEngine::AnswerQuestionChain(TurnState&) {}

}  // namespace fragolin
