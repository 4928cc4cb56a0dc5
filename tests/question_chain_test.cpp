// The order of the question chain: which row answers when several could.
#include <gtest/gtest.h>

#include "support/turn_slots.hpp"
#include "support/question_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using QuestionChainTest = QuestionTest;

TEST_F(QuestionChainTest, EarlierRowsWin) {
    ExpectReplies({
        // Quantity (row 1) before "ich" in slot 3 (row 3).
        {"Wieviel Fragen stelle ich?", kOdd, 0, "null Fragen."},
        // "ich" in slot 3 (row 3) before "Wo" (row 5) and the partner rows.
        {"Wo bin ich?", kEven, 0, "Woher soll ich wissen, wo du bist?"},
        // "Wie" (row 4) before the bot as the subject (row 12).
        {"Wie findest du das?", kEven, 1, "vielleicht so, wie ich eben das finde!"},
        // "welche" in slot 2 (row 8) before the yes-no question (row 20).
        {"Sind welche da?", kOdd, 0, " sind irgendwelche da."},
        // "Warum" (row 10) before the bot as the subject (row 12).
        {"Warum lachst du?", kOdd, 0, "Weil ich dein Juror im Turing-Test bin."},
        // The bot as the subject (row 12) before "Wohin" (row 14) and the yes-no row.
        {"Wohin gehst du?", kEven, 0, "Ins Computerparadies."},
        {"Ist Tom größer als du?"_w, kOdd, 0, "Warum fragst du mich?"},
        // "Woher" (row 14), not "Wo" with a preposition (row 16).
        {"Woher kommt der Wind?", kEven, 0, "Es ist ungewiss, woher der Wind kommt."},
    });
}

TEST_F(QuestionChainTest, EveryQuestionGetsAReply) {
    // The gate fails: the fallback answers.
    ExpectReplies({
        {"Muss man das?", kEven, 0, "eventuell muss man das."},
        {"Will er?", kOdd, 1, "vielleicht will er."},
        {"War er da?", kEven, 2, "möglicherweise war er da."_w},
    });
}

TEST_F(QuestionChainTest, TheLastRowAlwaysReplies) {
    TurnState t = HandBuiltTurn({"xyz", "abc"});
    engine.AnswerQuestionChain(t);
    EXPECT_FALSE(state.Answer.empty());
}

}  // namespace
}  // namespace fragolin::test
