// Turning a question towards the bot: the du/ich swap of the lead words, the noun
// memory, question words inside the sentence filled with answers, the learning of
// plain questions, and the either-or reply.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "analysis/person_shift.hpp"
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "analysis/word_split.hpp"
#include "core/phrases.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// A random quantity put in for "wieviel...": 2 to 31.
constexpr int kQuantityChoices = 30;
constexpr int kQuantityBase = 2;
// The reworded copy of a learned question draws from the first four why-words.
constexpr std::size_t kWhyWordChoices = 4;

constexpr std::array<std::string_view, 3> kAskedBackLeads = {"Wo", "Warum", "Wer"};
constexpr std::array<std::string_view, 2> kEmphasisWords = {"eigentlich", "überhaupt"_w};

void SwapLeadWords(TurnState& t) {
    if (UpperAZ(t.SecondWord) == "DU") {
        t.SecondWord = "ich";
        t.FirstWord = t.Words[1];
        VerbToFirstPerson(t.FirstWord);
        if (t.FirstWord != t.Words[1]) {
            t.LastChar = 't';
            t.Words.Set(1, t.FirstWord);
        } else {
            for (int j = 3; j <= t.WordCount; ++j) {
                std::string word = t.Words[j];
                VerbToFirstPerson(word);
                t.Words.Set(j, word);
            }
        }
    } else if (t.SecondWord == "ich") {
        t.SecondWord = "du";
        t.LastChar = 't';
        std::string verb = t.Words[1];
        VerbToSecondPerson(verb);
        t.Words.Set(1, verb);
    }
    t.Words.Set(2, t.SecondWord);
}

// A noun after an article becomes the topic; one without shifts the last nouns.
void RememberNoun(DialogState& s, TurnState& t) {
    t.NounPhrasePos = 0;
    if (t.NounPos < 2) return;
    s.CurrentNoun = t.Words[t.NounPos];
    t.NounPhrasePos = t.NounPos;
    if (IsArticle(t.Words[t.NounPos - 1])) {
        s.TopicNoun = s.CurrentNoun;
        t.NounPhrasePos = t.NounPos - 1;
        s.TopicArticle = t.Words[t.NounPhrasePos];
        if (s.TopicArticle == "einen") s.TopicArticle = "der";
        if (s.TopicArticle == "einer") s.TopicArticle = "die";
    } else {
        s.PreviousNoun = s.LastNoun;
        s.LastNoun = s.CurrentNoun;
    }
}

// The first "oder" from slot 2 on, not in the last slot; a final "oder" is dropped.
void FindOr(TurnState& t) {
    t.OrPos = 0;
    const int lastSearched = std::max(2, t.WordCount - 1);
    for (int j = 2; j <= lastSearched; ++j) {
        if (t.Words[j] == "oder") {
            t.OrPos = j;
            break;
        }
    }
    if (t.Words[t.WordCount] == "oder") --t.WordCount;
}

void FillOrdinal(const DialogState& s, TurnState& t) {
    const int last = t.WordCount - 1;
    for (int j = 2; j <= last; ++j) {
        const std::string& word = t.Words[j];
        if (!StartsWith(word, "wievielte")) continue;
        t.Words.Set(j, NumberToWords(s.QuestionCount - 1, true) + word.substr(9, 1));
        t.WordCount = j + 1;
    }
}

std::string Addressed(const ReplyEngine& engine, std::string_view oddForm,
                      std::string_view evenForm) {
    if (engine.QuestionCountOdd()) return std::string(oddForm);
    return std::string(evenForm) + engine.s.PartnerName;
}

// Fills the question word in slot j with an answer; true when it did.
bool FillQuestionWord(ReplyEngine& engine, TurnState& t, int j) {
    const std::string word = t.Words[j];
    if (StartsWith(word, "wieviel")) {
        t.Words.Set(j, NumberToWords(engine.Random(kQuantityChoices) + kQuantityBase, false));
        if (t.Words[j + 1] == "Geld") t.Words.Set(j + 1, "EURO");
        else if (t.Words[j + 1] == "Zeit") t.Words.Set(j + 1, "Minuten");
        t.WordCount = j + 1;
    } else if (word == "wem") {
        t.Words.Set(j, Addressed(engine, "mir", "dir, "));
    } else if (word == "wen") {
        t.Words.Set(j, Addressed(engine, "mich", "dich, "));
    } else if (word == "wessen") {
        t.Words.Set(j, "Konrads");
        t.WordCount = j + 1;
    } else {
        return false;
    }
    return true;
}

void FillQuestionWords(ReplyEngine& engine, TurnState& t) {
    t.QuestionWordFilled = false;
    const int last = t.WordCount;
    for (int j = 2; j <= last; ++j) {
        if (FillQuestionWord(engine, t, j)) {
            t.QuestionWordFilled = true;
        } else if (t.Words[j] == "was" && t.Words[j - 1] != ",") {
            t.Words.Set(j, "etwas");
        }
    }
}

void MarkDuAndIch(TurnState& t) {
    for (int j = 3; j <= t.WordCount; ++j) {
        const std::string word = UpperAZ(t.Words[j]);
        if (word == "DU") t.NameMentioned = true;
        if (word == "ICH") t.SaysIch = true;
    }
}

bool IsLearnable(const TurnState& t) {
    return t.SentenceUnshifted && !t.NameMentioned && !t.SaysIch &&
           UpperAZ(t.FirstWord) != "DU" && t.WordCount > 1 && t.OperandPos == 0 &&
           !t.SaysToday;
}

// "Was für ein..." is asked back as "Welche..." or "Welcher...".
void AskForKind(Text& question) {
    if (!StartsWith(question, "Was für ein"_w)) return;
    if (question.size() > 11 && question[11] == 'e') {
        question.replace(0, 12, "Welche");
    } else {
        question.replace(0, 11, "Welcher");
    }
}

// "Weshalb willst du wissen, wo der Papst wohnt?" from "Wo wohnt der Papst?".
std::string WhyDoYouAsk(ReplyEngine& engine, const TurnState& t) {
    std::string question(engine.Pick(kWhyWords, kWhyWordChoices));
    question += " willst du wissen, " + t.Words[1] + " ";
    for (int j = 3; j <= t.WordCount; ++j) question += t.Words[j] + " ";
    return question + t.SecondWord + "?";
}

}  // namespace

// The preparing steps before the answer-file lookup, in their fixed order.
void ReplyEngine::RewordQuestion(TurnState& t) {
    SwapLeadWords(t);
    RememberNoun(s, t);
    FindOr(t);
    FillOrdinal(s, t);
    FillQuestionWords(*this, t);
    MarkDuAndIch(t);
}

// Whether the sentence, rebuilt from the slots, still reads as QuestionKey.
void ReplyEngine::MarkSentenceUnshifted(TurnState& t) {
    const Text key = s.QuestionKey;
    BuildQuestionKey(s, t);
    t.SentenceUnshifted = s.QuestionKey == key;
    s.QuestionKey = key;
}

// A plain question of the partner becomes one the bot may ask later.
void ReplyEngine::LearnQuestion(TurnState& t) {
    if (!IsLearnable(t) || s.QuestionKey.empty()) return;
    s.QuestionKey[0] = UpperAZ(s.QuestionKey[0]);
    AskForKind(s.QuestionKey);
    AddQuestion(s, s.QuestionKey);
    const bool asksBack = std::find(kAskedBackLeads.begin(), kAskedBackLeads.end(),
                                    t.FirstWord) != kAskedBackLeads.end();
    if (t.WordCount > 3 && asksBack) {
        s.QuestionKey = WhyDoYouAsk(*this, t);
        AddQuestion(s, s.QuestionKey);
    }
}

// "eigentlich" and "überhaupt" read as "wirklich"; a lone "Welche..." asks about
// the last noun.
void ReplyEngine::NormaliseEmphasis(TurnState& t) {
    for (int j = 2; j <= t.WordCount; ++j) {
        const std::string& word = t.Words[j];
        if (std::find(kEmphasisWords.begin(), kEmphasisWords.end(), word) != kEmphasisWords.end()) {
            t.Words.Set(j, "wirklich");
        }
    }
    if (t.WordCount == 1 && StartsWith(t.FirstWord, "Welche")) {
        t.Words.Set(2, s.LastNoun);
        t.WordCount = 2;
    }
}

// An either-or question gets the alternative after "oder", and the noun before it
// as a second thought.
bool ReplyEngine::AnswerEitherOr(TurnState& t) {
    if (t.OrPos <= 0) return false;
    Append(Pick(kModalities));
    ShiftPerson(t);
    Echo(t, t.OrPos + 1, t.WordCount);
    if (t.OrPos - 1 == t.NounPos) {
        Append(", vielleicht aber auch ");
        if (IsArticle(t.Words[t.OrPos - 2])) Append(t.Words[t.OrPos - 2] + " ");
        Append(t.Words[t.OrPos - 1]);
    }
    Append(".");
    return true;
}

}  // namespace fragolin
