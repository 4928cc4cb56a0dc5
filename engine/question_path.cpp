// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerNoWords(const TurnState&) { return false; }
bool ReplyEngine::EchoNamedQuestion(TurnState&) { return false; }

}  // namespace fragolin
