// How, where and which questions of the question chain.
#include <gtest/gtest.h>

#include "support/turn_slots.hpp"
#include "support/question_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using HowWhereWhichTest = QuestionTest;

// In "Wie war das?" the reply repeats the question's words after the phrase, without the question
// mark.
TEST_F(HowWhereWhichTest, HowWithTwoOrThreeWords) {
    ExpectReplies({
        {"Wie schnell?", kEven, 1, "ziemlich schnell!"},
        {"Wie heißt er?"_w, kOdd, 3, "Ich überlege noch, wie er heißt."_w},
        {"Wie war das?", kEven, 2, "Noch keine Ahnung, wie war das"},
    });
}

// "mein" and "dein" swap in the echo, and a word after the noun, such as "heute", stays at the
// end.
TEST_F(HowWhereWhichTest, HowAboutMyOrYourThing) {
    ExpectReplies({
        {"Wie ist mein Name?", kEven, 0, " dein Name ist Anna"},
        {"Wie ist dein Name?", kOdd, 0, "Also mein Name ist Fragolin"},
        {"Wie ist dein Name heute?", kOdd, 0, "Also mein Name ist Fragolin heute"},
    });
}

// The subject moves before the verb, and "bin ich" becomes "du bist"; a subject of several words
// such as "Tom und Eva" moves whole.
TEST_F(HowWhereWhichTest, HowPutsTheSubjectBeforeTheVerb) {
    ExpectReplies({
        {"Wie groß ist der Baum?"_w, kEven, 0, "der Baum ist sehr groß!"_w},
        {"Wie alt bin ich?", kOdd, 1, "du bist ziemlich alt!"},
        {"Wie groß ist der Hund Bello?"_w, kEven, 0, "der Hund Bello ist sehr groß!"_w},
        {"Wie alt sind Tom und Eva?", kEven, 0, "Tom und Eva sind sehr alt!"},
        {"Wie schnell fährt das Auto heute?"_w, kOdd, 5, "das Auto fährt nicht schnell heute!"_w},
    });
}

// When "du" follows the verb, the reply turns to the first person with "ich ... finde" and puts
// the object before the verb.
TEST_F(HowWhereWhichTest, HowWithoutASubjectFirst) {
    ExpectReplies({
        {"Wie findest du das?", kEven, 1, "vielleicht so, wie ich eben das finde!"},
        // Echoed only up to the word before the comma.
        {"Wie findest du das Haus, Tom?", kEven, 1, "vielleicht so, wie ich eben das Haus finde!"},
        {"Wie schön das Leben ist?"_w, kOdd, 0, "gut schön das Leben ist!"_w},
        {"Wie war die Party gestern?", kEven, 0, "Es ist ungewiss, wie die Party gestern war."},
        {"Wie war die Party gestern, Tom?", kEven, 0, "Es ist ungewiss, wie die Party gestern war."},
    });
}

// A "Wo" question without a verb and a question starting with "Was für" get fixed replies.
TEST_F(HowWhereWhichTest, WhereAndWhatKind) {
    ExpectReplies({
        {"Wo liegt Paris?", kEven, 1, "Ich weiß noch nicht, wo Paris liegt."_w},
        {"Wo Berlin?", kEven, 0, "Im Nirwana."},
        {"Wo wohnst du?", kOdd, 0, "Im Computer."},
        {"Was für ein Tag ist heute?"_w, kEven, 0,
         "Fragen, die mit \"Was für\" beginnen, zeugen von niedrigem Niveau."_w},
    });
}

// The case of the which-word picks the article of the superlative: Welcher gives "Der größte",
// Welches "Das beste", Welchem "Dem stärksten" and Welchen "Den wahren".
TEST_F(HowWhereWhichTest, WhichBecomesASuperlative) {
    ExpectReplies({
        {"Welche Farbe hat der Himmel?", kEven, 0, "Grün."_w},
        {"Welcher Berg ist am höchsten?"_w, kEven, 0, "Der größte Berg ist am höchsten."_w},
        {"Welches Auto hast du?", kOdd, 0, "Das beste Auto."},
        {"Welchem Mann glaubst du?", kOdd, 0, "Dem stärksten Mann."_w},
        {"Welchen Film magst du?", kOdd, 0, "Den wahren Film."},
        {"Welche alten Bücher gibt es?"_w, kEven, 0, "Wirkliche  Bücher gibt es."_w},
        {"Welche Bücher liest du?"_w, kEven, 0, "Wirkliche Bücher."_w},
        {"Welcher?", kEven, 0, "Der größte Niemand."_w},
    });
}

TEST_F(HowWhereWhichTest, WhichDayTellsTheDateOncePerDialog) {
    EXPECT_EQ(Reply("Welcher Tag ist heute?"), "Heute ist Freitag, der 18. Dezember 2026.");
    EXPECT_FALSE(state.TodayTold);
    EXPECT_EQ(Reply("Welches Datum ist morgen?"), "Morgen ist Samstag, der 19. Dezember 2026.");
    EXPECT_FALSE(state.TomorrowTold);
    // Told once: the same questions now get superlatives ("denn" is dropped, and
    // keeps the inputs from counting as repetitions).
    EXPECT_EQ(Reply("Welcher Tag ist denn heute?"), "Der größte Tag ist heute."_w);
    EXPECT_EQ(Reply("Welches Datum ist denn morgen?"), "Das beste Datum ist morgen.");
}

TEST_F(HowWhereWhichTest, TomorrowCrossesTheYear) {
    // Set takes year, month, day, hour, minute and second. On 31 December tomorrow falls in the
    // next year; 28 February 2028 is followed by 29 February because 2028 is a leap year.
    clock.Set({2026, 12, 31, 23, 59, 0});
    EXPECT_EQ(Ask("Welcher Tag ist morgen?", kEven), "Morgen ist Freitag, der 1. Januar 2027.");
    clock.Set({2028, 2, 28, 8, 0, 0});
    EXPECT_EQ(Ask("Welcher Tag ist morgen?", kEven), "Morgen ist Dienstag, der 29. Februar 2028.");
}

// When the which-word comes second, after a preposition or a verb, the reply begins with a blank
// and keeps the rest of the question.
TEST_F(HowWhereWhichTest, WhichInSlotTwo) {
    ExpectReplies({
        {"In welcher Stadt wohnst du?", kEven, 0, " in der besten Stadt."},
        {"In welchem Haus wohnt er?", kEven, 0, " in dem besten Haus wohnt er."},
        {"Sind welche da?", kOdd, 0, " sind irgendwelche da."},
        {"Ist welches Auto schneller?", kOdd, 0, " ist ein schönes Auto schneller."_w},
    });
}

// The run of capitalised words after the subject reads slot 51 as an empty word.
TEST_F(HowWhereWhichTest, FullSlotsAreReadWithoutFault) {
    TurnState how = HandBuiltTurn({"Wie", "groß"_w, "ist", "der"});
    while (how.WordCount < 50) how.Words.Set(++how.WordCount, "X");
    how.NounPos = 5;
    // The reply must still come out, with the subject run starting at NounPos and the "ist sehr
    // groß!" ending.
    ASSERT_TRUE(engine.AnswerHow(how));
    EXPECT_TRUE(state.Answer.starts_with("der X X ")) << state.Answer;
    EXPECT_TRUE(state.Answer.ends_with(" X ist sehr groß!"_w)) << state.Answer;
}

}  // namespace
}  // namespace fragolin::test
