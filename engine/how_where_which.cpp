// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerHow(TurnState&) { return false; }
bool ReplyEngine::AnswerWhere(TurnState&) { return false; }
bool ReplyEngine::AnswerWhatKind(TurnState&) { return false; }
bool ReplyEngine::AnswerWhichLeading(TurnState&) { return false; }
bool ReplyEngine::AnswerWhichInside(TurnState&) { return false; }

}  // namespace fragolin
