// The rows at both ends of the question chain: quantity questions, "Vielleicht",
// "Wenn" and the fallback that answers every question no other row takes.
#include <cstdint>
#include <string>

#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "core/phrases.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// Any other unit gets a random quantity from 2 to 81.
constexpr int kQuantityChoices = 80;
constexpr int kSmallestQuantity = 2;

// The number a quantity question is answered with.
int64_t QuantityFor(ReplyEngine& engine, const std::string& unit) {
    if (unit == "Fragen") return engine.s.QuestionCount - int64_t{1};
    if (unit == "Minuten" || unit == "Sekunden") return 60;
    if (unit == "EURO") return engine.s.EuroCount - int64_t{1};
    return kSmallestQuantity + engine.Random(kQuantityChoices);
}

}  // namespace

// "Wieviel Geld hast du?" names a number and a unit; "Wieviel kostet ein Auto?"
// borrows the unit of the last quantity answered.
bool ReplyEngine::AnswerQuantity(TurnState& t) {
    if (!StartsWith(t.FirstWord, "Wieviel")) return false;
    const std::string number = CutWord(NumberToWords(QuantityFor(*this, t.SecondWord), false));
    if (t.SecondWord == "Zeit") t.SecondWord = "Minuten";
    if (t.SecondWord == "Geld") t.SecondWord = "€"_w;
    if (t.NounPos == 2 || t.SecondWord.size() < 3 || t.WordCount == 2) {
        Append(number + " " + t.SecondWord + ".");
        s.LastUnit = t.SecondWord;
        return true;
    }
    if (t.NounPhrasePos >= 3) {
        for (int j = t.NounPhrasePos; j <= t.WordCount; ++j) Append(t.Words[j] + " ");
        Append(t.SecondWord + " ");
    }
    Append(number + " " + s.LastUnit + ".");
    return true;
}

// "Vielleicht regnet es morgen?" gives " möglicherweise regnet es morgen :-)".
bool ReplyEngine::AnswerPerhaps(TurnState& t) {
    if (t.FirstWord != "Vielleicht") return false;
    t.Words.Set(1, Pick(kModalities));
    Echo(t, 1, t.WordCount);
    Append(" :-)");
    return true;
}

bool ReplyEngine::AnswerIf(TurnState& t) {
    if (t.FirstWord != "Wenn") return false;
    if (t.SecondWord == "du") {
        Append("Nur zu!");
    } else {
        Append(Pick(kModalities));
        Append("...");
    }
    return true;
}

// Every question no other row took: a modality and the question as a statement.
bool ReplyEngine::AnswerFallback(TurnState& t) {
    Append(Pick(kModalities));
    if (t.FirstWord == "Ich") {
        Append("!");
    } else {
        Echo(t, 1, t.WordCount);
        Append(".");
    }
    return true;
}

}  // namespace fragolin
