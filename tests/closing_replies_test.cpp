// The rows at both ends of the question chain: quantities, "Vielleicht", "Wenn", fallback.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using ClosingRepliesTest = EngineTest;

// QuestionCount 30 is reported as 29 and EuroCount 20 as 19. The fixed units per hour and per
// minute give 60. Rows driven by the draw report the draw plus two: 15 gives 17 €, 33 gives 35
// Minuten and 40 gives 42. When nounPos is 0, the second word itself becomes the unit, as kostet
// and so show.
TEST_F(ClosingRepliesTest, QuantityFirstFormNamesTheNumberAndSetsTheUnit) {
    state.QuestionCount = 30;
    state.EuroCount = 20;
    struct Case { std::initializer_list<std::string_view> words; int nounPos; int draw; const char* reply; const char* unit; };
    const Case kCases[] = {
        {{"Wieviel", "Fragen", "habe", "ich", "gestellt"}, 2, 0, "29 Fragen.", "Fragen"},
        {{"Wieviele", "Minuten", "hat", "eine", "Stunde"}, 2, 0, "60 Minuten.", "Minuten"},
        {{"Wieviel", "Sekunden", "hat", "eine", "Minute"}, 2, 0, "60 Sekunden.", "Sekunden"},
        {{"Wieviel", "EURO", "bekomme", "ich"}, 2, 0, "19 EURO.", "EURO"},
        {{"Wieviel", "Geld", "hast", "du"}, 2, 15, "17 €."_w, "€"_w},
        {{"Wieviel", "Zeit", "hast", "du"}, 2, 33, "35 Minuten.", "Minuten"},
        {{"Wievielen", "Gästen"_w, "hilfst", "du"}, 2, 100, "81 Gästen."_w, "Gästen"_w},  // draws below 80
        {{"Wieviel", "kostet"}, 0, 40, "42 kostet.", "kostet"},
        {{"Wieviel", "so", "viele"}, 0, 11, "13 so.", "so"},
    };
    for (const Case& c : kCases) {
        state.Answer.clear();
        // Each case sets its own draw through the fallback of the random stub.
        random.SetFallback(c.draw, 0.0);
        TurnState t = HandBuiltTurn(c.words);
        t.NounPos = c.nounPos;
        EXPECT_TRUE(engine.AnswerQuantity(t));
        EXPECT_EQ(state.Answer, c.reply);
        EXPECT_EQ(state.LastUnit, c.unit);
    }
}

// With a noun phrase at NounPhrasePos, the reply takes the second form: phrase, verb, number,
// unit. Before any unit is set in this test, that unit is Pfund.
TEST_F(ClosingRepliesTest, QuantitySecondFormBorrowsTheLastUnit) {
    random.PushInts({40, 40, 40});
    TurnState car = HandBuiltTurn({"Wieviel", "kostet", "ein", "Auto"});
    car.NounPos = 4;
    car.NounPhrasePos = 3;
    EXPECT_TRUE(engine.AnswerQuantity(car));
    EXPECT_EQ(state.Answer, "ein Auto kostet 42 Pfund.");

    state.Answer.clear();
    TurnState geld = HandBuiltTurn({"Wieviel", "Geld", "hast", "du"});
    // Answering the Geld question sets LastUnit to €, and the next turn, which has no unit word of
    // its own, borrows it.
    EXPECT_TRUE(engine.AnswerQuantity(geld));
    state.Answer.clear();
    TurnState noPhrase = HandBuiltTurn({"Wieviel", "wiegt", "Anna", "heute"});
    noPhrase.NounPos = 3;
    noPhrase.NounPhrasePos = 2;
    EXPECT_TRUE(engine.AnswerQuantity(noPhrase));
    EXPECT_EQ(state.Answer, "42 €."_w);
    EXPECT_EQ(state.LastUnit, "€"_w);
}

TEST_F(ClosingRepliesTest, QuantityRowNeedsWievielInFront) {
    // Wie viel written as two words does not count as the lead word, and the row leaves Answer
    // empty.
    TurnState t = HandBuiltTurn({"Wie", "viel", "kostet", "das"});
    EXPECT_FALSE(engine.AnswerQuantity(t));
    EXPECT_EQ(state.Answer, "");
}

TEST_F(ClosingRepliesTest, IfRowEncouragesOrHedges) {
    // Wenn du gets the fixed encouragement, while another Wenn sentence picks its hedge by the
    // pushed draw 8.
    TurnState du = HandBuiltTurn({"Wenn", "du", "gehst"});
    EXPECT_TRUE(engine.AnswerIf(du));
    EXPECT_EQ(state.Answer, "Nur zu!");
    state.Answer.clear();
    random.PushInts({8});
    TurnState other = HandBuiltTurn({"Wenn", "es", "regnet"});
    EXPECT_TRUE(engine.AnswerIf(other));
    EXPECT_EQ(state.Answer, "Ja, natürlich..."_w);
    // Wen differs from Wenn, so the row declines.
    TurnState notIf = HandBuiltTurn({"Wen", "du"});
    EXPECT_FALSE(engine.AnswerIf(notIf));
}

TEST_F(ClosingRepliesTest, WholeQuantityQuestions) {
    struct Case { const char* input; int questionCount; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Wieviel Fragen habe ich gestellt?", 4, 0, "vier Fragen."},  // counted: 5
        {"Wieviel Fragen habe ich gestellt?", 0, 0, "null Fragen."},
        {"Wieviele Minuten hat eine Stunde?", 0, 0, "60 Minuten."},
        {"Wieviel EURO bekomme ich?", 0, 0, "null EURO."},
        {"Wieviel Zeit hast du?", 0, 33, "35 Minuten."},
        {"Wieviel Geld hast du?", 0, 15, "17 €."_w},
    };
    for (const Case& c : kCases) {
        // Reply counts the incoming question first, and the row reports that count minus one. So
        // QuestionCount 4 becomes 5 and is answered as vier.
        state.QuestionCount = c.questionCount;
        random.SetFallback(c.draw, 0.0);
        state.RecentInputs.clear();  // a repeated question would be remarked on
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
    EXPECT_EQ(state.LastUnit, "€"_w);
}

TEST_F(ClosingRepliesTest, WholeQuantityQuestionsBorrowTheLastUnit) {
    random.SetFallback(40, 0.0);
    EXPECT_EQ(Reply("Wieviel kostet ein Auto?"), "ein Auto kostet 42 Pfund.");
    EXPECT_EQ(Reply("Wieviel Geld hast du?"), "42 €."_w);
    // In the full turn, Wie viel kostet das still ends with the borrowed unit, even though
    // AnswerQuantity alone refuses the two-word lead.
    EXPECT_EQ(Reply("Wie viel kostet das?"), "42 €."_w);
}

TEST_F(ClosingRepliesTest, WholePerhapsQuestion) {
    random.PushInts({2});
    EXPECT_EQ(Reply("Vielleicht regnet es morgen?"), " möglicherweise regnet es morgen :-)"_w);
}

TEST_F(ClosingRepliesTest, WholeIfQuestions) {
    // The lead words are turned towards the bot first: "Wenn ich" reaches the row
    // as "Wenn du", and "Wenn du" no longer reads "Wenn".
    random.PushInts({0, 1});
    EXPECT_EQ(Reply("Wenn ich gehe?"), "Nur zu!");
    EXPECT_EQ(Reply("Wenn es regnet?"), "eventuell...");
    EXPECT_EQ(Reply("Wenn du willst?"), "vielleicht wenn ich will.");
}

TEST_F(ClosingRepliesTest, WholeFallbackQuestions) {
    // Each pushed draw selects the hedge for one fallback reply. The first reply echoes the
    // question turned into a statement.
    random.PushInts({1, 7});
    EXPECT_EQ(Reply("Muss man das?"), "vielleicht muss man das.");
    EXPECT_EQ(Reply("Ich bin müde?"_w), "Ja freilich!");
}

TEST_F(ClosingRepliesTest, FallbackEchoMayPlantATypo) {
    random.PushInts({1});
    // A drawn real of 0.9 lets the echo plant a typo: schwimmen comes back with its adjacent
    // letters i and m swapped. The misspelt form is stored in MisspeltWord, the same field that
    // marks a pending typo in the cascade order tests.
    random.PushReals({0.9});
    EXPECT_EQ(Reply("Muss man im Sommer schwimmen?"), "vielleicht muss man im Sommer schwmimen.");
    EXPECT_EQ(state.MisspeltWord, "schwmimen");
}

}  // namespace
}  // namespace fragolin::test
