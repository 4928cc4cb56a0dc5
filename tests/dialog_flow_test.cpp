// Whole dialogs on one working directory: the bot asks the questions of its list
// and learns the answers; a later dialog answers and quizzes from what it learned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/line_file.hpp"
#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Both tests run the same first dialog on the fixture's directory, so the learned pairs and the
// question list it leaves behind are what the later checks read.
class DialogFlowTest : public EngineTest {
protected:
    // The first dialog: the list's first question is put at the start, as the
    // dialog start does.
    void RunFirstDialog() {
        // As the dialog start does, the list's first question becomes the pending one and leaves
        // the list.
        state.QuestionList = {"Was ist dein Hobby?", "Wo wohnst du?"};
        state.PendingQuestion = state.QuestionList.front();
        state.QuestionList.erase(state.QuestionList.begin());

        // Each pushed int picks the acknowledgement that opens the reply: 1, 0, 6 and 9 give
        // 'Interessant!', 'Soso.', 'Genau.' and 'Sehr gut.'.
        random.PushInts({1});
        EXPECT_EQ(Reply("Ich spiele gern Schach."), "Interessant!  Danke!");
        random.PushInts({0});
        EXPECT_EQ(Reply("Und manchmal auch Tennis."), "Soso.  Wo wohnst du?");
        random.PushInts({6});
        EXPECT_EQ(Reply("In Berlin."), "Genau.  Bitte stelle nun deine erste Frage, Anna.");
        random.PushInts({9});
        EXPECT_EQ(Reply("Weil ich keine Zeit habe."), "Sehr gut.  ");
        Reply("Was ist ein Schachmatt?");
        EXPECT_EQ(Reply("Tschüss Fragolin"_w), "Tschüss Anna!"_w);
        EXPECT_TRUE(state.EndDialog);
        EXPECT_EQ(state.AnswerCount, 3);
    }
};

TEST_F(DialogFlowTest, TheBotAsksItsQuestionsAndLearnsTheAnswers) {
    RunFirstDialog();

    // After the seed pair, the file keeps question and answer on alternate lines, and the second
    // answer is stored under the hobby question as well.
    const auto lines = ReadLines(dir.path(), "plaudo.ant");
    ASSERT_TRUE(lines.has_value());
    const std::vector<std::string> expected = {
        std::string(kSeedQuestion), std::string(kSeedAnswer),
        "Was ist dein Hobby?", "Ich spiele gern Schach.",
        "Was ist dein Hobby?", "Und manchmal auch Tennis.",
        "Wo wohnst du?", "In Berlin."};
    EXPECT_EQ(*lines, expected);

    const std::vector<std::string> questionsLeft = {"Hast du keine Zeit?", "Was ist ein Schachmatt?"};
    EXPECT_EQ(state.QuestionList, questionsLeft);
}

TEST_F(DialogFlowTest, ALaterDialogAnswersAndQuizzesFromTheLearnedPairs) {
    RunFirstDialog();

    // A second state and engine over the same settings, clock, random and directory, so the only
    // thing it shares with the first dialog is the files.
    DialogState later = NewDialogState("Ben");
    ReplyEngine laterEngine(later, settings, {clock, random, dir.path()});
    auto reply = [&](const char* input) {
        later.InputLine = input;
        laterEngine.ComposeReply();
        return later.Answer;
    };

    EXPECT_EQ(reply("Wo wohnst du?"), "In Berlin.");

    // With 0.9 the bot quizzes: it asks a learned question and keeps the learned answer in
    // PendingQuestion to judge the next input. 'Schach.' is judged right and counts one answer,
    // while 'Ich lese gern.' below is judged wrong, counts nothing and clears the pending answer.
    random.PushReals({0.9});
    EXPECT_EQ(reply("Mein Hobby ist Schach."), "Was ist dein Hobby?");
    EXPECT_EQ(later.PendingQuestion, "Ich spiele gern Schach.");
    EXPECT_EQ(reply("Schach."), "erste richtige Antwort, Ich spiele gern Schach.");
    EXPECT_EQ(later.AnswerCount, 1);

    random.PushReals({0.9});
    EXPECT_EQ(reply("Das Hobby ist wichtig."), "Was ist dein Hobby?");
    random.PushInts({0});
    EXPECT_EQ(reply("Ich lese gern."), "Falsch, Ich spiele gern Schach.");
    EXPECT_EQ(later.AnswerCount, 1);
    EXPECT_TRUE(later.PendingQuestion.empty());
}

}  // namespace
}  // namespace fragolin::test
