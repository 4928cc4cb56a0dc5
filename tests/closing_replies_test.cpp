// The rows at both ends of the question chain: quantities, "Vielleicht", "Wenn", fallback.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "support/hand_built_turn.hpp"

namespace fragolin::test {
namespace {

using ClosingRepliesTest = EngineTest;

TEST_F(ClosingRepliesTest, QuantityFirstFormNamesTheNumberAndSetsTheUnit) {
    state.QuestionCount = 30;
    state.EuroCount = 20;
    struct Case { std::initializer_list<std::string_view> words; int nounPos; int draw; const char* reply; const char* unit; };
    const Case kCases[] = {
        {{"Wieviel", "Fragen", "habe", "ich", "gestellt"}, 2, 0, "29 Fragen.", "Fragen"},
        {{"Wieviele", "Minuten", "hat", "eine", "Stunde"}, 2, 0, "60 Minuten.", "Minuten"},
        {{"Wieviel", "Sekunden", "hat", "eine", "Minute"}, 2, 0, "60 Sekunden.", "Sekunden"},
        {{"Wieviel", "EURO", "bekomme", "ich"}, 2, 0, "19 EURO.", "EURO"},
        {{"Wieviel", "Geld", "hast", "du"}, 2, 15, "17 €.", "€"},
        {{"Wieviel", "Zeit", "hast", "du"}, 2, 33, "35 Minuten.", "Minuten"},
        {{"Wievielen", "Gästen", "hilfst", "du"}, 2, 100, "81 Gästen.", "Gästen"},  // draws below 80
        {{"Wieviel", "kostet"}, 0, 40, "42 kostet.", "kostet"},
        {{"Wieviel", "so", "viele"}, 0, 11, "13 so.", "so"},
    };
    for (const Case& c : kCases) {
        state.Answer.clear();
        random.SetFallback(c.draw, 0.0);
        TurnState t = HandBuiltTurn(c.words);
        t.NounPos = c.nounPos;
        EXPECT_TRUE(engine.AnswerQuantity(t));
        EXPECT_EQ(state.Answer, c.reply);
        EXPECT_EQ(state.LastUnit, c.unit);
    }
}

TEST_F(ClosingRepliesTest, QuantitySecondFormBorrowsTheLastUnit) {
    random.PushInts({40, 40, 40});
    TurnState car = HandBuiltTurn({"Wieviel", "kostet", "ein", "Auto"});
    car.NounPos = 4;
    car.NounPhrasePos = 3;
    EXPECT_TRUE(engine.AnswerQuantity(car));
    EXPECT_EQ(state.Answer, "ein Auto kostet 42 Pfund.");

    state.Answer.clear();
    TurnState geld = HandBuiltTurn({"Wieviel", "Geld", "hast", "du"});
    EXPECT_TRUE(engine.AnswerQuantity(geld));
    state.Answer.clear();
    TurnState noPhrase = HandBuiltTurn({"Wieviel", "wiegt", "Anna", "heute"});
    noPhrase.NounPos = 3;
    noPhrase.NounPhrasePos = 2;
    EXPECT_TRUE(engine.AnswerQuantity(noPhrase));
    EXPECT_EQ(state.Answer, "42 €.");
    EXPECT_EQ(state.LastUnit, "€");
}

TEST_F(ClosingRepliesTest, QuantityRowNeedsWievielInFront) {
    TurnState t = HandBuiltTurn({"Wie", "viel", "kostet", "das"});
    EXPECT_FALSE(engine.AnswerQuantity(t));
    EXPECT_EQ(state.Answer, "");
}

TEST_F(ClosingRepliesTest, IfRowEncouragesOrHedges) {
    TurnState du = HandBuiltTurn({"Wenn", "du", "gehst"});
    EXPECT_TRUE(engine.AnswerIf(du));
    EXPECT_EQ(state.Answer, "Nur zu!");
    state.Answer.clear();
    random.PushInts({8});
    TurnState other = HandBuiltTurn({"Wenn", "es", "regnet"});
    EXPECT_TRUE(engine.AnswerIf(other));
    EXPECT_EQ(state.Answer, "Ja, natürlich...");
    TurnState notIf = HandBuiltTurn({"Wen", "du"});
    EXPECT_FALSE(engine.AnswerIf(notIf));
}

TEST_F(ClosingRepliesTest, FallbackAfterIchOnlyExclaims) {
    random.PushInts({7});
    TurnState t = HandBuiltTurn({"Ich", "bin", "müde"});
    EXPECT_TRUE(engine.AnswerFallback(t));
    EXPECT_EQ(state.Answer, "Ja freilich!");
}

}  // namespace
}  // namespace fragolin::test
