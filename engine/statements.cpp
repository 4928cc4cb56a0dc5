// The statement branch up to the word split: farewells, answers to the bot's own
// questions and quizzes, the euro game and the unnoticed typo. Also the re-ask of
// the pending question at the head of the question path.
#include <array>
#include <string_view>

#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "analysis/word_split.hpp"
#include "engine/answer_file.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// Compared against the statement in upper case (a to z only, so "ü" stays).
constexpr std::array<std::string_view, 4> kFarewells = {"TSCHü"_w, "AUF WIED", "GUTE NACHT", "CIAO"};

bool IsFarewell(std::string_view upperInput) {
    for (std::string_view farewell : kFarewells) {
        if (Contains(upperInput, farewell)) return true;
    }
    return false;
}

void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    const std::size_t pos = FindPos(text, from);
    if (pos != 0) text.replace(pos - 1, from.size(), to);
}

bool IsSentenceMark(char c) { return c == '.' || c == '!'; }

// A farewell ends the dialog with the partner's own words, names swapped.
bool SayFarewell(ReplyEngine& e, const TurnState& t) {
    DialogState& s = e.s;
    if (!IsFarewell(s.QuestionKey)) return false;
    ReplaceFirst(s.InputLine, s.BotName, s.PartnerName);
    if (!s.PendingQuestion.empty()) e.Append("Zwar hast du meine Frage nicht beantwortet, trotzdem ");
    e.Append(s.InputLine);
    if (t.LastChar != '.') e.Append("!");
    s.EndDialog = true;
    return true;
}

// The partner answers one of the bot's questions: learn the answer (or tell the
// time), thank every third answer, else put the next question.
void TakeAnswerToQuestion(ReplyEngine& e) {
    DialogState& s = e.s;
    e.Append(e.Pick(kAcknowledgements));
    e.Append("  ");
    if (Contains(s.PendingQuestion, "Wie spät"_w)) {
        e.TellTime();
    } else {
        e.answers.Learn(s.PendingQuestion, s.InputLine);
    }
    ++s.AnswerCount;
    if (s.AnswerCount % 3 == 1) {
        e.Append("Danke!");
        return;
    }
    if (!s.QuestionList.empty()) {
        TakeNextQuestion(s);
        e.Append(s.PendingQuestion);
        return;
    }
    s.PendingQuestion.clear();
    e.Append("Bitte stelle nun deine ");
    e.Append(NumberToWords(int64_t{s.QuestionCount} + 1, true));
    e.Append(" Frage, ");
    e.Append(s.PartnerName);
    e.Append(".");
}

// The partner answers a quiz question; PendingQuestion holds the expected answer.
void JudgeQuizAnswer(ReplyEngine& e) {
    DialogState& s = e.s;
    s.InputLine = UpperAZ(s.InputLine);
    s.QuestionKey = UpperAZ(s.PendingQuestion);
    const std::string& given = s.InputLine;
    const std::string& expected = s.QuestionKey;
    if (given == "JA") {
        e.Append("Eben");
    } else if (Contains(expected, given) || Contains(given, expected)) {
        ++s.AnswerCount;
        e.Append(CutWord(NumberToWords(s.AnswerCount, true)));
        e.Append(" richtige Antwort, ");
        if (given == expected) {
            e.Append(s.PartnerName);
            e.Append("!");
        } else {
            e.Append(s.PendingQuestion);
        }
    } else {
        e.Append(e.Pick(kContradictions));
        e.Append(" ");
        e.Append(s.PendingQuestion);
    }
    s.PendingQuestion.clear();
}

// Every wrong answer of the bot is worth a euro, counted with its ordinal.
bool PlayEuroGame(ReplyEngine& e) {
    DialogState& s = e.s;
    if (!Contains(s.InputLine, "falsch")) return false;
    if (s.EuroCount == 1) {
        e.Append("Wenn meine Antwort falsch ist, bekommst du von Konrad 1 EURO.");
    } else {
        e.Append("Dafür bekommst du den "_w);
        e.Append(NumberToWords(s.EuroCount, true));
        e.Append("n EURO von Konrad.");
    }
    ++s.EuroCount;
    s.MisspeltWord.clear();
    return true;
}

// The partner let a planted typo pass: the bot points it out itself.
bool PointOutTypo(ReplyEngine& e) {
    DialogState& s = e.s;
    if (s.MisspeltWord.empty()) return false;
    e.Append("Du hast wohl nicht bemerkt, dass ich anstelle von ");
    e.Append(s.CorrectWord);
    e.Append(" fälschlicherweise "_w);
    e.Append(s.MisspeltWord);
    e.Append(" geschrieben habe?!");
    s.MisspeltWord.clear();
    return true;
}

// Keeps the first sentence only. The input's last character stays behind as the
// sentence mark, which the word split drops from the last word. The entry steps
// left at least two characters; InputLength keeps the whole statement's length.
void CutToFirstSentence(DialogState& s, TurnState& t) {
    const int length = static_cast<int>(s.InputLine.size());
    int p = 2;
    while (p < length && !IsSentenceMark(s.InputLine[p - 1])) ++p;
    const char c = s.InputLine[p - 1];
    if (p < length) s.InputLine.erase(p - 1, length - p);
    t.LastChar = c;
}

}  // namespace

// An input that does not end in "?" is a statement; this branch always replies.
bool ReplyEngine::AnswerStatement(TurnState& t) {
    t.LastChar = s.InputLine.back();
    if (t.LastChar == '?') return false;
    s.QuestionKey = UpperAZ(s.InputLine);
    if (SayFarewell(*this, t)) return CompletedBy("Abschied");
    if (!s.PendingQuestion.empty()) {
        if (EndsWith(s.PendingQuestion, "?")) {
            TakeAnswerToQuestion(*this);
            return CompletedBy("Antwort auf meine Frage");
        }
        JudgeQuizAnswer(*this);
        return CompletedBy("Quizantwort");
    }
    if (PlayEuroGame(*this)) return CompletedBy("Euro");
    if (PointOutTypo(*this)) return CompletedBy("Übersehener Tippfehler"_w);
    CutToFirstSentence(s, t);
    SplitWords(s, t);
    CopyLeadWords(t);
    return AnswerStatementWords(t);
}

bool ReplyEngine::ReaskPendingQuestion(const TurnState& t) {
    if (s.PendingQuestion.empty() || t.InputLength >= 5) return false;
    Append(EndsWith(s.PendingQuestion, "?") ? "Ich frage dich: " : "Kleiner Tip: ");
    Append(s.PendingQuestion);
    return true;
}

// A question that is not a short reply to the pending one leaves it unanswered.
void ReplyEngine::ForgetPendingQuestion() { s.PendingQuestion.clear(); }

}  // namespace fragolin
