// The question chain: the last rule group of the question path. Its rows are
// tried from top to bottom; the first that replies ends the turn, and the last
// one always replies.
#include <array>
#include <string_view>

#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// A row of the chain: its rule name and the rule.
struct ChainRow {
    std::string_view name;
    bool (ReplyEngine::*answer)(TurnState&);
};

constexpr std::array kQuestionChain = {
    ChainRow{"Wieviel", &ReplyEngine::AnswerQuantity},
    ChainRow{"Wessen", &ReplyEngine::AnswerWhose},
    ChainRow{"ich als drittes Wort", &ReplyEngine::AnswerThirdWordIch},
    ChainRow{"Wie", &ReplyEngine::AnswerHow},
    ChainRow{"Wo", &ReplyEngine::AnswerWhere},
    ChainRow{"Was für"_w, &ReplyEngine::AnswerWhatKind},
    ChainRow{"Welche", &ReplyEngine::AnswerWhichLeading},
    ChainRow{"welche im Satz", &ReplyEngine::AnswerWhichInside},
    ChainRow{"Über den Partner"_w, &ReplyEngine::AnswerAboutPartner},
    ChainRow{"Warum", &ReplyEngine::AnswerWhy},
    ChainRow{"Fragewort gefüllt"_w, &ReplyEngine::AnswerFilledQuestionWord},
    ChainRow{"Über Fragolin"_w, &ReplyEngine::AnswerAboutBot},
    ChainRow{"Du-Frage", &ReplyEngine::AnswerDuQuestion},
    ChainRow{"Was-Wohin-Woher", &ReplyEngine::AnswerWhatWhitherWhence},
    ChainRow{"Inwiefern", &ReplyEngine::AnswerInWhatRespect},
    ChainRow{"Wo-Präposition"_w, &ReplyEngine::AnswerWoPreposition},
    ChainRow{"Vielleicht", &ReplyEngine::AnswerPerhaps},
    ChainRow{"Wenn", &ReplyEngine::AnswerIf},
    ChainRow{"Weil", &ReplyEngine::AnswerBecauseQuestion},
    ChainRow{"Ja-Nein-Frage", &ReplyEngine::AnswerYesNo},
    ChainRow{"Auffangantwort", &ReplyEngine::AnswerFallback},
};

}  // namespace

bool ReplyEngine::AnswerQuestionChain(TurnState& t) {
    for (const ChainRow& row : kQuestionChain) {
        if ((this->*row.answer)(t)) return CompletedBy(row.name);
    }
    return false;
}

}  // namespace fragolin
