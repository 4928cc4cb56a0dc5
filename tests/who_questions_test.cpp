// Who-questions and lookups: weather, "Wem"/"Wen", the "Sie" reproach and "Wer".
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "support/hand_built_turn.hpp"

namespace fragolin::test {
namespace {

using WhoQuestionsTest = EngineTest;

TEST_F(WhoQuestionsTest, WeatherReplyLeavesTheRequestForTheTurnCycle) {
    EXPECT_FALSE(engine.AnswerWeather());
    state.WeatherRequest = true;
    EXPECT_TRUE(engine.AnswerWeather());
    EXPECT_EQ(state.Answer, "Ich zeige dir den Wetterbericht im Internet.");
    EXPECT_TRUE(state.WeatherRequest);
}

TEST_F(WhoQuestionsTest, FormalAddressIsReproached) {
    TurnState t = HandBuiltTurn({"kennen", "Sie", "mich"});
    EXPECT_FALSE(engine.AnswerFormalAddress(t));
    t.FormalAddress = true;
    EXPECT_TRUE(engine.AnswerFormalAddress(t));
    EXPECT_EQ(state.Answer, "Du brauchst mich nicht mit Sie anzureden!");
}

TEST_F(WhoQuestionsTest, WhomQuestionsNotAboutTheBotNameThePreviousNoun) {
    struct Case { std::initializer_list<std::string_view> words; const char* reply; };
    const Case kCases[] = {
        {{"Wem", "gehört"}, "Niemand."},
        {{"Wem", "gehört", "das"}, "das gehört Fragolin."},
        {{"Wen", "sieht", "der", "Mann"}, "Fragolin!"},
    };
    for (const Case& c : kCases) {
        state.Answer.clear();
        TurnState t = HandBuiltTurn(c.words);
        EXPECT_TRUE(engine.AnswerWhomList(t));
        EXPECT_EQ(state.Answer, c.reply);
    }
    TurnState other = HandBuiltTurn({"Wer", "gehört", "das"});
    EXPECT_FALSE(engine.AnswerWhomList(other));
}

TEST_F(WhoQuestionsTest, PartnerListWithoutTranscriptsSaysSo) {
    TurnState t = HandBuiltTurn({"Wem", "vertraue", "ich"});
    t.NameMentioned = true;
    EXPECT_TRUE(engine.AnswerWhomList(t));
    EXPECT_EQ(state.Answer, "Bisher habe ich mit niemandem geplaudert.");
}

TEST_F(WhoQuestionsTest, WhoAboutThePartnerOrTheBot) {
    TurnState partner = HandBuiltTurn({"Wer", "bist", "du"});
    partner.SaysIch = true;
    partner.NameMentioned = true;  // the partner wins
    EXPECT_TRUE(engine.AnswerWho(partner));
    EXPECT_EQ(state.Answer, "Anna!");
    EXPECT_EQ(state.IntroCount, 1);

    state.Answer.clear();
    TurnState bot = HandBuiltTurn({"Wer", "bin", "ich"});
    bot.NameMentioned = true;
    state.SelfIntroduction = "Ich bin ein Plaudertier.";
    EXPECT_TRUE(engine.AnswerWho(bot));
    EXPECT_EQ(state.Answer, "Ich bin ein Plaudertier.");
    EXPECT_EQ(state.IntroCount, 2);
}

TEST_F(WhoQuestionsTest, LookupTakesTheWordsFromTheNounOn) {
    TurnState t = HandBuiltTurn({"Wer", "war", "der", "Mann", "im", "Mond"});
    t.NounPos = 4;
    t.SentenceUnshifted = true;
    EXPECT_TRUE(engine.AnswerWho(t));
    EXPECT_EQ(state.Answer, "Schaue bitte, ob WIKIPEDIA Mann im Mond kennt.");
    EXPECT_EQ(state.QuestionKey, "Mann im Mond");
    EXPECT_TRUE(state.WikipediaRequest);
}

}  // namespace
}  // namespace fragolin::test
