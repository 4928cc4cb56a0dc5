// Date, time and age: the "Wann" answers, the bot's age, "wann" inside and the time.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using DateTimeTest = EngineTest;

// The age is the clock's year minus 1998, the birth year named in the Wann replies: the fixture's
// year gives 28, and 2031 gives 2031 - 1998 = 33.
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

// Neither key here makes the rule answer, not even one with a capital Spät, and a refused key
// leaves Answer empty.
TEST_F(DateTimeTest, TimeRuleLooksForSpaetInTheQuestionKey) {
    state.QuestionKey = "wie geht es?";
    EXPECT_FALSE(engine.AnswerTime());
    state.QuestionKey = "ist es zu Spät?"_w;
    EXPECT_FALSE(engine.AnswerTime());
    EXPECT_EQ(state.Answer, "");
}

// Each "Wann" question below is long enough to be counted: QuestionCount 2 becomes 3.
TEST_F(DateTimeTest, WholeWhenQuestionsAlternateMonthAndWeekdayThreeDaysAhead) {
    struct Case { const char* input; const char* reply; };
    // Dated replies switch between the month and the weekday of the day three ahead, while the
    // birth question and 'Wann endlich?' get fixed replies. An echo keeps the words as asked,
    // except that 'du' with its verb turns into the first person, so 'gehst du' becomes 'gehe
    // ich'.
    constexpr Case kCases[] = {
        {"Wann wurdest du geboren?",
         "Ich wurde im Jahr 1998 geboren und am 29. Sept. 2020 auf den neuesten Stand gebracht."},
        {"Wann kommt der Zug?", "Im Dezember kommt der Zug."},
        {"Wann kommt der Zug?", "Am Montag kommt der Zug."},
        {"Wann wird es regnen?", "Im Dezember wird es regnen, wenn nichts dazwischen kommt."},
        {"Wann endlich?", "Niemals."},
        {"Wann wurdest geboren?", "Am Montag wurdest geboren."},
        {"Wann gehst du heim?", "Im Dezember gehe ich heim."},
    };
    for (const Case& c : kCases) {
        state.QuestionCount = 2;
        state.RecentInputs.clear();  // a repeated question would be remarked on
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

TEST_F(DateTimeTest, WhenDatesCrossMonthYearAndLeapDay) {
    struct Case { LocalDateTime now; int questionCount; const char* reply; };
    // The day named lies as many days ahead as the count after this question: 0 becomes 1, one day
    // on; 1 becomes 2, which from the year's second-last day reaches the new year; 364 becomes
    // 365, a full year on. One day after the 28th of February is the leap day in 2028 but March in
    // 2027. Each date is asked twice, so both the weekday and the month form are seen.
    constexpr Case kCases[] = {
        {{2026, 12, 18, 9, 0, 0}, 0, "Im Dezember kommt der Zug."},  // counted: one day ahead
        {{2026, 12, 30, 9, 0, 0}, 1, "Am Freitag kommt der Zug."},   // 2027-01-01
        {{2026, 12, 30, 9, 0, 0}, 1, "Im Januar kommt der Zug."},
        {{2028, 2, 28, 9, 0, 0}, 0, "Am Dienstag kommt der Zug."},   // 2028-02-29
        {{2028, 2, 28, 9, 0, 0}, 0, "Im Februar kommt der Zug."},
        {{2027, 2, 28, 9, 0, 0}, 0, "Am Montag kommt der Zug."},     // 2027-03-01
        {{2027, 2, 28, 9, 0, 0}, 0, "Im März kommt der Zug."_w},
        {{2026, 12, 18, 9, 0, 0}, 364, "Am Samstag kommt der Zug."}, // 2027-12-18
    };
    for (const Case& c : kCases) {
        clock.Set(c.now);
        state.QuestionCount = c.questionCount;
        state.RecentInputs.clear();
        EXPECT_EQ(Reply("Wann kommt der Zug?"), c.reply) << c.now.Year << "-" << c.now.Month;
    }
}

TEST_F(DateTimeTest, WhenWithQuestionCountZeroNamesToday) {
    // With QuestionCount left at 0 no day is added, so the clock's own weekday is named; WhenByDay
    // picks the weekday form.
    TurnState t = HandBuiltTurn({"wann", "kommt", "er"});
    t.FirstWord = "Wann";
    state.WhenByDay = true;
    EXPECT_TRUE(engine.AnswerWhen(t));
    EXPECT_EQ(state.Answer, "Am Freitag kommt er.");
}

TEST_F(DateTimeTest, WhenEchoOfFourWordsMayPlantATypo) {
    state.QuestionCount = 2;
    // Under the scripted 0.9 the echo plants a typo: 'Sommer' comes back with two neighbouring
    // letters swapped, and MisspeltWord keeps that form.
    random.PushReals({0.9});
    EXPECT_EQ(Reply("Wann kommt der Sommer wieder?"), "Im Dezember kommt der Somemr wieder.");
    EXPECT_EQ(state.MisspeltWord, "Somemr");
}

TEST_F(DateTimeTest, WholeAgeQuestions) {
    EXPECT_EQ(Reply("Wie alt bist du?"), "Ich bin 28 Jahre alt.");
    EXPECT_NE(Reply("Wie alt ist der Papst?"), "Ich bin 28 Jahre alt.");
}

TEST_F(DateTimeTest, WholeWannInsideQuestionsNameAWeekdayWithoutTypo) {
    struct Case { const char* input; const char* reply; };
    // When a word comes before 'wann' it stays lower case before the weekday, the reply ends in a
    // blank rather than a full stop, and the first-person verb drops its umlaut, so 'schläfst'
    // becomes 'schlafe'.
    constexpr Case kCases[] = {
        {"Bis wann bleibst du?", "bis Montag bleibe ich "},
        {"Seit wann schläfst du?"_w, "seit Montag schlafe ich "},
        {"Ab wann darf der Dompteur kommen?", "ab Montag darf der Dompteur kommen "},
    };
    random.SetFallback(0, 0.9);  // a typo would be planted if the echo could plant one
    for (const Case& c : kCases) {
        state.QuestionCount = 2;
        state.RecentInputs.clear();  // a repeated question would be remarked on
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
    EXPECT_EQ(state.MisspeltWord, "");
}

TEST_F(DateTimeTest, WholeTimeQuestions) {
    // Hours and minutes take two digits each and seconds are dropped: 9:07:30 shows as 09:07.
    EXPECT_EQ(Reply("Wie spät ist es?"_w), "Es ist jetzt 14:05 Uhr. ");
    clock.Set({2026, 12, 18, 9, 7, 30});
    EXPECT_EQ(Reply("Ist es schon spät?"_w), "Es ist jetzt 09:07 Uhr. ");
}

TEST_F(DateTimeTest, TellTimeAppends) {
    state.Answer = "Gut. ";
    engine.TellTime();
    EXPECT_EQ(state.Answer, "Gut. Es ist jetzt 14:05 Uhr. ");
}

}  // namespace
}  // namespace fragolin::test
