// The entry steps and the keyword rules at the head of the cascade.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace fragolin::test {
namespace {

using CascadeFrameTest = EngineTest;

// Input of blanks only counts as empty input.
TEST_F(CascadeFrameTest, EmptyOrBlankInputAsksForInterest) {
    EXPECT_EQ(Reply(""), "Du hast wohl keine Lust mehr?!");
    EXPECT_EQ(Reply("    "), "Du hast wohl keine Lust mehr?!");
}

TEST_F(CascadeFrameTest, OneCharacterGetsABlankInFront) {
    // The word split consumes InputLine later in the turn, so the entry step is run alone.
    TurnState t;
    state.InputLine = "?";
    // EnterInput returns false here, yet it has already padded the line to two characters and set
    // InputLength to match.
    EXPECT_FALSE(engine.EnterInput(t));
    EXPECT_EQ(state.InputLine, " ?");
    EXPECT_EQ(t.InputLength, 2);
}

// Positions count from one. In 1234567890essen the word starts at 11 and counts, and in
// 123456789essen it starts at 10 and does not. The word may sit inside another word, as in
// Interessen. Only its first occurrence is checked, so Ich mag essen, with essen at 9, fails even
// though a later essen follows.
TEST_F(CascadeFrameTest, EatingRuleNeedsEssenAfterPositionTen) {
    struct Case { const char* input; bool eats; };
    constexpr Case kCases[] = {
        {"Was kann man gut essen?", true},
        {"Hast du Interessen?", true},
        {"essen?", false},
        {"12345essen?", false},      // position 6
        {"123456789essen", false},   // position 10
        {"1234567890essen", true},   // position 11
        {"Ich mag essen. Und du essen?", false},  // only the first occurrence counts
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Reply(c.input) == "Ich esse am liebsten Pixelsalat.", c.eats) << c.input;
    }
}

TEST_F(CascadeFrameTest, MailAddressRuleGivesTheContactAddress) {
    // The reply quotes the configured contact address exactly, after a fixed label.
    settings.AuthorContactAddress = "autor@example.org";
    const std::string expected = "E-Mailadresse von Konrad Pfeiffer: autor@example.org";
    EXPECT_EQ(Reply("Wie lautet deine Mailadresse?"), expected);
    EXPECT_EQ(Reply("Ich brauche deine E-Mailadresse."), expected);
}

// Reply also exposes the name of the rule that produced it, which lets this test tell apart rules
// with similar replies.
TEST_F(CascadeFrameTest, TraceNamesTheRuleThatAnswered) {
    struct Case { const char* input; const char* rule; };
    const Case kCases[] = {
        {"", "Leere Eingabe"},
        {"Was kann man gut essen?", "Essen"},
        {"Ich bin heute froh.", "Aussage/Ich-Satz"},
        {"Tschüss."_w, "Aussage/Abschied"},
        {"Wirklich?", "Keine Wörter"_w},
        {"Was ist 3 mal 4?", "Rechnung"},
        {"Wer ist Goethe?", "Wer-Frage"},
        {"Woher kommt der Wind?", "Fragenkette/Was-Wohin-Woher"},
        {"Kannst du rechnen?", "Fragenkette/Ja-Nein-Frage"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Reply(c.input).rule, c.rule) << c.input;
    }
}

}  // namespace
}  // namespace fragolin::test
