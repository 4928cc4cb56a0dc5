// The question chain: the last rule group of the question path. Its rows are
// tried from top to bottom; the first that replies ends the turn, and the last
// one always replies.
#include <array>

#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

using ChainRow = bool (ReplyEngine::*)(TurnState&);

constexpr std::array<ChainRow, 21> kQuestionChain = {
    &ReplyEngine::AnswerQuantity,            //  1 "Wieviel..."
    &ReplyEngine::AnswerWhose,               //  2 "Wessen"
    &ReplyEngine::AnswerThirdWordIch,        //  3 slot 3 is "ich"
    &ReplyEngine::AnswerHow,                 //  4 "Wie"
    &ReplyEngine::AnswerWhere,               //  5 "Wo"
    &ReplyEngine::AnswerWhatKind,            //  6 "Was für"
    &ReplyEngine::AnswerWhichLeading,        //  7 "Welche..."
    &ReplyEngine::AnswerWhichInside,         //  8 slot 2 "welche..."
    &ReplyEngine::AnswerAboutPartner,        //  9 "ich" from slot 3 on
    &ReplyEngine::AnswerWhy,                 // 10 "Warum", "Wieso", "Weshalb"
    &ReplyEngine::AnswerFilledQuestionWord,  // 11 inner question word filled in
    &ReplyEngine::AnswerAboutBot,            // 12 "du" from slot 3 on
    &ReplyEngine::AnswerDuQuestion,          // 13 "Du"
    &ReplyEngine::AnswerWhatWhitherWhence,   // 14 "Was", "Wohin", "Woher"
    &ReplyEngine::AnswerInWhatRespect,       // 15 "Inwiefern"
    &ReplyEngine::AnswerWoPreposition,       // 16 "Worauf", "Womit" ...
    &ReplyEngine::AnswerPerhaps,             // 17 "Vielleicht"
    &ReplyEngine::AnswerIf,                  // 18 "Wenn"
    &ReplyEngine::AnswerBecauseQuestion,     // 19 "Weil"
    &ReplyEngine::AnswerYesNo,               // 20 yes-no gate
    &ReplyEngine::AnswerFallback,            // 21 always
};

}  // namespace

void ReplyEngine::AnswerQuestionChain(TurnState& t) {
    for (ChainRow row : kQuestionChain) {
        if ((this->*row)(t)) return;
    }
}

}  // namespace fragolin
