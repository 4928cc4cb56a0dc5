// Yes-no questions: "Du ...?", "Weil ...?" and questions that open with a verb.
#include <gtest/gtest.h>

#include <string>

#include "support/turn_slots.hpp"
#include "support/question_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using YesNoTest = QuestionTest;

// A question and the expected answers for an even and for an odd question count.
struct YesNoCase {
    const char* question;
    const char* even;
    const char* odd;
};

TEST_F(YesNoTest, ParityAndNegationWordsChooseTheAnswer) {
    // With even counts, plain questions get "Ja" and odd counts "Nein", with words turned into
    // their negative: etwas→nichts, jemals→niemals, ein→kein. Questions that already hold a
    // negation get "Ja" or "Im Gegenteil" for even counts and "Doch" for odd ones, with the
    // negation undone: kein→ein, nie→manchmal, niemand→jemand. An emphasis word is echoed after "
    // - ".
    constexpr YesNoCase kCases[] = {
        {"Ist das wahr?", "Ja, das ist wahr.", "Nein, das ist nicht wahr."},
        {"Ist das nicht wahr?", "Im Gegenteil, das ist wahr.", "Doch, das ist wahr."},
        {"Kannst du schwimmen?", "Ja, ich kann schwimmen.", "Nein, ich kann nicht schwimmen."},
        {"Hast du Hunger?", "Ja, ich habe Hunger.", "Nein, ich habe keinerlei Hunger."},
        {"Hast du etwas gesehen?", "Ja, ich habe etwas gesehen.", "Nein, ich habe nichts gesehen."},
        {"Hast du kein Auto?", "Ja, ich habe kein Auto.", "Doch, ich habe ein Auto."},
        {"Warst du jemals in Rom?", "Ja, ich war jemals in Rom.", "Nein, ich war niemals in Rom."},
        {"Warst du nie in Rom?", "Ja, ich war nie in Rom.", "Doch, ich war manchmal in Rom."},
        {"Warst du mal in Rom?", "Ja, ich war mal in Rom.", "Nein, ich war nicht in Rom."},
        {"Hat jemand angerufen?", "Ja, jemand hat angerufen.", "Nein, niemand hat angerufen."},
        {"Hat niemand angerufen?", "Ja, niemand hat angerufen.", "Doch, jemand hat angerufen."},
        {"Ist ein Hund ein Tier?", "Ja, ein Hund ist ein Tier.", "Nein, kein Hund ist ein Tier."},
        {"Sind Hunde und Katzen Tiere?", "Ja, Hunde und Katzen sind Tiere.",
         "Nein, Hunde und Katzen sind nicht Tiere."},
        {"Freust du dich?", "Ja, ich freue mich.", "Nein, ich freue mich nicht."},
        {"Ist das wirklich wahr?", "Ja, das ist wahr. - Wirklich.",
         "Nein, das ist nicht wahr. - Wirklich nicht!"},
        {"Bin ich klug?", "Ja, du bist klug.", "Nein, du bist nicht klug."},
        {"Regnet es?", "Ja, es regnet.", "Nein, es regnet nicht."},
        {"Hast du einen Hund?", "Ja, ich habe einen Hund.", "Nein, ich habe keinen Hund."},
        {"Ist Peter Pan klug?", "Ja, Peter Pan ist klug.", "Nein, Peter Pan ist nicht klug."},
        {"Hast du tatsächlich kein Auto?"_w, "Ja, ich habe kein Auto. - Tatsächlich."_w,
         "Doch, ich habe ein Auto. - Tatsächlich."_w},
        {"Können Vögel fliegen?"_w, "Ja, Vögel können fliegen."_w, "Nein, Vögel können nicht fliegen."_w},
        {"Kann der Hund Bello bellen?", "Ja, der Hund kann Bello bellen.",
         "Nein, der Hund kann nicht Bello bellen."},
    };
    for (const YesNoCase& c : kCases) {
        EXPECT_EQ(Ask(c.question, Parity::Even), c.even) << c.question;
        EXPECT_EQ(Ask(c.question, Parity::Odd), c.odd) << c.question;
    }
}

TEST_F(YesNoTest, ReflexiveVerbTakesSichAlongButMarkersKeepTheOldSlots) {
    // "sich" moves with the verb, but the subject positions still point at the slots from before
    // the move, so the verb lands between "der" and "Hund".
    EXPECT_EQ(Ask("Freut sich der Hund?", Parity::Even), "Ja, der freut sich Hund.");
}

TEST_F(YesNoTest, DuAndWeilQuestionsGetShortAnswers) {
    // These short answers follow a different parity mapping from the verb questions: odd gives
    // "Ja." here.
    EXPECT_EQ(Ask("Du bist klug?", Parity::Odd), "Ja.");
    EXPECT_EQ(Ask("Du bist nicht klug?", Parity::Even), "Nein.");
    EXPECT_EQ(Ask("Weil es regnet?", Parity::Odd), "Ja.");
}

TEST_F(YesNoTest, GateTakesOnlyVerbLikeFirstWords) {
    struct GateCase { const char* first; const char* ending; char lastChar; bool passes; };
    // The gate reads FirstWordEnding and LastChar, not the word itself: "habe" given the ending
    // "st" passes. "Muss", "Will" and "War" are turned away.
    constexpr GateCase kCases[] = {
        {"Ist", "st", 't', true},   {"Kann", "nn", 'n', true},  {"Wird", "rd", 'd', true},
        {"Soll", "ll", 'l', true},  {"Sind", "nd", 'd', true},  {"Haben", "en", 'n', true},
        {"mit", "it", 't', false},  {"Muss", "ss", 's', false}, {"Will", "ll", 'l', false},
        {"War", "ar", 'r', false},  {"habe", "st", 't', true},
    };
    for (const GateCase& c : kCases) {
        TurnState t = HandBuiltTurn({c.first, "er"});
        t.FirstWordEnding = c.ending;
        t.LastChar = c.lastChar;
        state.Answer.clear();
        EXPECT_EQ(engine.AnswerYesNo(t), c.passes) << c.first;
        // A rejected turn leaves the answer empty; an accepted one always writes something.
        EXPECT_EQ(state.Answer.empty(), !c.passes) << c.first;
    }
}

// Questions with "gegessen" never reach the chain whole (the eating rule takes
// them), so these turns are built as the word split and the du/ich swap leave them.
TEST_F(YesNoTest, NegationTableOnBuiltTurns) {
    // The words as the split leaves them, with NothingPos set by hand because no split runs.
    struct TurnCase { std::initializer_list<std::string_view> words; int nothingPos; const char* even; const char* odd; };
    // "schon mal" turns into "noch nicht" for the no answer, and a "nichts" in slot 3 makes the
    // answer "Doch" with "was" in its place.
    const TurnCase kCases[] = {
        {{"habe", "ich", "schon", "mal", "gegessen"}, 0, "Ja, ich habe schon mal gegessen.",
         "Nein, ich habe noch nicht gegessen."},
        {{"habe", "ich", "nichts", "gegessen"}, 3, "Ja, ich habe nichts gegessen.",
         "Doch, ich habe was gegessen."},
    };
    for (const TurnCase& c : kCases) {
        for (Parity parity : {Parity::Even, Parity::Odd}) {
            // 1 makes the count odd and 2 makes it even, matching Parity.
            state.QuestionCount = parity == Parity::Odd ? 1 : 2;
            state.Answer.clear();
            TurnState t = HandBuiltTurn(c.words);
            t.LastChar = 't';
            t.NothingPos = c.nothingPos;
            ASSERT_TRUE(engine.AnswerYesNo(t));
            EXPECT_EQ(state.Answer, parity == Parity::Odd ? c.odd : c.even);
        }
    }
}

// A "Doch" that replaces the "Nein" leaves the text in front of the reply alone.
TEST_F(YesNoTest, DochReplacesOnlyTheOpeningOfThisReply) {
    // An odd count would open the reply with "Nein"; "kein" turns that into "Doch".
    state.QuestionCount = 1;
    state.Answer = "Du wiederholst dich! - ";
    TurnState t = HandBuiltTurn({"habe", "ich", "kein", "Auto"});
    t.LastChar = 't';
    t.NounPos = 4;
    ASSERT_TRUE(engine.AnswerYesNo(t));
    EXPECT_EQ(state.Answer, "Du wiederholst dich! - Doch, ich habe ein Auto.");
}

// The subject and the words after the verb are read past WordCount and past slot
// 50 as empty words.
TEST_F(YesNoTest, FullSlotsAreReadWithoutFault) {
    // 1 + 47 "Tom" + "und" + "Eva" makes 50 words, so every slot is full.
    state.QuestionCount = 1;
    TurnState t = HandBuiltTurn({"ist"});
    for (int k = 2; k <= 48; ++k) t.Words.Set(++t.WordCount, "Tom");
    t.Words.Set(++t.WordCount, "und");
    t.Words.Set(++t.WordCount, "Eva");
    t.SecondWord = "Tom";
    t.LastChar = 't';
    t.NounPos = 2;
    ASSERT_TRUE(engine.AnswerYesNo(t));
    EXPECT_TRUE(state.Answer.starts_with("Nein, Tom Tom ")) << state.Answer;
    // The subject runs to the last slot, so the verb and "nicht" come after all of it.
    EXPECT_TRUE(state.Answer.ends_with("Tom und Eva ist nicht.")) << state.Answer;
}

}  // namespace
}  // namespace fragolin::test
