// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

void ReplyEngine::TellTime() {}
bool ReplyEngine::AnswerWhen(TurnState&) { return false; }
bool ReplyEngine::AnswerAge(const TurnState&) { return false; }
bool ReplyEngine::AnswerWhenInside(TurnState&) { return false; }
bool ReplyEngine::AnswerTime() { return false; }

}  // namespace fragolin
