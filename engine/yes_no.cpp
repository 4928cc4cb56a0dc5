// Yes-no questions of the question chain: "Du ...?", "Weil ...?" and the
// questions that open with a verb, answered "Ja", "Nein", "Doch" or
// "Im Gegenteil" with the question turned into a statement.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {

bool ReplyEngine::AnswerDuQuestion(TurnState& t) {
    if (t.FirstWord != "Du") return false;
    Append(t.Negated ? "Nein." : "Ja.");
    return true;
}

bool ReplyEngine::AnswerBecauseQuestion(TurnState& t) {
    if (t.FirstWord != "Weil") return false;
    Append("Ja.");
    return true;
}

namespace {

// A question that opens with a verb: a form ending in "t" (or one the du/ich swap
// shifted), a few modal verbs, or an infinitive-like form ending in "en".
bool PassesYesNoGate(const TurnState& t) {
    return (t.LastChar == 't' && t.FirstWord != "mit") || t.FirstWord == "Kann" ||
           t.FirstWord == "Wird" || t.FirstWord == "Soll" || t.FirstWordEnding == "en" ||
           t.FirstWord == "Sind";
}

bool BeginsWithDigitOrCapital(std::string_view word) {
    return !word.empty() && (IsDigit(word[0]) || IsUpperAZ(word[0]));
}

// "Freut sich der Hund?": the verb and "sich" become one word in slot 1. The
// markers keep counting the old slots.
void MergeReflexive(TurnState& t) {
    if (t.SecondWord != "sich" || t.WordCount <= 3) return;
    t.FirstWord = CutWord(t.FirstWord + " " + t.SecondWord);
    t.Words.Set(1, t.FirstWord);
    for (int k = 3; k <= t.WordCount; ++k) t.Words.Set(k - 1, t.Words[k]);
    t.SecondWord = t.Words[2];
    --t.WordCount;
}

// The last slot of the subject that goes before the verb.
int FindSubjectEnd(const TurnState& t) {
    int end = 2;
    if (t.NounPos == 2) {
        // Names, nouns and numbers joined by "und"/"oder": "Hunde und Katzen".
        bool grew = false;
        do {
            grew = false;
            if (BeginsWithDigitOrCapital(t.Words[end + 1])) {
                ++end;
                grew = true;
            }
            if (t.Words[end + 1] == "und" || t.Words[end + 1] == "oder") {
                end += 2;
                grew = true;
            }
        } while (grew && t.WordCount - 2 >= end);
    } else if (IsArticle(t.SecondWord) && !IsArticle(t.Words[3])) {
        if (t.NounPos == 3) {
            end = 3;
        } else if (t.NounPos == 4 && t.WordCount > 4) {
            end = 4;
        }
    }
    return end;
}

// The yes-no reply in the making: where its opening stands in Answer, whether
// the statement still has to be negated, and where the subject ends.
struct YesNoReply {
    std::size_t openingPos = 0;
    bool negative = false;
    int subjectEnd = 2;
};

// "jemand" becomes "niemand", a subject "ein..." becomes "kein...".
void NegateSubject(TurnState& t, YesNoReply& r) {
    for (int k = 2; k <= t.WordCount; ++k) {
        if (t.Words[k] == "jemand") {
            t.Words.Set(k, "niemand");
            r.negative = false;
        } else if (StartsWith(t.Words[2], "ein")) {
            t.Words.Set(2, "k" + t.Words[2]);
            r.negative = false;
        }
    }
}

// A negation in the question turns the "Nein" into "Doch".
void TurnNeinIntoDoch(DialogState& s, YesNoReply& r) {
    s.Answer.replace(r.openingPos, 4, "Doch");
    r.negative = false;
}

// The opening: parity says yes or no, the negation words of the question say
// how. With "Doch" the question's "nie" and "niemand" turn positive.
void OpenYesNo(ReplyEngine& engine, TurnState& t, YesNoReply& r) {
    r.openingPos = engine.s.Answer.size();
    r.negative = false;
    if (!engine.QuestionCountOdd()) {
        engine.Append(t.Negated ? "Im Gegenteil" : "Ja");
    } else if (t.Negated || t.NeverPos > 0 || t.SecondWord == "niemand") {
        engine.Append("Doch");
        if (t.NeverPos > 0) t.Words.Set(t.NeverPos, "manchmal");
        if (t.SecondWord == "niemand") t.Words.Set(2, "jemand");
    } else {
        engine.Append("Nein");
        r.negative = true;
    }
}

// Negates the statement at the word after the verb (and its pronoun).
void NegateStatement(ReplyEngine& engine, TurnState& t, YesNoReply& r) {
    if (t.Words[r.subjectEnd + 1] == "schon") {
        ++r.subjectEnd;
        engine.Append(" noch");
    }
    if (t.Words[r.subjectEnd + 1] == "mal") ++r.subjectEnd;
    const int slot = r.subjectEnd + 1;
    const std::string word = t.Words[slot];
    if (StartsWith(word, "ein") && word.size() < 7 && slot < t.WordCount) {
        t.Words.Set(slot, "k" + word);
    } else if (word == "etwas") {
        t.Words.Set(slot, "nichts");
    } else if (StartsWith(word, "kein")) {
        t.Words.Set(slot, word.substr(1));
        TurnNeinIntoDoch(engine.s, r);
    } else if (word == "jemals" || word == "manchmal") {
        t.Words.Set(slot, "niemals");
    } else if (t.NothingPos > 0) {
        t.Words.Set(t.NothingPos, "was");
        TurnNeinIntoDoch(engine.s, r);
    } else if (t.Words[1] == "habe" && t.Words[2] == "ich" && t.NounPos == 3) {
        engine.Append(" keinerlei");
    } else {
        engine.Append(" nicht");
    }
}

}  // namespace

bool ReplyEngine::AnswerYesNo(TurnState& t) {
    if (!PassesYesNoGate(t)) return false;
    t.FirstWord = LowerAZ(t.FirstWord);
    MergeReflexive(t);
    YesNoReply r;
    OpenYesNo(*this, t, r);
    Append(", ");
    r.subjectEnd = FindSubjectEnd(t);
    if (r.negative) NegateSubject(t, r);
    for (int k = 2; k <= r.subjectEnd; ++k) Append(t.Words[k] + " ");
    Append(t.Words[1]);
    // "mich", "dich", "sich" right after the verb stay with it.
    const std::string& pronoun = t.Words[r.subjectEnd + 1];
    if (pronoun.size() == 4 && pronoun.substr(1) == "ich") {
        ++r.subjectEnd;
        Append(" " + pronoun);
    }
    if (r.negative) NegateStatement(*this, t, r);
    Echo(t, r.subjectEnd + 1, t.WordCount);
    Append(".");
    if (!t.EmphasisWord.empty()) Append(" - " + t.EmphasisWord + (r.negative ? " nicht!" : "."));
    return true;
}

}  // namespace fragolin
