// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AskAboutCapital(const TurnState&) { return false; }
bool ReplyEngine::AnswerOneWord(const TurnState&) { return false; }
bool ReplyEngine::AnswerEndWord(const TurnState&) { return false; }

}  // namespace fragolin
