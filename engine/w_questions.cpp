// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/plaudo.hpp"

namespace fragolin {

bool ReplyEngine::AnswerWhose(TurnState&) { return false; }
bool ReplyEngine::AnswerThirdWordIch(TurnState&) { return false; }
bool ReplyEngine::AnswerAboutPartner(TurnState&) { return false; }
bool ReplyEngine::AnswerWhy(TurnState&) { return false; }
bool ReplyEngine::AnswerFilledQuestionWord(TurnState&) { return false; }
bool ReplyEngine::AnswerAboutBot(TurnState&) { return false; }
bool ReplyEngine::AnswerWhatWhitherWhence(TurnState&) { return false; }
bool ReplyEngine::AnswerInWhatRespect(TurnState&) { return false; }
bool ReplyEngine::AnswerWoPreposition(TurnState&) { return false; }

}  // namespace fragolin
