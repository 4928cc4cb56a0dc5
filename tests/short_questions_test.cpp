// Short questions: the capital-letter question back, one-word questions, "Ende"/"Schluss".
#include <gtest/gtest.h>

#include "text/text.hpp"
#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"

namespace fragolin::test {
namespace {

using ShortQuestionsTest = EngineTest;

// Each case calls AnswerOneWord directly on a hand-built one-word turn. The expected replies show
// that the word, the Negated flag and whether QuestionCount is odd pick the reply. For "Echt" at
// an even count, the draw chooses between "Denk an Fragolin" (draw 0) and "Bestimmt wegen
// Fragolin" (draw 4).
TEST_F(ShortQuestionsTest, OneWordRepliesByFirstWordNegationAndParity) {
    struct Case { const char* word; bool negated; int questionCount; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Weswegen", false, 2, 0, "Wegen Fragolin!"},
        {"Wann", true, 2, 0, "Heute."},
        {"Warum", true, 2, 0, "Weil es keinen Sinn ergibt."},
        {"Warum", false, 2, 0, "Weil es Sinn macht."},
        {"Wieso", false, 2, 0, "Sag selbst: Wieso denn?"},
        {"Weshalb", true, 1, 0, "Sag selbst: Weshalb denn?"},
        {"Echt", false, 1, 0, "Bitte frage mich in einem ganzen Satz!"},
        {"Echt", false, 2, 0, "Denk an Fragolin, Anna!"},
        {"Echt", false, 0, 4, "Bestimmt wegen Fragolin, Anna!"},
        {"echt", false, 2, 8, "Bestimmt wegen Fragolin, Anna!"},  // the draw is below 5
    };
    for (const Case& c : kCases) {
        // Answer is cleared so that a reply left over from the previous case cannot pass the
        // comparison.
        state.Answer.clear();
        state.QuestionCount = c.questionCount;
        // The fallback fixes the integer that every unscripted draw returns, here the case's draw;
        // the real part is held at zero.
        random.SetFallback(c.draw, 0.0);
        TurnState t = HandBuiltTurn({c.word});
        // HandBuiltTurn takes only words, so negation has to be set on the turn by hand rather
        // than parsed from a "nicht".
        t.Negated = c.negated;
        EXPECT_TRUE(engine.AnswerOneWord(t)) << c.word;
        EXPECT_EQ(state.Answer, c.reply) << c.word << " " << c.questionCount;
    }
}

// With two words, AnswerOneWord returns false and leaves Answer untouched, so "Wann endlich" gets
// no "Heute.".
TEST_F(ShortQuestionsTest, OneWordRuleNeedsExactlyOneWord) {
    const TurnState t = HandBuiltTurn({"Wann", "endlich"});
    EXPECT_FALSE(engine.AnswerOneWord(t));
    EXPECT_EQ(state.Answer, "");
}

// The lowercase word after the article is the one quoted back in the question.
TEST_F(ShortQuestionsTest, WholeQuestionsAskedBackAboutACapitalLetter) {
    EXPECT_EQ(Reply("Was ist ein hund?"), "Wird \"hund\" groß geschrieben?"_w);
    EXPECT_EQ(Reply("Kennst du diese katze?"), "Wird \"katze\" groß geschrieben?"_w);
    const char* kNotAsked[] = {
        "Was ist ein Hund?",       // a capitalised word
        "Was ist das 2 hund?",     // a number counts as a noun
        "Was bedeutet das hier?",  // "das" is left out
        "Ist die?",                // two words only
    };
    for (const char* input : kNotAsked) {
        // Only the "Wird \"" prefix is ruled out; any other rule may answer these inputs.
        EXPECT_FALSE(StartsWith(Reply(input).text, "Wird \"")) << input;
    }
}

TEST_F(ShortQuestionsTest, WholeOneWordQuestions) {
    struct Case { const char* input; const char* reply; };
    constexpr Case kCases[] = {
        {"Weswegen?", "Wegen Fragolin!"},
        {"Wann denn?", "Heute."},
        {"Warum nicht?", "Weil es keinen Sinn ergibt."},
        {"Warum?", "Weil es Sinn macht."},
        {"Wieso?", "Sag selbst: Wieso denn?"},
        {"Weshalb?", "Sag selbst: Weshalb denn?"},
        {"Wer?", "Sag selbst: Wer denn?"},
        {"Wo?", "Sag selbst: Wo denn?"},
        {"Was?", "Sag selbst: Was denn?"},
        {"Wem?", "Sag selbst: Wem denn?"},
    };
    // Through the full Reply path, a second word like "denn" still lets the one-word rule answer,
    // and "nicht" in "Warum nicht?" selects the negated Warum reply.
    for (const Case& c : kCases) EXPECT_EQ(Reply(c.input), c.reply) << c.input;
}

TEST_F(ShortQuestionsTest, WholeOneWordQuestionWithoutQuestionWordGoesByParity) {
    // The integers 0 and 1 are queued for the next two integer draws, one for each of the two
    // replies that follow.
    random.PushInts({0, 1});
    EXPECT_EQ(Reply("Echt?"), "Denk an Fragolin, Anna!");  // short: not counted, 0 is even
    EXPECT_EQ(Reply("Tee oder?"), "Es geht um Fragolin, Anna!");  // the final "oder" goes
    // An odd count turns the same "Echt?" into the request for a whole sentence.
    state.QuestionCount = 1;
    EXPECT_EQ(Reply("Echt?"), "Bitte frage mich in einem ganzen Satz!");
}

TEST_F(ShortQuestionsTest, LoneWelcheIsNoOneWordQuestion) {
    // The test only excludes the "Sag selbst" form; which reply "Welche?" gets is left open.
    EXPECT_NE(Reply("Welche?"), "Sag selbst: Welche denn?");
}

TEST_F(ShortQuestionsTest, WholeEndWordQuestions) {
    EXPECT_EQ(Reply("Ist jetzt Schluss?"),
              "Es ist erst Schluss, wenn du Auf Wiedersehen geschrieben hast.");
    EXPECT_EQ(Reply("Ist das das Ende?"),
              "Es ist erst Ende, wenn du Auf Wiedersehen geschrieben hast.");
    // "aus" is not treated like "Ende" or "Schluss", while those two words are echoed in their
    // replies.
    EXPECT_NE(Reply("Ist es jetzt aus?"),
              "Es ist erst Ende, wenn du Auf Wiedersehen geschrieben hast.");
}

}  // namespace
}  // namespace fragolin::test
