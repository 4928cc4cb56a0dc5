// Who-questions and lookups: weather, "Wem"/"Wen", the "Sie" reproach and "Wer".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_file.hpp"
#include "text/text.hpp"
#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"

namespace fragolin::test {
namespace {

using WhoQuestionsTest = EngineTest;

// Creates a file in the working directory under its 8-bit engine name.
void Touch(const std::filesystem::path& directory, std::string_view name) {
    // The single byte is irrelevant; only the file's presence in the directory listing matters.
    std::ofstream(PathFor(directory, name)).put('x');
}

// The names the listing gives, in its order, without ".txt".
std::vector<std::string> PartnerNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    // Uses the same limit of 50 as the reply, so the expected order is the listing's order.
    // CutWord shortens long names the way the reply does, as the long partner name further down
    // shows.
    for (const std::string& file : ListTextFiles(directory, 50)) {
        names.push_back(CutWord(file.substr(0, file.size() - 4)));
    }
    return names;
}

TEST_F(WhoQuestionsTest, PartnerListWithoutTranscriptsSaysSo) {
    // The fixture's directory is empty here, so the reply is the fixed "nobody yet" sentence.
    EXPECT_EQ(Reply("Wem vertraust du?"), "Bisher habe ich mit niemandem geplaudert.");
}

TEST_F(WhoQuestionsTest, WhoAboutThePartnerOrTheBot) {
    TurnState partner = HandBuiltTurn({"Wer", "bist", "du"});
    partner.SaysIch = true;
    // With both SaysIch and NameMentioned set, the partner's name is the answer, and IntroCount
    // still rises to 1.
    partner.NameMentioned = true;  // the partner wins
    EXPECT_TRUE(engine.AnswerWho(partner));
    EXPECT_EQ(state.Answer, "Anna!");
    EXPECT_EQ(state.IntroCount, 1);

    state.Answer.clear();
    TurnState bot = HandBuiltTurn({"Wer", "bin", "ich"});
    // Without SaysIch the bot's SelfIntroduction is given verbatim, and IntroCount rises to 2.
    bot.NameMentioned = true;
    state.SelfIntroduction = "Ich bin ein Plaudertier.";
    EXPECT_TRUE(engine.AnswerWho(bot));
    EXPECT_EQ(state.Answer, "Ich bin ein Plaudertier.");
    EXPECT_EQ(state.IntroCount, 2);
}

TEST_F(WhoQuestionsTest, WholeWeatherQuestion) {
    EXPECT_EQ(Reply("Wie wird das Wetter?"), "Ich zeige dir den Wetterbericht im Internet.");
    EXPECT_TRUE(state.WeatherRequest);
}

TEST_F(WhoQuestionsTest, WholeWhoQuestions) {
    struct Case { const char* input; const char* reply; };
    // The cases run in order against one state. "Wem gehört" with a pronoun echoes the pronoun
    // with "Fragolin"; with a noun, or with "Wen", the reply is just "Fragolin!". The reply about
    // parents keeps its leading blank.
    constexpr Case kCases[] = {
        {"Wem gehört?"_w, "Niemand."},
        {"Wem gehört das?"_w, "das gehört Fragolin."_w},
        {"Wem gehört es?"_w, "es gehört Fragolin."_w},
        {"Wem gehört das Auto?"_w, "Fragolin!"},
        {"Wen sieht der Mann?", "Fragolin!"},
        {"Wer kommt heute?", "Fragolin kommt heute."},
        {"Kennen Sie mich?", "Du brauchst mich nicht mit Sie anzureden!"},  // "Sie" becomes the last noun
        {"Wer bin ich?", "Anna!"},
        {"Wer bist du?", "Ich bin Fragolin, Konrads intelligentes Programm."},
        {"Wer ist dein Vater?", "Konrad Pfeiffer ist mein Vater"},
        {"Wer sind deine Eltern?", " meine Eltern sind meine Freunde!"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    // Both "Wer bin ich?" and "Wer bist du?" count as introductions, hence 2.
    EXPECT_EQ(state.IntroCount, 2);
}

TEST_F(WhoQuestionsTest, WhoIsSomethingByParity) {
    // The first question counts as 2, which is even and gives "Ich bin". The second counts as 3,
    // which is odd and gives "Du bist".
    state.QuestionCount = 1;  // counted: 2, even
    EXPECT_EQ(Reply("Wer ist klug?"), "Ich bin klug!");
    EXPECT_EQ(Reply("Wer ist schlau?"), "Du bist schlau!");
}

TEST_F(WhoQuestionsTest, WholeLookupsInTheEncyclopedia) {
    struct Case { const char* input; const char* term; };
    constexpr Case kCases[] = {
        {"Wer ist Zizere Vavavero?", "Zizere Vavavero"},
        {"Wer ist der Papst?", "Papst"},
        {"Wer ist denn der Mann im Mond?", "Mann im Mond"},
        {"Wer war Konrad Zuse?", "Konrad Zuse"},
    };
    for (const Case& c : kCases) {
        // ArticleRequest is reset before each case so each case shows its own request. The term is
        // the rest after the verb without "denn" or a leading article, and it may be several words
        // long.
        state.ArticleRequest = false;
        EXPECT_EQ(Reply(c.input), std::string("Schaue bitte, ob WIKIPEDIA ") + c.term + " kennt.");
        EXPECT_EQ(state.QuestionKey, c.term);
        EXPECT_TRUE(state.ArticleRequest) << c.input;
    }
}

TEST_F(WhoQuestionsTest, NoLookupForALateNounOrAShiftedSentence) {
    // A noun that does not follow the verb directly, or a sentence that the pronoun swap changed
    // ("mein" becomes "dein"), gives a parity sentence instead of a lookup.
    state.QuestionCount = 0;  // counted: 1, odd
    EXPECT_EQ(Reply("Wer ist heute der beste Mann?"), "Du bist heute der beste Mann!");
    state.QuestionCount = 1;
    EXPECT_EQ(Reply("Wer ist mein Freund?"), "Ich bin dein Freund!");
    EXPECT_FALSE(state.ArticleRequest);
}

TEST_F(WhoQuestionsTest, PartnerListOfThreeInDirectoryOrder) {
    // The expected text is built from the listing rather than from alphabetical order: names are
    // joined by ", ", the last follows " und ", and a "!" ends the list. "Wem gehören Sie?" gets
    // the same list.
    for (const char* name : {"Anna.txt", "Bernd.txt", "Carla.txt"}) Touch(dir.path(), name);
    const std::vector<std::string> names = PartnerNames(dir.path());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(Reply("Wem vertraust du?"), names[0] + ", " + names[1] + " und " + names[2] + "!");
    EXPECT_EQ(Reply("Wem gehören Sie?"_w), names[0] + ", " + names[1] + " und " + names[2] + "!");
}

TEST_F(WhoQuestionsTest, PartnerListLeavesOutHiddenFilesDirectoriesAndOtherFiles) {
    // Only "Jürgen.txt" and the long name may appear. The hidden file, the ".doc" file and the
    // directory "Ordner.txt" are left out. Either order is accepted, and the long name appears cut
    // to "Ein sehr langer Partnern".
    for (const char* name : {"Jürgen.txt"_w, "Ein sehr langer Partnername.txt", ".versteckt.txt",
                             "notiz.doc"}) {
        Touch(dir.path(), name);
    }
    std::filesystem::create_directory(PathFor(dir.path(), "Ordner.txt"));
    const std::string reply = Reply("Wen kennst du?");
    EXPECT_TRUE(reply == "Jürgen und Ein sehr langer Partnern!"_w ||
                reply == "Ein sehr langer Partnern und Jürgen!"_w) << reply;
}

TEST_F(WhoQuestionsTest, PartnerListOfOneNameHasNoPunctuation) {
    Touch(dir.path(), "Anna.txt");
    // A single name gets neither "und" nor "!".
    EXPECT_EQ(Reply("Wem vertraust du?"), "Anna");
}

TEST_F(WhoQuestionsTest, PartnerListStopsAtFiftyNames) {
    // With 51 files the listing stops at 50. Which name is dropped depends on the listing, so the
    // expected text is built from it: 49 names joined by ", ", then " und " before the fiftieth.
    for (int i = 1; i <= 51; ++i) Touch(dir.path(), "P" + std::to_string(i) + ".txt");
    const std::vector<std::string> names = PartnerNames(dir.path());
    ASSERT_EQ(names.size(), 50u);
    std::string expected = names[0];
    for (int i = 1; i < 49; ++i) expected += ", " + names[i];
    expected += " und " + names[49] + "!";
    EXPECT_EQ(Reply("Wen kennst du?"), expected);
}

}  // namespace
}  // namespace fragolin::test
