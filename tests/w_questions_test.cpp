// W-questions of the question chain: whose, "ich" in slot 3, the partner or the bot
// as the subject, why, filled-in question words, what/whither/whence, in what
// respect, and "Wo" joined to a preposition.
#include <gtest/gtest.h>

#include "support/turn_slots.hpp"
#include "support/question_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using WQuestionsTest = QuestionTest;

// The possessive is PreviousNoun with an "s" added. With "ich" as the third word the reply turns
// it into "du" and conjugates the verb (heiße becomes heißt, mache becomes machst, bin becomes
// bist).
TEST_F(WQuestionsTest, WhoseAndThirdWordIch) {
    ExpectReplies({
        // The noun memory has just moved the initial "Niemand" into PreviousNoun.
        {"Wessen Auto ist das?", kEven, 0, "Niemands Auto ist das."},
        {"Wie heiße ich?"_w, kEven, 0, "Ich glaube, du heißt Anna"_w},
        {"Was mache ich morgen?", kOdd, 0, "Woher soll ich wissen, was du morgen machst?"},
        {"Wo bin ich?", kEven, 0, "Woher soll ich wissen, wo du bist?"},
    });
}

TEST_F(WQuestionsTest, PartnerAskingAboutHimself) {
    // With even parity the third field picks the wording: 3 gives the "Problem" reply and 9 the
    // "Sachfragen" one.
    ExpectReplies({
        {"Was glauben andere, wer ich bin?", kOdd, 0, "Du bist mein Dialogpartner."},
        {"Was glauben andere, wer ich bin?", kEven, 3, "Das ist allein dein Problem, Anna."},
        {"Was glauben andere, wer ich bin?", kEven, 9, "Es ist besser, wenn du Sachfragen stellst, Anna."},
    });
    // A fresh dialog with a PartnerDescription set. QuestionCount 0 is odd once this question is
    // counted, and the stored description is returned in place of "Du bist mein Dialogpartner.".
    state = NewDialogState("Anna");
    state.PartnerDescription = "Du bist ein Dichter.";
    state.QuestionCount = 0;
    EXPECT_EQ(Reply("Was glauben andere, wer ich bin?"), "Du bist ein Dichter.");
}

TEST_F(WQuestionsTest, WhyGivesAReason) {
    // With "du" as the subject, parity picks a fixed reason. With any other subject the reply
    // repeats subject and verb around a modality chosen by the draw (0 tatsächlich, 1
    // offensichtlich, 3 anscheinend) and moves the verb last, behind any adverb such as "laut".
    ExpectReplies({
        {"Wieso kommst du?", kOdd, 0, "Weil ich dein Juror im Turing-Test bin."},
        {"Wieso kommst du?", kEven, 0, "Weil ich in der Jury des Turing-Tests mitwirke."},
        {"Warum lachst du?", kEven, 0, "Weil ich in der Jury des Turing-Tests mitwirke."},
        {"Wieso kommt er?", kEven, 0, "Weil tatsächlich er kommt!"_w},
        {"Warum bellt der Hund?", kOdd, 3, "Weil der Hund anscheinend bellt!"},
        {"Weshalb bellt der Hund laut?", kOdd, 1, "Weil der Hund offensichtlich laut bellt!"},
        // Five modalities only: a draw of 8 is clamped to the fifth.
        {"Warum regnen Tropfen?", kEven, 8,
         "Weil regnen Tropfen diesen Sachverhalt selbstverständlich richtig beschreibt."_w},
    });
}

TEST_F(WQuestionsTest, FilledInQuestionWordIsEchoedAsTheAnswer) {
    // The question word after the comma is replaced by "mir" for odd parity or by "dir, Anna" for
    // even, and the reply starts with a lowercase "weiß".
    ExpectReplies({
        {"Weißt du, wem das gehört?"_w, kOdd, 0, "weiß ich, mir das gehört!"_w},
        {"Weißt du, wem das gehört?"_w, kEven, 0, "weiß ich, dir, Anna das gehört!"_w},
    });
}

TEST_F(WQuestionsTest, PartnerAskingAboutTheBot) {
    // Each verb asked of the bot has its own answer, and "Wohin gehst du?" gives the same one for
    // either parity. Questions with "du" that match no row, such as the last two, get "Warum
    // fragst du mich?".
    ExpectReplies({
        {"Was bist du?", kOdd, 0, "Ich bin Fragolin, Konrads intelligentes Programm."},
        {"Was kannst du?", kOdd, 0, "Ich kann rechnen."},
        {"Was machst du?", kEven, 0, "Nichts."},
        {"Was weißt du über Autos?"_w, kEven, 0, "ich weiß nicht viel über Autos!"_w},
        {"Wohin gehst du?", kEven, 0, "Ins Computerparadies."},
        {"Wohin gehst du?", kOdd, 0, "Ins Computerparadies."},
        {"Woher kommst du?", kOdd, 0, "Aus Konrads Softwareschmiede."},
        {"Sag mal, bist du ein Computer?", kOdd, 0, "Warum fragst du mich?"},
        {"Ist Tom größer als du?"_w, kOdd, 0, "Warum fragst du mich?"},
    });
}

TEST_F(WQuestionsTest, OfferToJudgeRequestsTheVerdict) {
    // With even parity the bot offers to judge and sets VerdictRequested.
    EXPECT_EQ(Ask("Was kannst du?", kEven),
              "Ich kann feststellen, ob du ein Mensch oder eine Maschine bist.");
    EXPECT_TRUE(state.VerdictRequested);

    state = NewDialogState("Anna");
    // HumanScore 1 changes the wording to "dir sagen". QuestionCount 1 is even once counted, which
    // matches the kEven case above.
    state.HumanScore = 1;
    state.QuestionCount = 1;
    EXPECT_EQ(Reply("Was kannst du?"), "Ich kann dir sagen, ob du ein Mensch oder eine Maschine bist.");
    EXPECT_TRUE(state.VerdictRequested);

    // Odd parity gives the other answer and leaves VerdictRequested false.
    EXPECT_EQ(Ask("Was kannst du?", kOdd), "Ich kann rechnen.");
    EXPECT_FALSE(state.VerdictRequested);
}

TEST_F(WQuestionsTest, SelfIntroductionCountsFromTheThirdTime) {
    const char* question = "Sag mal, bist du ein Computer?";
    const std::string intro = "Ich bin Fragolin, Konrads intelligentes Programm.";
    struct IntroCase { int countBefore; std::string reply; };
    // countBefore is the IntroCount before the question. From 3 on the introduction gains a remark
    // that repeats that count, spelt "drei" for 3 and in digits for 13; at 1 and 2 there is no
    // remark.
    const IntroCase kCases[] = {
        {1, intro},
        {2, intro},
        {3, intro + " Das habe ich dir schon drei mal gesagt, Anna."},
        {13, intro + " Das habe ich dir schon 13 mal gesagt, Anna."},
    };
    for (const IntroCase& c : kCases) {
        state = NewDialogState("Anna");
        state.IntroCount = c.countBefore;
        state.QuestionCount = 1;  // even once counted
        EXPECT_EQ(Reply(question), c.reply);
        // Each introduction raises IntroCount by exactly one.
        EXPECT_EQ(state.IntroCount, c.countBefore + 1);
    }
    state = NewDialogState("Anna");
    state.IntroCount = 3;
    state.QuestionCount = 0;  // odd once counted
    // With odd parity the bot does not introduce itself: the fallback reply is given and
    // IntroCount stays 3.
    EXPECT_EQ(Reply(question), "Warum fragst du mich?");
    EXPECT_EQ(state.IntroCount, 3);
}

TEST_F(WQuestionsTest, WhatWhitherWhenceLooksUpSingleNouns) {
    struct LookupCase { const char* question; const char* reply; const char* key; bool request; };
    // "Was ist" with a single noun, with or without an article and including a bare "das", sets
    // QuestionKey to that word and ArticleRequest to true. Other verbs, or "Woher", give an
    // "ungewiss" sentence with the verb moved last; QuestionKey is still set, but no lookup is
    // requested.
    constexpr LookupCase kCases[] = {
        {"Was ist Photosynthese?", "Suche Photosynthese bei WIKIPEDIA!", "Photosynthese", true},
        {"Was ist ein Atom?", "Suche Atom bei WIKIPEDIA!", "Atom", true},
        {"Was ist das Leben?", "Suche Leben bei WIKIPEDIA!", "Leben", true},
        {"Was ist das?", "Suche das bei WIKIPEDIA!", "das", true},
        {"Was macht er?", "Es ist ungewiss, was er macht.", "er", false},
        {"Woher kommt der Wind?", "Es ist ungewiss, woher der Wind kommt.", "Wind", false},
        // The pronoun swap changed the sentence: no lookup.
        {"Was ist dein Ziel?", "Es ist ungewiss, was mein Ziel ist.", "Ziel", false},
    };
    for (const LookupCase& c : kCases) {
        EXPECT_EQ(Ask(c.question, kEven), c.reply) << c.question;
        EXPECT_EQ(state.QuestionKey, c.key) << c.question;
        EXPECT_EQ(state.ArticleRequest, c.request) << c.question;
    }
    ExpectReplies({
        {"Was ist?", kEven, 0, "Nichts ist."},
        {"Wohin fliegen die Vögel im Winter?"_w, kOdd, 4, "Nur Gott allein weiß, wohin die Vögel im Winter fliegen."_w},
    });
}

TEST_F(WQuestionsTest, InWhatRespectAndWoWithAPreposition) {
    // "Inwiefern" echoes the rest with "in der Tat" and the verb last. Wo plus a preposition
    // answers with the bare preposition and a fixed phrase, and the kEven and kOdd rows give the
    // same pattern.
    ExpectReplies({
        {"Inwiefern ist das wichtig?", kEven, 0, "Insofern, als in der Tat das wichtig ist."},
        {"Woran denkt er?", kEven, 0, "an Sein oder Nichtsein denkt er."},
        {"Womit schreibt man?", kOdd, 0, "mit Sein oder Nichtsein schreibt man."},
        {"Wozu dient das?", kOdd, 0, "zu Sein oder Nichtsein dient das."},
    });
}

TEST_F(WQuestionsTest, WoPrepositionRowLeavesOtherWoWordsAlone) {
    // Bare "Wo", the two question words and the look-alikes "Wohl" and "Wollen" must all be
    // refused, and none of them may write an answer.
    for (const char* first : {"Wo", "Wohin", "Woher", "Wohl", "Wollen"}) {
        TurnState t = HandBuiltTurn({first, "er"});
        EXPECT_FALSE(engine.AnswerWoPreposition(t)) << first;
    }
    EXPECT_TRUE(state.Answer.empty());
}

}  // namespace
}  // namespace fragolin::test
