// The statement branch before the word split: farewells, answers to the bot's
// questions and quizzes, the euro game, the unnoticed typo, the first-sentence cut,
// and the re-ask of the pending question on very short questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/line_file.hpp"
#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using StatementTest = EngineTest;

// EndDialog is reset before each case so that every farewell has to set it again. Only the first
// "Fragolin" is swapped. A farewell given while a question is pending is prefixed with the remark
// that the question went unanswered.
TEST_F(StatementTest, FarewellEndsTheDialogWithTheNamesSwapped) {
    struct Case { const char* pending; const char* input; const char* reply; };
    constexpr Case kCases[] = {
        {"", "Tschüss Fragolin"_w, "Tschüss Anna!"_w},
        {"Wie alt bist du?", "Gute Nacht.",
         "Zwar hast du meine Frage nicht beantwortet, trotzdem Gute Nacht."},
        {"", "gute nacht", "gute nacht!"},
        {"", "Ciao Fragolin, Fragolin!", "Ciao Anna, Fragolin!!"},
        {"Konrad", "Auf Wiedersehen", "Zwar hast du meine Frage nicht beantwortet, trotzdem Auf Wiedersehen!"},
    };
    for (const Case& c : kCases) {
        state.EndDialog = false;
        state.PendingQuestion = c.pending;
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
        EXPECT_TRUE(state.EndDialog) << c.input;
    }
}

// "Servus" gets the plain request on the fallback draws, and EndDialog stays false.
TEST_F(StatementTest, OtherGreetingsAreNoFarewell) {
    random.SetFallback(0, 0.9);
    EXPECT_EQ(Reply("Servus"), "Stelle mir bitte eine Frage.");
    EXPECT_FALSE(state.EndDialog);
}

// The draws 1, 0, 2 and 3 pick the four acknowledgements in order. AnswerCount rises once per
// answer. "Danke!" follows at counts 1 and 4, while counts 2 and 3 carry the next question or the
// request for the third question instead. PendingQuestion stays after the first answer, so the
// second answer is learned for the same question.
TEST_F(StatementTest, AnswersAreLearnedThankedEveryThirdTimeAndFollowedByTheNextQuestion) {
    state.PendingQuestion = "Wie alt bist du?";
    state.QuestionList = {"Hast du Haustiere?"};
    random.PushInts({1, 0, 2, 3});

    EXPECT_EQ(Reply("Ich bin dreißig Jahre alt."_w), "Interessant!  Danke!");
    EXPECT_EQ(state.PendingQuestion, "Wie alt bist du?");

    EXPECT_EQ(Reply("Aber ich fühle mich jünger."_w), "Soso.  Hast du Haustiere?");
    EXPECT_EQ(state.PendingQuestion, "Hast du Haustiere?");
    EXPECT_TRUE(state.QuestionList.empty());

    state.QuestionCount = 2;
    EXPECT_EQ(Reply("Einen Hund."), "Wie du meinst.  Bitte stelle nun deine dritte Frage, Anna.");
    EXPECT_TRUE(state.PendingQuestion.empty());
    EXPECT_EQ(state.AnswerCount, 3);

    state.PendingQuestion = "Wohnst du gern hier?";
    EXPECT_EQ(Reply("Ja, sehr gern."), "Was du nicht sagst!  Danke!");
    EXPECT_EQ(state.AnswerCount, 4);

    const auto lines = ReadLines(dir.path(), "plaudo.ant");
    ASSERT_TRUE(lines.has_value());
    const std::vector<std::string> expected = {
        std::string(kSeedQuestion), std::string(kSeedAnswer),
        "Wie alt bist du?", "Ich bin dreißig Jahre alt."_w,
        "Wie alt bist du?", "Aber ich fühle mich jünger."_w,
        "Hast du Haustiere?", "Einen Hund.",
        "Wohnst du gern hier?", "Ja, sehr gern."};
    // The answer file keeps the seed pair first, then one question line and one answer line per
    // learned answer, in turn order.
    EXPECT_EQ(*lines, expected);
}

TEST_F(StatementTest, AOneCharacterAnswerIsLearnedWithItsBlank) {
    state.PendingQuestion = "Wie viele Katzen hast du?";
    Reply("3");
    const auto lines = ReadLines(dir.path(), "plaudo.ant");
    ASSERT_TRUE(lines.has_value());
    // The one-character answer "3" is stored as " 3", with a leading blank.
    EXPECT_EQ(lines->back(), " 3");
}

// The time comes from the fixed clock. AnswerCount rises, but the file keeps only the two seed
// lines.
TEST_F(StatementTest, AQuestionForTheTimeIsAnsweredWithTheTimeAndNotLearned) {
    state.PendingQuestion = "Wie spät ist es bei dir?"_w;
    EXPECT_EQ(Reply("Keine Ahnung."), "Soso.  Es ist jetzt 14:05 Uhr. Danke!");
    EXPECT_EQ(state.AnswerCount, 1);
    const auto lines = ReadLines(dir.path(), "plaudo.ant");
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 2u);
}

TEST_F(StatementTest, AMissingAnswerFileAbortsTheTurnAndKeepsTheCounters) {
    std::filesystem::remove(dir.path() / std::string(kAnswerFileName));
    state.PendingQuestion = "Wie alt bist du?";
    state.QuestionList = {"Hast du Haustiere?"};
    state.AnswerCount = 1;
    // Without the answer file the turn throws FileError before AnswerCount, PendingQuestion or
    // QuestionList change.
    EXPECT_THROW(Reply("Ich bin dreißig."_w), FileError);
    EXPECT_EQ(state.AnswerCount, 1);
    EXPECT_EQ(state.PendingQuestion, "Wie alt bist du?");
    EXPECT_EQ(state.QuestionList, std::vector<std::string>{"Hast du Haustiere?"});
}

// With the fallback integer 2, a match on the full name in any case, or on "KONRAD" alone, counts
// as correct. Each correct answer raises AnswerCount from 1 to 2 and is called the "zweite" one.
// The all-lowercase match names the partner, while the others repeat the expected answer. "ja"
// gets "Eben" without counting, and the pending answer is cleared in every case.
TEST_F(StatementTest, QuizAnswersAreJudgedAgainstTheExpectedAnswerInUpperCase) {
    struct Case { const char* input; const char* reply; int answerCount; };
    constexpr Case kCases[] = {
        {"ja", "Eben", 1},
        {"konrad pfeiffer", "zweite richtige Antwort, Anna!", 2},
        {"Das war Konrad Pfeiffer aus Eulenbrunn.", "zweite richtige Antwort, Konrad Pfeiffer", 2},
        {"KONRAD", "zweite richtige Antwort, Konrad Pfeiffer", 2},
        {"Keine Ahnung", "Nein, Konrad Pfeiffer", 1},
    };
    random.SetFallback(2, 0.0);
    for (const Case& c : kCases) {
        state.PendingQuestion = "Konrad Pfeiffer";
        state.AnswerCount = 1;
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
        EXPECT_EQ(state.AnswerCount, c.answerCount) << c.input;
        EXPECT_TRUE(state.PendingQuestion.empty()) << c.input;
    }
}

// The replies promise the first and then the second euro, after which EuroCount is 3. The first
// "falsch" also drops the misspelt word, so the typo is never pointed out.
TEST_F(StatementTest, EachFalschIsWorthTheNextEuroAndDropsTheTypoBait) {
    state.MisspeltWord = "Compuzer";
    state.CorrectWord = "Computer";
    EXPECT_EQ(Reply("Das ist falsch."), "Wenn meine Antwort falsch ist, bekommst du von Konrad 1 EURO.");
    EXPECT_TRUE(state.MisspeltWord.empty());
    EXPECT_EQ(Reply("Schon wieder falsch!"), "Dafür bekommst du den zweiten EURO von Konrad."_w);
    EXPECT_EQ(state.EuroCount, 3);
}

// Clearing MisspeltWord after the remark keeps the typo from being pointed out twice.
TEST_F(StatementTest, AnUnnoticedTypoIsPointedOutOnce) {
    state.MisspeltWord = "Compuzer";
    state.CorrectWord = "Computer";
    EXPECT_EQ(Reply("Das ist schön."_w),
              "Du hast wohl nicht bemerkt, dass ich anstelle von Computer fälschlicherweise "_w
              "Compuzer geschrieben habe?!");
    EXPECT_TRUE(state.MisspeltWord.empty());
}

// Only the text up to the first "." or "!" is answered; the second sentence is ignored.
TEST_F(StatementTest, OnlyTheFirstSentenceIsSplit) {
    struct Case { const char* input; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Ich gehe heute ins Kino. Kommst du mit", 0, "Warum gehst du heute ins Kino?"},
        {"Ich bin müde! Wirklich sehr"_w, 1, "Du bist vielleicht müde."_w},
    };
    for (const Case& c : kCases) {
        random.PushInts({c.draw});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

// A pending quiz answer, one without a question mark, is hinted with "Kleiner Tip:", while a
// pending question is repeated with "Ich frage dich:". In both cases it stays pending.
TEST_F(StatementTest, VeryShortQuestionsRepeatWhatTheBotWaitsFor) {
    struct Case { const char* pending; const char* input; const char* reply; };
    constexpr Case kCases[] = {
        {"Wie alt bist du?", "Was?", "Ich frage dich: Wie alt bist du?"},
        {"Wie alt bist du?", "?", "Ich frage dich: Wie alt bist du?"},
        {"Konrad Pfeiffer", "Wie?", "Kleiner Tip: Konrad Pfeiffer"},
    };
    for (const Case& c : kCases) {
        state.PendingQuestion = c.pending;
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
        EXPECT_EQ(state.PendingQuestion, c.pending) << c.input;
    }
}

// "Warum?" is not short enough to repeat the pending question, so PendingQuestion is cleared.
TEST_F(StatementTest, ALongerQuestionDropsThePendingQuestion) {
    state.PendingQuestion = "Wie alt bist du?";
    Reply("Warum?");
    EXPECT_TRUE(state.PendingQuestion.empty());
}

}  // namespace
}  // namespace fragolin::test
