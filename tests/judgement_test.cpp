// Judging the partner: repeated inputs, remarks on repeated replies, the typo bait
// and the verdict.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "turing/judgement.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Builds on EngineTest and adds helpers that run the entry steps before each judgement, so state
// reflects a real turn.
class JudgementTest : public EngineTest {
protected:
    // The turn as the entry steps leave it, with Answer cleared.
    TurnState Entered(std::string_view input) {
        TurnState t;
        state.InputLine = std::string(input);
        // EnterInput prepares the turn from state.InputLine, which is why the line is set first.
        engine.EnterInput(t);
        return t;
    }

    // Returns true when the judgement ends the turn; as the table below shows, the first two
    // repetitions only set a prefix and return false.
    bool Repetition(std::string_view input) { return JudgeRepetition(state, Entered(input)); }
};

// The first two repetitions only prefix the reply; the third, fourth and fifth end the turn and
// each raise MachineScore by one, and the fifth also sets EndDialog.
TEST_F(JudgementTest, RepetitionsCountUpToTheFifthWhichEndsTheDialog) {
    struct Step { bool ends; const char* answer; int machine; bool endDialog; };
    const Step kSteps[] = {
        {false, "Du wiederholst dich! - ", 0, false},
        {false, "Du wiederholst dich! - ", 0, false},
        {true, "Du wiederholst dich schon zum dritten Mal! Du bist eine Maschine!", 1, false},
        {true, "Du wiederholst dich schon zum vierten Mal! Du bist eine Maschine!", 2, false},
        {true,
         "Du wiederholst dich schon zum fünften Mal! Du bist eine Maschine! "_w
         "Ich beende den Dialog, denn das ist mir zu blöd."_w,
         3, true},
    };
    EXPECT_FALSE(Repetition("Wie geht es dir heute"));
    EXPECT_EQ(state.Answer, "");
    // The numbered filler lines differ from each other, so they never count as repetitions
    // themselves.
    int between = 0;
    for (const Step& step : kSteps) {
        // Other inputs in between do not matter.
        Repetition("Heute scheint die Sonne " + std::to_string(++between));
        // The comparison ignores case, so "wie geht es dir HEUTE" matches the first input.
        EXPECT_EQ(Repetition("wie geht es dir HEUTE"), step.ends);
        EXPECT_EQ(state.Answer, step.answer);
        EXPECT_EQ(state.MachineScore, step.machine);
        EXPECT_EQ(state.EndDialog, step.endDialog);
    }
    // The newest input is kept at the front, and a repeated input is not stored again: six entries
    // are the first input plus the five fillers.
    EXPECT_EQ(state.RepeatCount, 5);
    ASSERT_EQ(state.RecentInputs.size(), 6u);
    EXPECT_EQ(state.RecentInputs.front(), "Heute scheint die Sonne 5");
    EXPECT_EQ(state.RecentInputs.back(), "Wie geht es dir heute")
        << "the entry neither moves nor changes";
}

TEST_F(JudgementTest, RepetitionIgnoresCaseOfUmlauts) {
    Repetition("Über die Brücke gehen"_w);
    Repetition("über die BRÜCKE gehen"_w);
    EXPECT_EQ(state.RepeatCount, 1);
}

// "Hallo!!" has exactly seven characters, the longest length that is still never stored or
// counted.
TEST_F(JudgementTest, InputsOfAtMostSevenCharactersAreNeverRemembered) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Repetition("Hallo!!"));
        EXPECT_FALSE(Repetition("x"));
    }
    EXPECT_EQ(state.Answer, "");
    EXPECT_TRUE(state.RecentInputs.empty());
    EXPECT_EQ(state.RepeatCount, 0);
}

// Twenty entries at most: after 21 inputs, number 1 has been dropped. Entering it again counts as
// new and pushes out number 2, which is then new as well.
TEST_F(JudgementTest, TwentyFirstInputPushesOutTheOldest) {
    for (int i = 1; i <= 21; ++i) Repetition("Eingabe Nummer " + std::to_string(i));
    ASSERT_EQ(state.RecentInputs.size(), 20u);
    EXPECT_EQ(state.RecentInputs.front(), "Eingabe Nummer 21");
    EXPECT_EQ(state.RecentInputs.back(), "Eingabe Nummer 2");
    Repetition("Eingabe Nummer 1");
    EXPECT_EQ(state.RepeatCount, 0) << "the pushed-out input is new again";
    Repetition("Eingabe Nummer 2");
    EXPECT_EQ(state.RepeatCount, 0) << "and it pushed out the next oldest";
}

// The counters are 8 bits wide: RepeatCount 255 plus one wraps to 0 and gives the first-repetition
// prefix; MachineScore and HumanScore wrap the same way when raised from 255.
TEST_F(JudgementTest, EightBitCountersWrapAfter255) {
    Repetition("Wie geht es dir heute");
    state.RepeatCount = 255;
    EXPECT_FALSE(Repetition("Wie geht es dir heute"));
    EXPECT_EQ(state.RepeatCount, 0);
    EXPECT_EQ(state.Answer, "Du wiederholst dich! - ");

    state.RepeatCount = 2;
    state.MachineScore = 255;
    EXPECT_TRUE(Repetition("Wie geht es dir heute"));
    EXPECT_EQ(state.MachineScore, 0);

    state.AnswerRepeated = true;
    state.HumanScore = 255;
    EXPECT_EQ(Reply("Du wiederholst dich"), "Richtig bemerkt - Du bist also ein Mensch!");
    EXPECT_EQ(state.HumanScore, 0);
}

// The prefix is followed by the normal reply to the question, because the second repetition does
// not end the turn.
TEST_F(JudgementTest, RepeatedQuestionStillGetsItsFullReplyAfterThePrefix) {
    Reply("Was kann man gut essen?");
    EXPECT_EQ(Reply("was kann man gut essen?"),
              "Du wiederholst dich! - Ich esse am liebsten Pixelsalat.");
}

// The two accepted inputs share the lowercase "wiederhol". A capitalised form, an input without
// it, or a previous reply that was not repeated does not count.
TEST_F(JudgementTest, RemarkOnARepeatedReplyCountsAsHuman) {
    struct Case { bool repeated; const char* input; bool human; };
    constexpr Case kCases[] = {
        {true, "Du wiederholst dich.", true},
        {true, "Warum wiederholt du das?", true},
        {true, "Du Wiederholst dich.", false},  // case-sensitive
        {false, "Du wiederholst dich.", false},
        {true, "Das sagtest du schon.", false},
    };
    for (const Case& c : kCases) {
        state.AnswerRepeated = c.repeated;
        // Kept so the check below can require a rise of exactly one.
        const uint8_t before = state.HumanScore;
        Entered(c.input);
        EXPECT_EQ(JudgeRepeatRemark(state), c.human) << c.input;
        EXPECT_EQ(state.HumanScore, before + (c.human ? 1 : 0)) << c.input;
    }
}

// The bait is armed afresh for each case. The correct spelling scores human, the misspelt form
// scores machine, and a question about the misspelt word is answered with the correction and
// scores human; in every case the bait is then cleared.
TEST_F(JudgementTest, TypoBaitOutcomes) {
    struct Case { const char* input; const char* reply; int human; int machine; };
    const Case kCases[] = {
        {"Ich bin ein Rechner.",
         "Du bist ein Mensch! Denn du hast das Wort \"Rechner\" richtig geschrieben, obwohl ich "
         "es falsch geschrieben hatte (Rechnre). Du bist also keine Maschine!",
         1, 0},
        {"Ich bin ein Rechnre.",
         "Du bist eine Maschine! Denn du hast anstelle von \"Rechner\" das Wort \"Rechnre\" "
         "verwendet. Damit hast Du meinen Tippfehler wiederholt! Das macht kein Mensch!",
         0, 1},
        {"Was ist ein Rechnre?", "Das war ein Tippfehler. Es muss Rechner heißen!"_w, 1, 0},
        {"Rechnre oder Rechner.",  // both forms: the correct one is tested first
         "Du bist ein Mensch! Denn du hast das Wort \"Rechner\" richtig geschrieben, obwohl ich "
         "es falsch geschrieben hatte (Rechnre). Du bist also keine Maschine!",
         1, 0},
    };
    for (const Case& c : kCases) {
        state.HumanScore = state.MachineScore = 0;
        state.MisspeltWord = "Rechnre";
        state.CorrectWord = "Rechner";
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
        EXPECT_EQ(state.HumanScore, c.human) << c.input;
        EXPECT_EQ(state.MachineScore, c.machine) << c.input;
        EXPECT_EQ(state.MisspeltWord, "") << c.input;
    }
}

// When neither form occurs, the bait stays armed for a later turn and no reply is set.
TEST_F(JudgementTest, TypoBaitStaysArmedWhenNeitherFormOccurs) {
    state.MisspeltWord = "Rechnre";
    state.CorrectWord = "Rechner";
    Entered("Ich bin ein Computer.");
    EXPECT_FALSE(JudgeTypoBait(state));
    EXPECT_EQ(state.MisspeltWord, "Rechnre");
    EXPECT_EQ(state.Answer, "");
}

// Both scores above zero give per cent, rounded, and reset RepeatCount: 1 to 2 gives 33% and 67%.
// When one score is zero, the reply is a verdict in words addressed to Anna.
TEST_F(JudgementTest, VerdictInPerCentOrWords) {
    struct Case { uint8_t human; uint8_t machine; const char* reply; };
    constexpr Case kCases[] = {
        {1, 9, "Du bist zu zehn% ein Mensch und zu 90% eine Maschine!"},
        {1, 2, "Du bist zu 33% ein Mensch und zu 67% eine Maschine!"},
        {255, 255, "Du bist zu 50% ein Mensch und zu 50% eine Maschine!"},
        {3, 0, "Anna, du bist ein Mensch und keine Maschine."},
        {0, 2, "Anna, du bist kein Mensch, sondern eine Maschine."},
    };
    for (const Case& c : kCases) {
        state.HumanScore = c.human;
        state.MachineScore = c.machine;
        state.RepeatCount = 3;
        state.VerdictRequested = true;
        // The same input is asked in every case, so the memory is cleared to keep it from counting
        // as a repetition.
        state.RecentInputs.clear();
        EXPECT_EQ(Reply("Sag es mir."), c.reply);
        EXPECT_EQ(state.HumanScore, c.human) << "the verdict changes no score";
        EXPECT_EQ(state.MachineScore, c.machine);
        EXPECT_FALSE(state.VerdictRequested);
        const bool perCent = c.human > 0 && c.machine > 0;
        EXPECT_EQ(state.RepeatCount, perCent ? 0 : 3) << c.reply;
    }
}

TEST_F(JudgementTest, UndecidedVerdictDrawsOnlyFromTheFirstFourUncertainties) {
    random.PushInts({4});  // clamped to the range asked for
    state.VerdictRequested = true;
    EXPECT_EQ(Reply("Na los."), "Ich überlege noch, ob du ein Mensch oder eine Maschine bist."_w);
    // A drawn 2 picks a different uncertainty phrase than the clamped 4 did.
    random.PushInts({2});
    state.VerdictRequested = true;
    EXPECT_EQ(Reply("Na los, sag schon."),
              "Noch keine Ahnung, ob du ein Mensch oder eine Maschine bist.");
}

// A verdict follows a lowercase "ich", even inside "nicht", together with Mensch or Maschine; a
// question mark also raises QuestionCount.
TEST_F(JudgementTest, VerdictIsAskedForWithIchAndMenschOrMaschine) {
    struct Case { const char* input; bool verdict; int questionCount; };
    constexpr Case kCases[] = {
        {"Bist du ein Mensch?", false, 0},
        {"Glaubst du, ich bin ein Mensch?", true, 1},
        {"Menschen sind nicht dumm", true, 0},  // "ich" inside "nicht"
        {"Ich bin eine Maschine", false, 0},    // "Ich" with a capital does not count
        {"bin ich eine Maschine?", true, 1},
    };
    for (const Case& c : kCases) {
        state.QuestionCount = 0;
        // With these scores a verdict reads as the worded human verdict, so comparing with that
        // reply detects it.
        state.HumanScore = 1;
        state.MachineScore = 0;
        const bool verdict = Reply(c.input) == "Anna, du bist ein Mensch und keine Maschine.";
        EXPECT_EQ(verdict, c.verdict) << c.input;
        if (verdict) {
            EXPECT_EQ(state.QuestionCount, c.questionCount) << c.input;
        }
    }
}

}  // namespace
}  // namespace fragolin::test
