// The echo of word slots and the typo planted in it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/fakes.hpp"
#include "turing/typo_bait.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

class TypoBaitTest : public ::testing::Test {
protected:
    void Fill(std::initializer_list<const char*> words) {
        for (const char* word : words) t.Words.Set(++t.WordCount, word);
    }
    // Echoes the range with the given draw and parity; returns the echo.
    std::string Echo(int first, int last, double draw, int questionCount) {
        random = ScriptedRandom{};
        random.PushReals({draw});
        s.QuestionCount = questionCount;
        s.Answer.clear();
        EchoWords(s, t, random, first, last);
        return s.Answer;
    }

    DialogState s;
    TurnState t;
    ScriptedRandom random;
};

TEST_F(TypoBaitTest, EchoPutsOneBlankBeforeEverySlotButTheComma) {
    Fill({"weißt"_w, "du", ",", "wie", "spät"_w});
    EXPECT_EQ(Echo(1, 3, 0.9, 1), " weißt du,"_w);
    EXPECT_EQ(Echo(3, 3, 0.9, 1), ",");
    EXPECT_EQ(Echo(4, 3, 0.9, 1), "");  // first above last: nothing
}

TEST_F(TypoBaitTest, PlantsTheTypoByParityOfTheQuestionCount) {
    struct Case {
        const char* word;
        int questionCount;
        const char* misspelt;  // empty: no typo, bait disarmed
    };
    constexpr Case kCases[] = {
        // Odd: the characters at pos-1 and pos change places ...
        {"Computer", 1, "Comptuer"},
        {"Sommer", 3, "Somemr"},
        {"Hause", 1, "Hasue"},
        // ... unless the character at pos repeats one of the two before it.
        {"Hallo", 1, "Halo"},
        {"Banane", 1, "Banae"},
        {"abcbx", 1, "abcx"},
        // Even: the next key to the right, running on over the row ends.
        {"Computer", 2, "Compuzer"},
        {"Hallo", 0, "Halyo"},
        {"Klappe", 2, "Klapae"},
        {"Wasser", 2, "Wassrr"},
        {"Ammmm", 2, "Amm,m"},
        {"abcdefghijklmnopqrstuvwx", 2, "abcdefghijklmmopqrstuvwx"},
        // Even, and the character at pos is no key with a right neighbour.
        {"Iraqi", 2, ""},
        {"Grüße"_w, 2, ""},
        {"StrASSE", 2, ""},
        {"abcd,f", 2, ""},
        {"123456", 2, ""},
    };
    for (const Case& c : kCases) {
        t = TurnState{};
        Fill({"da", "ist", c.word, "gut"});
        s.MisspeltWord = "alt";
        s.CorrectWord = "";
        const std::string echo = Echo(1, 4, 0.41, c.questionCount);
        const std::string shown = *c.misspelt ? c.misspelt : c.word;
        EXPECT_EQ(echo, std::string(" da ist ") + shown + " gut") << c.word;
        EXPECT_EQ(s.MisspeltWord, c.misspelt) << c.word;
        EXPECT_EQ(s.CorrectWord, c.word) << c.word;
        EXPECT_EQ(t.Words[3], shown) << c.word;
    }
}

TEST_F(TypoBaitTest, DrawAtMostPointFourPlantsNothingButDisarms) {
    Fill({"da", "ist", "Computer", "gut"});
    s.MisspeltWord = "alt";
    EXPECT_EQ(Echo(1, 4, 0.4, 1), " da ist Computer gut");
    EXPECT_EQ(s.MisspeltWord, "");
    EXPECT_EQ(random.Draws(), 1);
}

TEST_F(TypoBaitTest, WithoutCandidateDisarmsAndDrawsNothing) {
    Fill({"wer", "ist", "denn", "das", "hier"});
    s.MisspeltWord = "alt";
    EXPECT_EQ(Echo(1, 5, 0.9, 1), " wer ist denn das hier");
    EXPECT_EQ(s.MisspeltWord, "");
    EXPECT_EQ(random.Draws(), 0);
}

TEST_F(TypoBaitTest, ThreeSlotsNeverTouchTheBait) {
    Fill({"da", "ist", "Computer", "gut"});
    s.MisspeltWord = "alt";
    EXPECT_EQ(Echo(2, 4, 0.9, 1), " ist Computer gut");
    EXPECT_EQ(s.MisspeltWord, "alt");
    EXPECT_EQ(random.Draws(), 0);
}

TEST_F(TypoBaitTest, OfEqualLongestWordsTheLowerSlotIsMisspelt) {
    Fill({"Katze", "und", "Hunde", "Mäuse"_w, "schlafen"});
    EXPECT_EQ(Echo(1, 4, 0.9, 1), " Kazte und Hunde Mäuse"_w);
    EXPECT_EQ(s.CorrectWord, "Katze");
    // Only the range counts: the longer word in slot 5 lies outside it.
    EXPECT_EQ(t.Words[5], "schlafen");
}

TEST_F(TypoBaitTest, RangesOutsideTheSlotsStayInside) {
    Fill({"eins", "zwei"});
    EXPECT_EQ(Echo(49, 50, 0.9, 1), "  ");
    EXPECT_EQ(Echo(-5, 2, 0.9, 1), " eins zwei");
    EXPECT_EQ(Echo(40, 1000000, 0.9, 1), std::string(11, ' '));
}

}  // namespace
}  // namespace fragolin::test
