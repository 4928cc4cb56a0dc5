// Replies to split statements and what they teach the bot: remarks, its own
// introduction, the partner's description, questions for later and the quiz.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// A case whose reply draws no integer.
constexpr int kNoDraw = -1;

// Chance that lets every rule with a random gate pass unless a test says otherwise.
class StatementReplyTest : public EngineTest {
protected:
    // Integer draws default to 0 and real draws to 0.9 whenever a test queues nothing.
    StatementReplyTest() { random.SetFallback(0, 0.9); }
};

// The first "Fragolin" in the input comes back as the partner's name "Anna". The greeting reply
// keeps a leading blank.
TEST_F(StatementReplyTest, AMentionedNameIsEchoedSwapped) {
    EXPECT_EQ(Reply("Ich mag Fragolin."), "Und Ich mag Anna!");
    EXPECT_EQ(Reply("Hallo Fragolin"), " Hallo Anna!");
}

// The real 0.1 queued per case lets the reason question through, and the integer picks its opener:
// 0 "Warum nicht", 1 "Weshalb", 2 "Inwiefern". "Ich" and "Du" swap person, while "vielleicht"
// comes back capitalised.
TEST_F(StatementReplyTest, OneWordIsSometimesQuestionedForItsReason) {
    struct Case { const char* input; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Nein.", 0, "Warum nicht?"},
        {"Ich", 2, "Inwiefern du?"},
        {"Du!", 1, "Weshalb ich?"},
        {"vielleicht", 2, "Inwiefern Vielleicht?"},
    };
    for (const Case& c : kCases) {
        random.PushReals({0.1});
        if (c.draw != kNoDraw) random.PushInts({c.draw});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

// The real 0.2 keeps "Nein." from being questioned. "Ja." is not questioned even with 0.1, and
// "Also." on the fallback real gets the same plain request.
TEST_F(StatementReplyTest, OneWordGoesOnWhenChanceSaysNoOrTheWordIsJa) {
    random.PushReals({0.2});
    EXPECT_EQ(Reply("Nein."), "Stelle mir bitte eine Frage.");
    random.PushReals({0.1});
    EXPECT_EQ(Reply("Ja."), "Stelle mir bitte eine Frage.");
    EXPECT_EQ(Reply("Also."), "Stelle mir bitte eine Frage.");
}

TEST_F(StatementReplyTest, WhileQuestionsAreListedTheNextOneIsAsked) {
    state.QuestionList = {"Hast du Haustiere?", "Wo wohnst du?"};
    random.PushInts({10});  // only the first seven acknowledgements can appear
    EXPECT_EQ(Reply("Der Kaffee, den du kochst, ist heiß."_w), "Genau.  Hast du Haustiere?");
    // Asking moves the front of QuestionList into PendingQuestion, leaves the rest in order and
    // records the input as QuestionKey.
    EXPECT_EQ(state.PendingQuestion, "Hast du Haustiere?");
    EXPECT_EQ(state.QuestionList, std::vector<std::string>{"Wo wohnst du?"});
    EXPECT_EQ(state.QuestionKey, "Der Kaffee, den du kochst, ist heiß."_w);
}

TEST_F(StatementReplyTest, ColonQuestionWordAndLengthHaveFixedReplies) {
    // This input is 6 + 200 = 206 characters long, which draws the fixed "too much information!"
    // reply.
    const std::string longStatement = "Kurz. " + std::string(200, 'x');
    struct Case { std::string input; const char* reply; };
    // "Was ist das." and "Warum nur" open with a question word but lack a question mark, so both
    // get the hint to close with one.
    const Case kCases[] = {
        {"Mein Thema:", "das Programm"},
        {"Was ist das.", "Wenn du mir eine Frage stellst, musst du mit Fragezeichen schließen."_w},
        {"Warum nur", "Wenn du mir eine Frage stellst, musst du mit Fragezeichen schließen."_w},
        {longStatement, "too much information!"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Reply(c.input), c.reply) << c.input;
}

// Statements starting with "Ich" or "Du" come back with person and verb swapped, and the draw
// picks the opener: 0 "Warum", 1 "Weshalb", 3 "offenbar", which adds "doch" or "trotzdem" where
// "nicht" is dropped. Cases without a draw get the fixed "Ich auch" form, which keeps "nicht".
TEST_F(StatementReplyTest, IchAndDuStatementsAreMirrored) {
    struct Case { const char* input; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Ich mag Katzen.", kNoDraw, "Ich auch..."},
        {"Ich mag nicht kochen.", kNoDraw, "Ich auch nicht..."},
        {"Ich gehe heute ins Kino.", 0, "Warum gehst du heute ins Kino?"},
        {"Ich habe nicht geschlafen.", 3, "offenbar hast du doch geschlafen?"},
        {"Ich bin sehr froh.", 8, "Du bist ganz klar sehr froh."},  // six modalities only
        {"Du redest Unsinn.", 0, "Warum rede ich Unsinn?"},
        {"Du weißt alles."_w, 1, "Weshalb weiß ich alles?"_w},
        {"Du hast nicht recht.", 3, "offenbar habe ich trotzdem recht?"},
    };
    for (const Case& c : kCases) {
        if (c.draw != kNoDraw) random.PushInts({c.draw});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

// The "Ich bin" reply is also stored as PartnerDescription. "Du bist mein Freund." is stored as
// the bot's SelfIntroduction, with "Du bist" turned to "Ich bin" and "mein" turned to "dein".
TEST_F(StatementReplyTest, IchBinDescribesThePartnerAndDuBistTheBot) {
    random.PushInts({1});
    EXPECT_EQ(Reply("Ich bin müde."_w), "Du bist vielleicht müde."_w);
    EXPECT_EQ(state.PartnerDescription, "Du bist vielleicht müde."_w);

    EXPECT_EQ(Reply("Du bist mein Freund."), "Du meinst also, ich sei dein Freund?!");
    EXPECT_EQ(state.SelfIntroduction, "Ich bin dein Freund.");
}

// A lowercase noun after "einen" or "ein" is flagged, but one after "das" is not and falls to
// another reply. A statement naming "Witz" gets a joke excuse whose opener the draw picks.
TEST_F(StatementReplyTest, LowerCaseNounsAndJokes) {
    struct Case { const char* input; int draw; const char* reply; };
    constexpr Case kCases[] = {
        {"Er hat einen hund.", kNoDraw, "hund schreibt man groß!"_w},
        {"Das ist ein witz.", kNoDraw, "witz schreibt man groß!"_w},
        {"Das ist das auto.", kNoDraw, "Wer hat dich programmiert?"},
        {"Das war ein Witz.", 1, "vielleicht müsste jetzt ein Witz kommen, mir fällt aber keiner ein."_w},
        {"Noch so ein Witz.", 8, "Ja, natürlich müsste jetzt ein Witz kommen, mir fällt aber keiner ein."_w},
    };
    for (const Case& c : kCases) {
        state.PendingQuestion.clear();  // the quiz of the topic rule would judge the next input
        if (c.draw != kNoDraw) random.PushInts({c.draw});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

// A "Weil" statement about "du" is questioned back at once. Ones about "ich" or "es" become a
// question appended to QuestionList, and the reply is only the drawn acknowledgement plus two
// blanks. The overlong one falls to another reply.
TEST_F(StatementReplyTest, WeilStatementsAreQuestionedOrKeptAsQuestions) {
    struct Case { const char* input; int draw; const char* reply; const char* added; };
    constexpr Case kCases[] = {
        {"Weil du dumm bist.", kNoDraw, "Wieso bin ich dumm?", nullptr},
        {"Weil ich keine Zeit habe.", 0, "Soso.  ", "Hast du keine Zeit?"},
        {"Weil ich müde bin."_w, 9, "Sehr gut.  ", "Bist du müde?"_w},
        {"Weil es regnet.", 10, "Das merke ich mir.  ", "Regnet es?"},
        {"Weil es eben so ist und immer so war.", kNoDraw, "Wer hat dich programmiert?", nullptr},
    };
    for (const Case& c : kCases) {
        // QuestionList is emptied so that each case's check sees only the question that case adds.
        state.QuestionList.clear();
        if (c.draw != kNoDraw) random.PushInts({c.draw});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
        if (c.added) {
            EXPECT_EQ(state.QuestionList, std::vector<std::string>{c.added}) << c.input;
        } else {
            EXPECT_TRUE(state.QuestionList.empty()) << c.input;
        }
    }
}

// The reals 0.1 open both gates and the integer 3 picks remark slot 3 both times. The first turn
// stores the statement in that slot and answers with the remark it held. The second turn answers
// with the stored statement and overwrites the slot.
TEST_F(StatementReplyTest, ARemarkSaidIsReplacedByThePartnersStatement) {
    random.PushReals({0.1, 0.1});
    random.PushInts({3, 3});
    EXPECT_EQ(Reply("Der Kaffee, den du kochst, ist heiß."_w), "Sehr witzig, finde ich.");
    EXPECT_EQ(state.Remarks[3], "Der Kaffee, den du kochst, ist heiß."_w);
    EXPECT_EQ(Reply("Die Sonne scheint."), "Der Kaffee, den du kochst, ist heiß."_w);
    EXPECT_EQ(state.Remarks[3], "Die Sonne scheint.");
}

TEST_F(StatementReplyTest, AReplacedRemarkIsCutToItsCapacity) {
    // "Ihrem" becomes "deinem", so the rebuilt statement outgrows the input.
    std::string input = "Xx";
    for (int i = 0; i < 32; ++i) input += " Ihrem";
    input += ".";
    std::string rebuilt = "Xx";
    for (int i = 0; i < 32; ++i) rebuilt += " deinem";
    rebuilt += ".";
    // The input is 2 + 32 × 6 + 1 = 195 characters, while the rebuilt text is 2 + 32 × 7 + 1 =
    // 227, so only the stored remark is cut.
    ASSERT_LE(input.size(), 200u);
    random.PushReals({0.1});
    Reply(input);
    EXPECT_EQ(state.Remarks[0], rebuilt.substr(0, kRemarkCapacity));
}

// The learned question containing the noun is asked, and its stored answer becomes
// PendingQuestion, so the next input is judged as a quiz answer.
TEST_F(StatementReplyTest, ANounWithAStoredQuestionStartsAQuiz) {
    engine.answers.Learn("Spielst du gern Fußball?"_w, "Ja, jeden Sonntag.");
    EXPECT_EQ(Reply("Fußball ist toll."_w), "Spielst du gern Fußball?"_w);
    EXPECT_EQ(state.PendingQuestion, "Ja, jeden Sonntag.");
    EXPECT_EQ(state.TopicNoun, "Fußball"_w);
}

// With no stored question about "Tennis", the seed question is asked with the seed answer pending.
// TopicNoun takes "Hobby", the first capitalised noun. Afterwards, the reals 0.9 and 0.2 with
// integer 1 give a reaction that names the noun and leaves nothing pending.
TEST_F(StatementReplyTest, AnUnknownNounGetsTheLastStoredQuestionOrAReaction) {
    EXPECT_EQ(Reply("Mein Hobby ist Tennis."), "Wer hat dich programmiert?");
    EXPECT_EQ(state.PendingQuestion, kSeedAnswer);
    EXPECT_EQ(state.QuestionKey, kSeedQuestion);
    EXPECT_EQ(state.TopicNoun, "Hobby");

    state.PendingQuestion.clear();
    random.PushReals({0.9, 0.2});
    random.PushInts({1});
    EXPECT_EQ(Reply("Tennis ist anstrengend."), "Tennis - das hört sich gut an!"_w);
    EXPECT_TRUE(state.PendingQuestion.empty());
}

// "Es" does not replace the topic: TopicNoun stays "Programm", the reply is empty and nothing is
// pending.
TEST_F(StatementReplyTest, ATopicWordOfTwoLettersLeavesTheReplyEmpty) {
    EXPECT_EQ(Reply("Es regnet heute."), "");
    EXPECT_EQ(state.TopicNoun, "Programm");
    EXPECT_TRUE(state.PendingQuestion.empty());
}

}  // namespace
}  // namespace fragolin::test
