// Date, time and age: the "Wann" answers, the bot's age, "wann" inside and the time.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "support/hand_built_turn.hpp"

namespace fragolin::test {
namespace {

using DateTimeTest = EngineTest;

TEST_F(DateTimeTest, WhenWithoutADateNamedKeepsTheDayOrMonthAlternation) {
    TurnState born = HandBuiltTurn({"wann", "wurdest", "ich", "geboren"});
    born.FirstWord = "Wann";
    born.NameMentioned = true;
    EXPECT_TRUE(engine.AnswerWhen(born));
    EXPECT_EQ(state.Answer,
              "Ich wurde im Jahr 1998 geboren und am 29. Sept. 2020 auf den neuesten Stand gebracht.");
    state.Answer.clear();
    TurnState twoWords = HandBuiltTurn({"wann", "endlich"});
    twoWords.FirstWord = "Wann";
    EXPECT_TRUE(engine.AnswerWhen(twoWords));
    EXPECT_EQ(state.Answer, "Niemals.");
    EXPECT_FALSE(state.WhenByDay);
}

TEST_F(DateTimeTest, WhenRuleNeedsWannAsFirstWord) {
    TurnState t = HandBuiltTurn({"bis", "wann", "bleibst", "du"});
    t.FirstWord = "Bis";
    EXPECT_FALSE(engine.AnswerWhen(t));
    EXPECT_EQ(state.Answer, "");
}

TEST_F(DateTimeTest, AgeComesFromTheCurrentYearWhenTheBotIsAsked) {
    TurnState t = HandBuiltTurn({"Wie", "alt", "bist", "du"});
    EXPECT_FALSE(engine.AnswerAge(t));  // "du" not marked: someone else's age
    t.NameMentioned = true;
    EXPECT_TRUE(engine.AnswerAge(t));
    EXPECT_EQ(state.Answer, "Ich bin 28 Jahre alt.");
    state.Answer.clear();
    clock.Set({2031, 1, 1, 0, 0, 0});
    EXPECT_TRUE(engine.AnswerAge(t));
    EXPECT_EQ(state.Answer, "Ich bin 33 Jahre alt.");
}

TEST_F(DateTimeTest, TimeRuleLooksForSpaetInTheQuestionKey) {
    state.QuestionKey = "wie geht es?";
    EXPECT_FALSE(engine.AnswerTime());
    state.QuestionKey = "ist es zu Spät?";
    EXPECT_FALSE(engine.AnswerTime());
    EXPECT_EQ(state.Answer, "");
}

}  // namespace
}  // namespace fragolin::test
