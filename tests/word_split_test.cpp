// Word slots, word rules, markers and the long-input messages of the word split;
// the lead words, the question key and the ending marks built from the slots.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/input_preparation.hpp"
#include "analysis/person_shift.hpp"
#include "analysis/word_split.hpp"
#include "support/fakes.hpp"
#include "turing/typo_bait.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Words is indexed from 1, so slot 0 is skipped. Only slots up to WordCount are copied, so a slot
// filled past WordCount, like slot 50 further down, does not show here.
std::vector<std::string> SlotsOf(const TurnState& t) {
    std::vector<std::string> slots;
    for (int j = 1; j <= t.WordCount; ++j) slots.push_back(t.Words[j]);
    return slots;
}

// Each copy is followed by a blank: Repeat("a", 2) gives "a a ", so callers can append the last
// word directly.
std::string Repeat(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += word + " ";
    return text;
}

// A single DialogState is shared by every Split call within one test, so dialog flags such as
// WeatherRequest carry over from one split to the next.
class WordSplitTest : public ::testing::Test {
protected:
    // Splits an input the way the question path does (its LastChar is "?").
    TurnState Split(const std::string& input, char lastChar = '?') {
        // A fresh TurnState on each call, so markers never leak between splits; only the dialog
        // state persists.
        TurnState t;
        t.LastChar = lastChar;
        s.InputLine = input;
        // Cleared so each split's long-input messages can be compared on their own.
        s.Answer.clear();
        SplitWords(s, t);
        return t;
    }

    // "Hans" is the user's name here, which SwapsTheTwoNames exchanges with "Fragolin".
    DialogState s = NewDialogState("Hans");
};

TEST_F(WordSplitTest, SplitsIntoSlotsWithTheWordRules) {
    struct Case {
        const char* input;
        std::vector<std::string> slots;
    };
    // The rules visible in these cases: "nicht" and filler words are dropped, and formal forms
    // such as Ihnen and Ihre become dir and deine. "vielleicht" becomes "wirklich" except as the
    // first word, and runs of blanks collapse. "geteilt" is dropped after "was ist" but kept when
    // the number opens the question. The final mark never takes a slot, and a blank before a comma
    // leaves an empty slot in front of it.
    const Case kCases[] = {
        {"bist du nicht müde?"_w, {"bist", "du", "müde"_w}},
        {"weißt du, wie spät es ist?"_w, {"weißt"_w, "du", ",", "wie", "spät"_w, "es", "ist"}},
        {"wie geht es Ihnen?", {"wie", "geht", "es", "dir"}},
        {"ist Ihre Katze krank?", {"ist", "deine", "Katze", "krank"}},
        {"Ihr Ihrem Ihrerseitsundsoweiter?", {"dein", "deinem", "deinerseitsund"}},
        {"was ist 10 geteilt durch 2?", {"was", "ist", "10", "durch", "2"}},
        {"10 geteilt durch 2?", {"10", "geteilt", "durch", "2"}},
        {"was ist denn 10 geteilt durch 2?", {"was", "ist", "10", "durch", "2"}},
        {"kommst du vielleicht morgen?", {"kommst", "du", "wirklich", "morgen"}},
        {"vielleicht kommst du?", {"vielleicht", "kommst", "du"}},
        {"ist das tatsächlich so?"_w, {"ist", "das", "so"}},
        {"denn auch nun noch etwa nicht also bitte aber doch gar?", {}},
        {"  wie   geht   es?", {"wie", "geht", "es"}},
        {"Doch denn?", {"Doch"}},  // comparisons are exact
        // A dropped word leaves its comma in its slot.
        {"also, was nun?", {",", "was"}},
        {"du , wie?", {"du", "", ",", "wie"}},
        {",,,,?", {",,,,"}},
        {"+ - * /?", {"+", "-", "*", "/"}},
    };
    for (const Case& c : kCases) {
        const TurnState t = Split(c.input);
        EXPECT_EQ(SlotsOf(t), c.slots) << c.input;
        EXPECT_EQ(s.Answer, "") << c.input;
    }
}

TEST_F(WordSplitTest, SetsNegationEmphasisAndCommaPosition) {
    // "nicht" is dropped from the slots but leaves Negated set.
    TurnState t = Split("bist du nicht müde?"_w);
    EXPECT_TRUE(t.Negated);
    EXPECT_EQ(t.CommaPos, 0);
    // InputLine is left holding only the last word and the final mark.
    EXPECT_EQ(s.InputLine, "müde?"_w);  // only the last word and the final mark are left

    t = Split("weißt du, wie spät es ist?"_w);
    EXPECT_FALSE(t.Negated);
    // CommaPos is the slot of the first comma: "weißt", "du", "," puts it at 2.
    EXPECT_EQ(t.CommaPos, 2);

    t = Split("also, was, nun, wie?");
    // With "also" dropped, its comma moves into slot 1; the later commas do not move CommaPos.
    EXPECT_EQ(t.CommaPos, 1);  // the comma took over the dropped word's slot
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{",", "was", ",", ",", "wie"}));

    t = Split("ist das tatsächlich so?"_w);
    EXPECT_EQ(t.EmphasisWord, "Tatsächlich"_w);
    // An emphasis word alone becomes EmphasisWord, capitalised, and leaves no slot at all, so
    // WordCount is 0.
    t = Split("wirklich?");
    EXPECT_EQ(t.EmphasisWord, "Wirklich");
    EXPECT_EQ(t.WordCount, 0);
}

TEST_F(WordSplitTest, SetsTheMarkersFromSlotTwoOn) {
    // The slots are Warum(1) ist(2) Du(3) der(4) Nachbar(5) … nichts(8) nie(9) und(10) nichts(11)
    // niemals(12). NothingPos ends at 11, so a later match overwrites an earlier one, and NeverPos
    // points at "niemals", not "nie".
    TurnState t = Split("Warum ist Du der Nachbar von Anna nichts nie und nichts niemals?");
    EXPECT_EQ(t.NounPos, 5);  // "Du" never counts, slot 1 is not scanned
    EXPECT_EQ(t.NothingPos, 11);
    EXPECT_EQ(t.NeverPos, 12);

    t = Split("kommen Sie heute oder morgen?");
    EXPECT_TRUE(t.FormalAddress);
    EXPECT_TRUE(t.SaysToday);
    EXPECT_TRUE(t.SaysTomorrow);
    // "Sie" in slot 2 starts with a capital, so it counts as the noun.
    EXPECT_EQ(t.NounPos, 2);

    t = Split("gibt es Äpfel?"_w);
    // Ä counts as a capital, so "Äpfel" marks slot 3.
    EXPECT_EQ(t.NounPos, 3);
    t = Split("wie ist die 3?");
    // A digit counts as well, so "3" in slot 4 becomes NounPos.
    EXPECT_EQ(t.NounPos, 4);

    t = Split("Nichts?");
    EXPECT_EQ(t.NounPos, 0);
    EXPECT_FALSE(s.WeatherRequest);
    Split("Wetter?");
    EXPECT_FALSE(s.WeatherRequest);  // a one-word question is not scanned
    Split("wie wird das Wetter?");
    EXPECT_TRUE(s.WeatherRequest);
    Split("was ist?");
    // The split only ever sets WeatherRequest, so the flag from "wie wird das Wetter?" survives
    // into "was ist?".
    EXPECT_TRUE(s.WeatherRequest);  // set, never cleared here
}

TEST_F(WordSplitTest, SwapsTheTwoNames) {
    // "Fragolin" is replaced by the user's name and NameMentioned is set.
    TurnState t = Split("kennst du Fragolin?");
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"kennst", "du", "Hans"}));
    EXPECT_TRUE(t.NameMentioned);

    // The swap goes both ways in one pass: "Hans" becomes "Fragolin" and "Fragolin" becomes
    // "Hans".
    t = Split("Hans und Fragolin?");
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"Fragolin", "und", "Hans"}));
    EXPECT_TRUE(t.NameMentioned);

    // Only an exact match counts, so "Fragolina" is neither swapped nor marked.
    t = Split("kennst du Fragolina?");
    EXPECT_FALSE(t.NameMentioned);
}

TEST_F(WordSplitTest, ReportsLongWordsAndKeepsTheirCut) {
    const std::string w22(22, 'a'), w23(23, 'b'), w24(24, 'c'), w25 = std::string(24, 'd') + "e";
    struct Case {
        std::string input;
        std::vector<std::string> slots;
        std::string answer;
    };
    // Inside the question, 23 characters pass, 24 bring "ERROR 13" naming the word, and longer
    // words are cut to 24. For the word before the final mark, 23 characters already bring the
    // shorter "FEHLER 13", though the slot keeps all 23. A word too long in both places produces
    // both messages, in word order.
    const Case kCases[] = {
        {"ist " + w23 + " da?", {"ist", w23, "da"}, ""},
        {"ist " + w24 + " da?", {"ist", w24, "da"}, "ERROR 13: zu langes Wort '" + w24 + "'! "},
        {"ist " + w25 + " da?", {"ist", std::string(24, 'd'), "da"},
         "ERROR 13: zu langes Wort '" + std::string(24, 'd') + "'! "},
        // The comma of a word cut to 24 is lost with the cut.
        {"ist " + w24 + ", da?", {"ist", w24, "da"}, "ERROR 13: zu langes Wort '" + w24 + "'! "},
        {"ist " + w22 + "?", {"ist", w22}, ""},
        {"ist " + w23 + "?", {"ist", w23}, "FEHLER 13: zu langes Wort! "},
        {"ist " + std::string(10000, 'x') + "?", {"ist", std::string(24, 'x')},
         "FEHLER 13: zu langes Wort! "},
        {std::string(10000, 'x') + " " + w25 + "?", {std::string(24, 'x'), w25.substr(0, 24)},
         "ERROR 13: zu langes Wort '" + std::string(24, 'x') + "'! FEHLER 13: zu langes Wort! "},
    };
    for (const Case& c : kCases) {
        const TurnState t = Split(c.input);
        EXPECT_EQ(SlotsOf(t), c.slots) << c.input.substr(0, 40);
        EXPECT_EQ(s.Answer, c.answer) << c.input.substr(0, 40);
    }
}

TEST_F(WordSplitTest, KeepsFortyNineWordsAndSkipsNamesAndMarkers) {
    // The input has 10 + 39 + 1 = 50 words, so "nichts" is the one left out.
    const std::string input = Repeat("Fragolin", 10) + Repeat("heute", 39) + "nichts?";
    const TurnState t = Split(input);
    EXPECT_EQ(t.WordCount, 49);
    // Once there are too many words, the name swap and the marker scan are skipped: Words[1] keeps
    // "Fragolin", and NameMentioned, SaysToday and NounPos stay unset.
    EXPECT_EQ(s.Answer, "FEHLER 14: zu viele Worte! ");
    EXPECT_EQ(t.Words[1], "Fragolin");
    EXPECT_EQ(t.Words[49], "heute");
    EXPECT_FALSE(t.NameMentioned);
    EXPECT_FALSE(t.SaysToday);
    EXPECT_EQ(t.NounPos, 0);
}

TEST_F(WordSplitTest, CommaAfterTheFortyNinthWordFillsSlotFifty) {
    // "ende," is the 49th word. Its comma still goes into slot 50 beyond WordCount, while "weiter"
    // is dropped with the message.
    const TurnState t = Split(Repeat("wort", 48) + "ende, weiter?");
    EXPECT_EQ(t.WordCount, 49);
    EXPECT_EQ(t.Words[49], "ende");
    EXPECT_EQ(t.Words[50], ",");
    EXPECT_EQ(s.Answer, "FEHLER 14: zu viele Worte! ");
}

TEST_F(WordSplitTest, FortyNineWordsAfterFillersFit) {
    // Dropped fillers take no slot, so 1000 "denn" plus 49 words fit without a message.
    const TurnState t = Split(Repeat("denn", 1000) + Repeat("wort", 48) + "ende?");
    EXPECT_EQ(t.WordCount, 49);
    EXPECT_EQ(s.Answer, "");
}

TEST_F(WordSplitTest, StatementEndsGetTheirMarkOrOne) {
    // A mark standing alone after a blank leaves an empty last slot.
    TurnState t = Split("ich bin da .", '.');
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"ich", "bin", "da", ""}));
    t = Split("ich bin da", 'a');
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"ich", "bin", "da"}));
    // When the line does not end in a mark, a period is added to what is left of InputLine.
    EXPECT_EQ(s.InputLine, "da.");
    t = Split("ich bin da ", '.');  // a line that ends in a blank leaves an empty last slot
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"ich", "bin", "da", ""}));
    // Even an empty line yields one empty slot.
    t = Split("", '.');
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{""}));
}

TEST_F(WordSplitTest, OddBytesAreWordCharacters) {
    // A NUL byte and high bytes are ordinary word characters; the explicit length keeps the NUL
    // inside the std::string.
    const std::string input = std::string("was\0ist", 7) + " \x81\xff?";
    const TurnState t = Split(input);
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{std::string("was\0ist", 7), "\x81\xff"}));
}

TEST_F(WordSplitTest, AMegabyteOfInputIsSplit) {
    // A megabyte of leading blanks is skipped and the word after it is still found.
    TurnState t = Split(std::string(1 << 20, ' ') + "wie?");
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"wie"}));
    // A megabyte of commas forms one word, cut to 24 characters, with the last-word message.
    t = Split(std::string(1 << 20, ',') + "?");
    EXPECT_EQ(t.WordCount, 1);
    EXPECT_EQ(s.Answer, "FEHLER 13: zu langes Wort! ");
    // 2^19 pairs of "a," stop at 49 words with the word-count message.
    t = Split(Repeat("a,", 1 << 19) + "?");
    EXPECT_EQ(t.WordCount, 49);
    EXPECT_EQ(s.Answer, "FEHLER 14: zu viele Worte! ");
}

// Random questions from pieces that the rules react to, run through preparation,
// split, key, lead words, person shift and echo (the sanitizer build watches the
// memory accesses); the slots must stay within their limits.
TEST_F(WordSplitTest, AnyQuestionStaysInsideTheSlots) {
    const std::vector<std::string> kPieces = {
        " ", "  ", "?", ".", "!", ":", ",", ", ", "+", "-", "*", "/", "3", "1.5", "'s", "wie viel",
        "ach ", "und ", "Ihr", "Ihnen", "nicht", "wirklich", "geteilt durch", "vielleicht",
        "Fragolin", "Hans", "ich", "du", "Du", "hältst"_w, "halt", std::string(1, '\0'), "\xff",
        "\xe4", std::string(30, 'x'), "Computer", "e", "st"};
    // A fixed seed, so a failing input shows up again on every run.
    std::mt19937 generator(1234);
    ScriptedRandom chance;
    chance.SetFallback(0, 0.9);
    for (int run = 0; run < 3000; ++run) {
        std::string input;
        // Between 0 and 79 pieces per question, so the empty question is covered as well.
        const int pieces = static_cast<int>(generator() % 80);
        for (int i = 0; i < pieces; ++i) input += kPieces[generator() % kPieces.size()];
        s.InputLine = input + "?";
        s.Answer.clear();
        // The question count changes with each run, so both parities reach the later steps.
        s.QuestionCount = run;
        TurnState t;
        t.LastChar = '?';
        PrepareInput(s, t);
        SplitWords(s, t);
        BuildQuestionKey(s, t);
        SwapPronouns(t);
        CopyLeadWords(t);
        MarkLeadWordEnding(t);
        ShiftPerson(t);
        EchoWords(s, t, chance, 1, t.WordCount);
        ASSERT_GE(t.WordCount, 0) << input;
        ASSERT_LE(t.WordCount, kMaxSplitWords) << input;
        // Every slot up to kSlotCount is checked, including those past WordCount that the steps
        // may have written.
        for (int j = 1; j <= kSlotCount; ++j) ASSERT_LE(t.Words[j].size(), kWordLength) << input;
        ASSERT_LE(t.FirstWord.size(), kWordLength) << input;
        ASSERT_LE(t.FirstWordEnding.size(), 2u) << input;
        ASSERT_LE(t.NounPos, t.WordCount) << input;
    }
}

// Only a to z are capitalised, so "über" keeps its lowercase ü.
TEST(LeadWordsTest, CopyLeadWordsCapitalisesAToZOnly) {
    struct Case {
        std::vector<std::string> slots;
        const char* first;
        const char* second;
    };
    const Case kCases[] = {
        {{"kannst", "du"}, "Kannst", "du"},
        {{"über"_w, "dich"}, "über"_w, "dich"},
        {{"wie"}, "Wie", ""},
        {{}, "", ""},
        {{"", "x"}, "", "x"},
    };
    for (const Case& c : kCases) {
        TurnState t;
        for (const std::string& word : c.slots) t.Words.Set(++t.WordCount, word);
        // A leftover value that CopyLeadWords must overwrite, with an empty string when there is
        // no second slot.
        t.SecondWord = "alt";
        CopyLeadWords(t);
        EXPECT_EQ(t.FirstWord, c.first);
        EXPECT_EQ(t.SecondWord, c.second);
    }
}

// LastChar becomes the word's last character and FirstWordEnding its last two, or the whole word
// when it is shorter; an empty word gives '\0' and "".
TEST(LeadWordsTest, MarkLeadWordEndingTakesTheLastCharacters) {
    struct Case {
        const char* first;
        char lastChar;
        const char* ending;
    };
    constexpr Case kCases[] = {
        {"Kannst", 't', "st"}, {"Wo", 'o', "Wo"}, {"X", 'X', "X"}, {"", '\0', ""}};
    for (const Case& c : kCases) {
        TurnState t;
        t.FirstWord = c.first;
        MarkLeadWordEnding(t);
        EXPECT_EQ(t.LastChar, c.lastChar) << c.first;
        EXPECT_EQ(t.FirstWordEnding, c.ending) << c.first;
    }
}

TEST_F(WordSplitTest, QuestionKeyJoinsTheSlots) {
    struct Case {
        const char* input;
        const char* key;
    };
    // The slots are joined with blanks, a comma sits right after the word before it, and "?" is
    // appended. A comma in slot 1 therefore opens the key with ", ".
    constexpr Case kCases[] = {
        {"bist du nicht müde?"_w, "bist du müde?"_w},
        {"weißt du, wie spät es ist?"_w, "weißt du, wie spät es ist?"_w},
        {"wie geht es Ihnen?", "wie geht es dir?"},
        {"also, was?", ", was?"},
    };
    for (const Case& c : kCases) {
        const TurnState t = Split(c.input);
        BuildQuestionKey(s, t);
        EXPECT_EQ(s.QuestionKey, c.key) << c.input;
    }
    // An empty turn gives just the "?".
    BuildQuestionKey(s, TurnState{});
    EXPECT_EQ(s.QuestionKey, "?");
}

}  // namespace
}  // namespace fragolin::test
