// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerWeather() { return false; }
bool ReplyEngine::AnswerWhomList(TurnState&) { return false; }
bool ReplyEngine::AnswerFormalAddress(const TurnState&) { return false; }
bool ReplyEngine::AnswerWho(TurnState&) { return false; }

}  // namespace fragolin
