// W-questions of the question chain: "Wessen", a third word "ich", the partner
// or the bot as the subject, "Warum", filled-in question words, "Was", "Wohin",
// "Woher" with the encyclopedia lookup, "Inwiefern" and "Wo" with a preposition.
#include <string>

#include "analysis/person_shift.hpp"
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "core/phrases.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {

bool ReplyEngine::AnswerWhose(TurnState& t) {
    if (t.FirstWord != "Wessen") return false;
    Append(s.PreviousNoun + "s");
    Echo(t, 2, t.WordCount);
    Append(".");
    return true;
}

// The partner asks what he himself does: mirrored back as "du".
bool ReplyEngine::AnswerThirdWordIch(TurnState& t) {
    if (t.Words[3] != "ich") return false;
    ShiftPerson(t);
    VerbToSecondPerson(t.SecondWord);
    if (t.SecondWord == "heißt"_w) {
        Append("Ich glaube, du " + t.SecondWord + " " + s.PartnerName);
        return true;
    }
    Append("Woher soll ich wissen, " + LowerAZ(t.FirstWord) + " du");
    if (t.WordCount > 3) Echo(t, 4, t.WordCount);
    Append(" " + t.SecondWord + "?");
    return true;
}

bool ReplyEngine::AnswerAboutPartner(TurnState& t) {
    if (!t.SaysIch) return false;
    if (QuestionCountOdd()) {
        Append(s.PartnerDescription);
    } else {
        Append(std::string(Pick(kStockAnswers)) + ", " + s.PartnerName + ".");
    }
    return true;
}

bool ReplyEngine::AnswerWhy(TurnState& t) {
    if (t.FirstWord != "Warum" && t.FirstWord != "Wieso" && t.FirstWord != "Weshalb") return false;
    if (t.NameMentioned) {
        Append(QuestionCountOdd() ? "Weil ich dein Juror im Turing-Test bin."
                     : "Weil ich in der Jury des Turing-Tests mitwirke.");
        return true;
    }
    if (t.WordCount > 2 && EndsWith(t.SecondWord, "t")) {
        // "Warum bellt der Hund?": the subject first, the verb last.
        Append("Weil");
        int rest = 3;
        if (IsArticle(t.Words[3]) && t.NounPos == 4) {
            Echo(t, 3, 4);
            rest = 5;
        }
        Append(" " + std::string(Pick(kAdverbs)));
        Echo(t, rest, t.WordCount);
        Append(" " + t.SecondWord + "!");
        return true;
    }
    Append("Weil");
    Echo(t, 2, t.WordCount);
    Append(" diesen Sachverhalt " + std::string(Pick(kModalities, 5)) + " richtig beschreibt.");
    return true;
}

// The inner question word already holds its answer, so the echo reads as one.
bool ReplyEngine::AnswerFilledQuestionWord(TurnState& t) {
    if (!t.QuestionWordFilled) return false;
    Append(t.FirstWord);
    ShiftPerson(t);
    Echo(t, 2, t.WordCount);
    Append("!");
    return true;
}

namespace {

// "Was kannst du?": arithmetic, or the Turing test, whose verdict follows next turn.
void TellWhatICan(ReplyEngine& engine) {
    DialogState& s = engine.s;
    if (engine.QuestionCountOdd()) {
        engine.Append("Ich kann rechnen.");
        return;
    }
    engine.Append("Ich kann ");
    engine.Append(s.MachineScore + s.HumanScore == 0 ? "feststellen" : "dir sagen");
    engine.Append(", ob du ein Mensch oder eine Maschine bist.");
    s.VerdictRequested = true;
}

// From the third time on the bot says how often it has introduced itself.
void IntroduceMyself(ReplyEngine& engine) {
    DialogState& s = engine.s;
    engine.Append(s.SelfIntroduction);
    if (s.IntroCount > 2) {
        engine.Append(" Das habe ich dir schon " + NumberToWords(s.IntroCount, false) +
                      " mal gesagt, " + s.PartnerName + ".");
    }
    ++s.IntroCount;
}

void AnswerWhatAboutBot(ReplyEngine& engine, TurnState& t) {
    if (t.SecondWord == "bist") {
        engine.Append(engine.s.SelfIntroduction);
    } else if (t.SecondWord == "kannst") {
        TellWhatICan(engine);
    } else if (t.WordCount < 4) {
        engine.Append("Nichts.");
    } else {
        // "Was weißt du über Autos?" -> "ich weiß nicht viel über Autos!"
        ShiftPerson(t);
        engine.Append(t.Words[3] + " " + t.Words[2] + " nicht viel");
        engine.Echo(t, 4, t.WordCount);
        engine.Append("!");
    }
}

}  // namespace

bool ReplyEngine::AnswerAboutBot(TurnState& t) {
    if (!t.NameMentioned) return false;
    if (t.FirstWord == "Was") {
        AnswerWhatAboutBot(*this, t);
    } else if (t.FirstWord == "Wohin") {
        Append("Ins Computerparadies.");
    } else if (t.FirstWord == "Woher") {
        Append("Aus Konrads Softwareschmiede.");
    } else if (QuestionCountOdd()) {
        Append("Warum fragst du mich?");
    } else {
        IntroduceMyself(*this);
    }
    return true;
}

// "Was ist X?" with a single noun, unchanged by the person shift, is looked up in
// the encyclopedia; everything else gets a hedge with the verb at the end.
bool ReplyEngine::AnswerWhatWhitherWhence(TurnState& t) {
    if (t.FirstWord != "Was" && t.FirstWord != "Wohin" && t.FirstWord != "Woher") return false;
    const bool lookup = t.WordCount == 3 || (t.WordCount == 4 && IsArticle(t.Words[3]));
    if (lookup) s.QuestionKey = t.Words[t.WordCount];
    s.ArticleRequest = lookup && t.SecondWord == "ist" && t.SentenceUnshifted;
    if (s.ArticleRequest) {
        Append("Suche " + s.QuestionKey + " bei WIKIPEDIA!");
        return true;
    }
    if (t.WordCount > 2) {
        Append(std::string(Pick(kUncertainties)) + ", " + t.Words[1]);
        Echo(t, 3, t.WordCount);
    } else {
        Append("Nichts");
    }
    Append(" " + t.SecondWord + ".");
    return true;
}

bool ReplyEngine::AnswerInWhatRespect(TurnState& t) {
    if (t.FirstWord != "Inwiefern") return false;
    Append("Insofern, als in der Tat");
    Echo(t, 3, t.WordCount);
    Append(" " + t.SecondWord + ".");
    return true;
}

// "Worauf", "Womit", "Wozu" ...: the preposition stands for the answer. "Wohin",
// "Woher", "Wohl" and "Wollen" are no such words.
bool ReplyEngine::AnswerWoPreposition(TurnState& t) {
    if (!StartsWith(t.FirstWord, "Wo") || t.FirstWord.size() <= 2) return false;
    if (t.FirstWord[2] == 'l' || t.FirstWord[2] == 'h') return false;
    t.FirstWord.erase(0, 2);
    if (StartsWith(t.FirstWord, "r")) t.FirstWord.erase(0, 1);
    Append(t.FirstWord + " Sein oder Nichtsein");
    Echo(t, 2, t.WordCount);
    Append(".");
    return true;
}

}  // namespace fragolin
