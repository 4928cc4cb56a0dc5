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
        // "Wieviel" before "ich" as the third word.
        {"Wieviel Fragen stelle ich?", kOdd, 0, "null Fragen."},
        // "ich" as the third word before "Wo" and the questions about the partner.
        {"Wo bin ich?", kEven, 0, "Woher soll ich wissen, wo du bist?"},
        // "Wie" before the bot as the subject.
        {"Wie findest du das?", kEven, 1, "vielleicht so, wie ich eben das finde!"},
        // "welche" as the second word before the yes-no question.
        {"Sind welche da?", kOdd, 0, " sind irgendwelche da."},
        // "Warum" before the bot as the subject.
        {"Warum lachst du?", kOdd, 0, "Weil ich dein Juror im Turing-Test bin."},
        // The bot as the subject before "Wohin" and the yes-no question.
        {"Wohin gehst du?", kEven, 0, "Ins Computerparadies."},
        {"Ist Tom größer als du?"_w, kOdd, 0, "Warum fragst du mich?"},
        // "Woher", not "Wo" with a preposition.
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
