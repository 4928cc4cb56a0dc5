// Splitting an input into word slots, the word rules applied on the way, and the
// sentence markers the reply rules test.
#include "analysis/word_split.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "text/text.hpp"

namespace fragolin {
namespace {

// Words that never get a slot.
constexpr std::array<std::string_view, 11> kFillerWords = {
    "denn", "auch", "nun", "noch", "etwa", "nicht", "also", "bitte", "aber", "doch", "gar"};

// An inner word this long or longer gets the long-word error (its blank comes after it).
constexpr std::size_t kLongInnerWord = 24;
// The last word this long or longer gets the other long-word error.
constexpr std::size_t kLongLastWord = 23;

bool IsFinalMark(char c) { return c == '.' || c == '!' || c == '?' || c == ':'; }

bool IsFillerWord(std::string_view word) {
    return std::find(kFillerWords.begin(), kFillerWords.end(), word) != kFillerWords.end();
}

bool IsEmphasisWord(std::string_view word) { return word == "wirklich" || word == "tatsächlich"_w; }

// A slot that can name the sentence's noun: it begins with a digit or a capital.
bool BeginsLikeNoun(std::string_view word) {
    if (word.empty() || word == "Du") return false;
    const char c = word.front();
    return IsDigit(c) || IsUpperAZ(c) || c == u'Ä'_w || c == u'Ö'_w || c == u'Ü'_w;
}

// The word rules, in their order, on the word just stored in slot k (w is its copy).
void ApplyWordRules(TurnState& t, int& k, const std::string& w, bool commaFollows) {
    if (IsFillerWord(w)) --k;
    if (IsEmphasisWord(w)) {
        t.EmphasisWord = w;
        t.EmphasisWord[0] = UpperAZ(t.EmphasisWord[0]);
        --k;
    }
    if (w == "nicht") t.Negated = true;
    if (w == "Ihnen") t.Words.Set(k, "dir");
    if (StartsWith(w, "Ihr")) t.Words.Set(k, "dein" + w.substr(3, 10));
    if (k > 4 && w == "durch" && t.Words[k - 1] == "geteilt") t.Words.Set(--k, "durch");
    if (w == "vielleicht" && k > 1) t.Words.Set(k, "wirklich");
    if (commaFollows) t.Words.Set(++k, ",");
}

// Each of the two names in the slots stands for the other one afterwards.
void SwapNames(const DialogState& s, TurnState& t) {
    for (int j = 1; j <= t.WordCount; ++j) {
        if (t.Words[j] == s.BotName) {
            t.Words.Set(j, s.PartnerName);
            t.NameMentioned = true;
        } else if (t.Words[j] == s.PartnerName) {
            t.Words.Set(j, s.BotName);
            t.NameMentioned = true;
        }
    }
}

// Clears the markers and sets them from slots 2 to WordCount.
void SetMarkers(DialogState& s, TurnState& t) {
    t.NounPos = 0;
    t.SaysIch = false;
    t.FormalAddress = false;
    t.NothingPos = 0;
    t.SaysToday = false;
    t.SaysTomorrow = false;
    t.NeverPos = 0;
    for (int j = 2; j <= t.WordCount; ++j) {
        const std::string& word = t.Words[j];
        if (t.NounPos == 0 && BeginsLikeNoun(word)) t.NounPos = j;
        if (word == "nichts") t.NothingPos = j;
        if (word == "heute") t.SaysToday = true;
        if (word == "morgen") t.SaysTomorrow = true;
        if (word == "Wetter") s.WeatherRequest = true;
        if (word == "Sie") t.FormalAddress = true;
        if (word == "nie" || word == "niemals") t.NeverPos = j;
    }
}

}  // namespace

// Walks InputLine with an index instead of deleting each word from its front, so
// that the cost stays linear in the length of the input; InputLine is given its
// final content (the last word and the final mark) at the end.
void SplitWords(DialogState& s, TurnState& t) {
    t.CommaPos = 0;
    t.Negated = false;
    std::string& line = s.InputLine;
    if (!IsFinalMark(t.LastChar)) line += '.';
    std::size_t start = 0;  // the text still to split begins here
    int k = 0;
    while (true) {
        start = std::min(line.find_first_not_of(' ', start), line.size());  // skip blanks
        const std::size_t blank = line.find(' ', start);
        if (++k > kMaxSplitWords) {
            AppendAnswer(s, "FEHLER 14: zu viele Worte! ");
            t.WordCount = kMaxSplitWords;
            line.erase(0, start);
            return;
        }
        const bool lastWord = blank == std::string::npos;
        bool commaFollows = false;
        if (!lastWord) {
            const std::string_view word(line.data() + start, blank - start);
            t.Words.Set(k, word);
            if (word.size() >= kLongInnerWord) {
                AppendAnswer(s, "ERROR 13: zu langes Wort '" + t.Words[k] + "'! ");
            }
            start = blank + 1;
            if (EndsWith(t.Words[k], ",")) {
                std::string cut = t.Words[k];
                cut.pop_back();
                t.Words.Set(k, cut);
                commaFollows = true;
                if (t.CommaPos == 0) t.CommaPos = k;
            }
        } else {
            // The rest is the last word and the final mark, which never joins a word.
            const std::size_t rest = line.size() - start;
            const std::size_t wordLength = rest == 0 ? 0 : rest - 1;
            t.Words.Set(k, std::string_view(line).substr(start, wordLength));
            if (wordLength >= kLongLastWord) AppendAnswer(s, "FEHLER 13: zu langes Wort! ");
        }
        const std::string w = t.Words[k];
        ApplyWordRules(t, k, w, commaFollows);
        if (lastWord) break;
    }
    line.erase(0, start);
    t.WordCount = k;
    SwapNames(s, t);
    SetMarkers(s, t);
}

void CopyLeadWords(TurnState& t) {
    t.FirstWord = CutWord(t.Words[1]);
    if (!t.FirstWord.empty()) t.FirstWord[0] = UpperAZ(t.FirstWord[0]);
    t.SecondWord = t.WordCount > 1 ? t.Words[2] : std::string();
}

void BuildQuestionKey(DialogState& s, const TurnState& t) {
    std::string key = t.Words[1];
    for (int j = 2; j <= t.WordCount; ++j) {
        if (t.Words[j] != ",") key += ' ';
        key += t.Words[j];
    }
    s.QuestionKey = key + "?";
}

void MarkLeadWordEnding(TurnState& t) {
    const std::string& word = t.FirstWord;
    t.LastChar = word.empty() ? '\0' : word.back();
    t.FirstWordEnding = word.substr(word.size() - std::min<std::size_t>(word.size(), 2));
}

}  // namespace fragolin
