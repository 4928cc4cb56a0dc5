// Whole questions through the cascade up to the word split and the replies right after it.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using QuestionPathTest = EngineTest;

// Each question holds only words the cascade drops, so none are left for the split and the reply
// is the fixed "Na und?".
TEST_F(QuestionPathTest, NoWordsLeftGetsNaUnd) {
    EXPECT_EQ(Reply("Wirklich?"), "Na und?");
    EXPECT_EQ(Reply("Tatsächlich denn?"_w), "Na und?");
    EXPECT_EQ(Reply("Aber nicht doch?"), "Na und?");
}

// The bot's name Fragolin and the partner's name Anna trade places, and a second question mark is
// added.
TEST_F(QuestionPathTest, NamedQuestionIsEchoedWithTheNamesSwapped) {
    EXPECT_EQ(Reply("Kennst du Fragolin?"), " kennst du Anna??");
    EXPECT_EQ(Reply("Bist du Anna?"), " bist du Fragolin??");
}

TEST_F(QuestionPathTest, NamedQuestionEchoMayPlantTheTypo) {
    // The 0.9 real lets the echo plant a typo; "Computer" turns into "Comptuer", and both forms
    // are kept in the state.
    random.PushReals({0.9});
    // The question is the first one counted, so QuestionCount is odd: transposition.
    EXPECT_EQ(Reply("Kennst du Fragolin und Computer?"), " kennst du Anna und Comptuer??");
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_EQ(state.MisspeltWord, "Comptuer");
    EXPECT_EQ(state.CorrectWord, "Computer");
}

TEST_F(QuestionPathTest, CriterionQuestionGetsTheExplanation) {
    EXPECT_EQ(Reply("Was ist denn dein Kriterium?"),
              "Wenn mein Partner meinen Schreibfehler korrigiert, ist er ein Mensch, wenn er ihn "
              "aber wiederholt, ist er eine Maschine.");
}

TEST_F(QuestionPathTest, FiftyWordsStartTheReplyWithTheWordLimit) {
    std::string question = "Kennst du Fragolin";
    // Three words plus wort3 to wort49 make 50, and "oder" a 51st.
    for (int i = 3; i < 50; ++i) question += " wort" + std::to_string(i);
    const std::string reply = Reply(question + " oder?");
    // rfind from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(reply.rfind("FEHLER 14: zu viele Worte! ", 0), 0u) << reply;
    EXPECT_EQ(reply.find("??"), std::string::npos);  // no name swap beyond the limit
}

TEST_F(QuestionPathTest, QuestionBuildsTheKeyAndDropsThePendingQuestion) {
    state.PendingQuestion = "Was machst du gern?";
    Reply("Bist du nicht müde?"_w);
    EXPECT_EQ(state.PendingQuestion, "");
    // The key drops "nicht" and lowers the first letter; in the next question the comma stays.
    EXPECT_EQ(state.QuestionKey, "bist du müde?"_w);
    Reply("Weißt du, wie spät es ist?"_w);
    EXPECT_EQ(state.QuestionKey, "weißt du, wie spät es ist?"_w);
}

}  // namespace
}  // namespace fragolin::test
