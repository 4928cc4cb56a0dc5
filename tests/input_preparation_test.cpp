// Cleaning a question before the word split, and the criterion reply.
#include <gtest/gtest.h>

#include <string>

#include "analysis/input_preparation.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

struct Prepared {
    std::string line;
    int length;
    int counted;  // how much QuestionCount rose
};

Prepared Prepare(const std::string& input) {
    DialogState s;
    TurnState t;
    s.InputLine = input;
    PrepareInput(s, t);
    return {s.InputLine, t.InputLength, s.QuestionCount};
}

TEST(InputPreparationTest, CleansTheQuestionStepByStep) {
    struct Case {
        const char* input;
        const char* prepared;
    };
    constexpr Case kCases[] = {
        // Whole questions.
        {"Wie geht es dir ? ?", "wie geht es dir?"},
        {"Gut. Wie geht es dir?", "wie geht es dir?"},
        {"Ich bin 3. Wie alt bist du?", "ich bin 3. Wie alt bist du?"},
        {"Na, wie alt bist du?", "wie alt bist du?"},
        {"Sag mal, wie alt bist du?", "sag mal, wie alt bist du?"},
        {"Ach und was machst du?", "was machst du?"},
        {"Ach Was?", "Was?"},  // the first letter is lowered only once
        {"Was ist 3+4?", "was ist 3 + 4?"},
        {"Wie viel kostet das?", "wieviel kostet das?"},
        {"Über wen?"_w, "über wen?"_w},
        {"ßo?"_w, "ßo?"_w},
        // Question marks and blanks before the final "?".
        {"wie geht es dir ? ?", "wie geht es dir?"},
        {"??", "?"},
        {"???", "??"},
        {"a??", "a?"},
        {" ?", "?"},
        // A leading sentence goes when its last word has three characters and is no number.
        {"gut. wie geht es dir?", "wie geht es dir?"},
        {"gut! was nun?", "was nun?"},
        {"naja: was nun?", "was nun?"},
        {"ich bin 3. wie alt bist du?", "ich bin 3. wie alt bist du?"},
        {"es ist 1.5 Meter hoch. und nun?", "nun?"},
        {"ja. was nun?", "ja. was nun?"},         // mark at position 3
        {"z. B. was nun?", "z. B. was nun?"},     // blank two before the mark
        {"ein Hz. was nun?", "ein Hz. was nun?"},  // blank three before the mark
        {"gut.was nun?", "gut.was nun?"},         // no blank after the mark
        {"ja. gut. so?", "so?"},                 // only the right-most mark counts
        {"gut. ja. so?", "gut. ja. so?"},
        {"gut. ??", "gut.?"},
        {"was?? soll das ?", "soll das?"},
        // Leading blanks, fillers and a short phrase before a comma.
        {"   wie?", "wie?"},
        {"ach und was machst du?", "was machst du?"},
        {"und aber was?", "was?"},
        {"aber und was?", "und was?"},
        {"ach ach was?", "ach was?"},
        {"na, wie alt bist du?", "wie alt bist du?"},
        {"sag mal, wie alt bist du?", "sag mal, wie alt bist du?"},
        {"sagmal, wie alt bist du?", "wie alt bist du?"},
        // Blanks around operators.
        {"was ist 3+4?", "was ist 3 + 4?"},
        {"was ist 7-2?", "was ist 7 - 2?"},
        {"was ist .5-.5?", "was ist .5 - .5?"},
        {"ist x-ray ein Wort?", "ist x-ray ein Wort?"},
        {"was ist 3 * 4?", "was ist 3 * 4?"},
        {"was ist 2*3/4+5?", "was ist 2 * 3 / 4 + 5?"},
        {"was ist 1-2-3?", "was ist 1 - 2 - 3?"},
        {"+ist 1+?", "+ist 1 + ?"},
        {"was ist 1++2?", "was ist 1 + + 2?"},
        {"*?", "*?"},
        // "'s" and "wie viel", first occurrence only.
        {"geht's?", "geht es?"},
        {"klappt's oder geht's?", "klappt es oder geht's?"},
        {"wie viel kostet wie viel?", "wieviel kostet wie viel?"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Prepare(c.input).line, c.prepared) << c.input;
    }
}

TEST(InputPreparationTest, CountsQuestionsLongerThanNineCharactersBeforeTheLastSteps) {
    struct Case {
        const char* input;
        int length;
        int counted;
    };
    constexpr Case kCases[] = {
        {"wie alt?", 8, 0},
        {"klappt's?", 9, 0},          // becomes "klappt es?" only afterwards
        {"wie viel??", 9, 0},         // the extra "?" is gone first
        {"was ist 3+4?", 14, 1},      // counted with its blanks
        {"abcdefghi?", 10, 1},
        {"wie viel ist", 12, 1},
    };
    for (const Case& c : kCases) {
        const Prepared p = Prepare(c.input);
        EXPECT_EQ(p.length, c.length) << c.input;
        EXPECT_EQ(p.counted, c.counted) << c.input;
    }
}

TEST(InputPreparationTest, StaysLinearAndInsideTheTextForAnyInput) {
    const std::string megabyte(1 << 20, '+');
    const Prepared operators = Prepare(megabyte + "?");
    EXPECT_EQ(operators.line.size(), 2 * (1u << 20) + 1);
    EXPECT_EQ(operators.line.substr(0, 6), "+ + + ");
    EXPECT_EQ(operators.line.substr(operators.line.size() - 4), " + ?");

    EXPECT_EQ(Prepare(std::string(1 << 20, '?')).line, "??");
    EXPECT_EQ(Prepare(std::string(1 << 20, ' ') + "?").line, "?");
    EXPECT_EQ(Prepare(std::string(1 << 20, ',') + "?").line.size(), (1u << 20) + 1);
    const std::string nul("a\0b. wer\0?", 10);
    EXPECT_EQ(Prepare(nul).line, std::string("wer\0?", 5));
    EXPECT_EQ(Prepare("?").line, "?");
    EXPECT_EQ(Prepare("").line, "");
}

TEST(InputPreparationTest, CriterionQuestionGetsTheExplanation) {
    constexpr const char* kExplanation =
        "Wenn mein Partner meinen Schreibfehler korrigiert, ist er ein Mensch, wenn er ihn aber "
        "wiederholt, ist er eine Maschine.";
    for (const char* input : {"was ist dein Kriterium?", "welche Kriterien?", "Kriteri?"}) {
        DialogState s;
        s.InputLine = input;
        EXPECT_TRUE(AnswerCriterion(s)) << input;
        EXPECT_EQ(s.Answer, kExplanation) << input;
    }
    DialogState s;
    s.InputLine = "was ist dein kriterium?";
    EXPECT_FALSE(AnswerCriterion(s));
    EXPECT_EQ(s.Answer, "");
}

}  // namespace
}  // namespace fragolin::test
