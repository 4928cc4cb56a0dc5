// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerStatementWords(TurnState&) { return false; }

}  // namespace fragolin
