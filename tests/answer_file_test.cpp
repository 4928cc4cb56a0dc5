// The question-answer file: seeding, lookups pair by pair, learning, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "text/line_file.hpp"
#include "engine/answer_file.hpp"
#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

const std::string kSeededContent =
    "Wer hat dich programmiert?\r\n"
    "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert.\r\n"_w;

class AnswerFileTest : public EngineTest {
protected:
    std::filesystem::path FilePath() const { return dir.path() / "plaudo.ant"; }

    std::string FileContent() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteFile(const std::string& content) const {
        std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << content;
    }

    FoundAnswer Find(std::string_view key) const { return FindAnswer(dir.path(), key); }
};

TEST_F(AnswerFileTest, FreshDirectoryGetsExactlyTheSeededPair) {
    TempDir fresh;
    EXPECT_TRUE(CreateAnswerFile(fresh.path()));
    std::ifstream in(fresh.path() / "plaudo.ant", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(content, kSeededContent);
    EXPECT_FALSE(CreateAnswerFile(fresh.path())) << "an existing file is only opened";
    EXPECT_EQ(FileContent(), kSeededContent);
}

TEST_F(AnswerFileTest, AnswerFileThatIsNoFileFailsAtStart) {
    TempDir other;
    std::filesystem::create_directory(other.path() / "plaudo.ant");
    EXPECT_THROW(CreateAnswerFile(other.path()), FileError);
}

TEST_F(AnswerFileTest, LookupComparesThirtyCharactersWithCaseOfAToZIgnored) {
    WriteFile(kSeededContent +
              "Was ist die Hauptstadt von Frankreich?\r\nParis\r\n"
              "Ärgerst du dich?\r\nNie.\r\n"_w);
    struct Case { const char* key; bool found; const char* answer; };
    const Case kCases[] = {
        {"Wer hat dich programmiert?", true,
         "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w},
        {"WER HAT DICH PROGRAMMIERT?", true,
         "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w},
        {"wer hat dich programmiert?", true,
         "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w},
        {"Wer hat dich programmiert", false, ""},  // a short key must match whole
        {"Wer hat dich", false, ""},
        {"Was ist die Hauptstadt von Frankfurt?", true, "Paris"},  // same first 30
        {"Was ist die Hauptstadt von Italien?", false, ""},
        // Character 31 differs: still the stored question; character 30 differs: not.
        {"Was ist die Hauptstadt von FraXkreich?", true, "Paris"},
        {"Was ist die Hauptstadt von FrXnkreich?", false, ""},
        {"ärgerst du dich?"_w, false, ""},  // umlauts keep their case
        {"ÄRGERST DU DICH?"_w, true, "Nie."},
    };
    for (const Case& c : kCases) {
        const FoundAnswer result = Find(c.key);
        EXPECT_EQ(result.found, c.found) << c.key;
        EXPECT_EQ(result.answer, c.answer) << c.key;
    }
}

TEST_F(AnswerFileTest, EarlierPairWinsAndAQuestionLineIsNeverTakenAsAnswer) {
    WriteFile("Wie alt bist du?\r\nWer hat dich programmiert?\r\n"
              "Wie alt bist du eigentlich heute?\r\nZehn.\r\n"
              "Wie alt bist du?\r\nZwanzig.\r\n");
    EXPECT_EQ(Find("Wie alt bist du?").answer, "Wer hat dich programmiert?");
    // Answer lines are skipped, so a key equal to an answer line is not found.
    EXPECT_FALSE(Find("Zehn.").found);
    EXPECT_EQ(Find("Wie alt bist du eigentlich heute?").answer, "Zehn.");
}

TEST_F(AnswerFileTest, OddLineCountReadsAnEmptyLastAnswer) {
    WriteFile(kSeededContent + "Bist du müde?\r\n"_w);
    const FoundAnswer found = Find("Bist du müde?"_w);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.answer, "");

    const FoundQuestion about = FindQuestionAbout(dir.path(), "Zebra");
    EXPECT_FALSE(about.found);
    EXPECT_EQ(about.lastQuestion, "Bist du müde?"_w);
    EXPECT_EQ(about.answer, "");
}

TEST_F(AnswerFileTest, QuestionAboutAWordFindsTheFirstMentionOrFallsBackToTheLastPair) {
    WriteFile(kSeededContent +
              "Wie groß ist ein Elefant?\r\nRiesig.\r\n"_w
              "Was frisst ein Elefant?\r\nGras.\r\n"
              "Magst du Tee?\r\nJa.\r\n");
    const FoundQuestion elephant = FindQuestionAbout(dir.path(), "Elefant");
    EXPECT_TRUE(elephant.found);
    EXPECT_EQ(elephant.question, "Wie groß ist ein Elefant?"_w);
    EXPECT_EQ(elephant.answer, "Riesig.");

    const FoundQuestion lower = FindQuestionAbout(dir.path(), "elefant");  // case-sensitive
    EXPECT_FALSE(lower.found);
    EXPECT_EQ(lower.lastQuestion, "Magst du Tee?");
    EXPECT_EQ(lower.answer, "Ja.");
}

TEST_F(AnswerFileTest, SeededFileAloneFallsBackToTheSeededPair) {
    const FoundQuestion about = FindQuestionAbout(dir.path(), "Zebra");
    EXPECT_FALSE(about.found);
    EXPECT_EQ(about.lastQuestion, "Wer hat dich programmiert?");
    EXPECT_EQ(about.answer, "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w);
}

TEST_F(AnswerFileTest, LearnedAnswerIsAppendedAndFoundLater) {
    LearnAnswer(dir.path(), "Wie alt bist du?", "Ich bin 30.");
    EXPECT_EQ(FileContent(), kSeededContent + "Wie alt bist du?\r\nIch bin 30.\r\n");
    EXPECT_EQ(Find("Wie alt bist du?").answer, "Ich bin 30.");
}

TEST_F(AnswerFileTest, LearnedPairAfterAnOddLastLineStaysAPair) {
    WriteFile(kSeededContent + "Bist du müde?"_w);  // no answer, not even a line end
    LearnAnswer(dir.path(), "Wie alt bist du?", "Ich bin 30.");
    EXPECT_EQ(FileContent(), kSeededContent + "Bist du müde?\r\n\r\nWie alt bist du?\r\nIch bin 30.\r\n"_w);
    EXPECT_EQ(Find("Wie alt bist du?").answer, "Ich bin 30.");
}

TEST_F(AnswerFileTest, StoredAnswerBecomesTheReplyUnchanged) {
    state.QuestionKey = "wer hat dich programmiert?";
    EXPECT_TRUE(engine.AnswerFromFile());
    EXPECT_EQ(state.Answer, "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w);

    state.Answer = "Du wiederholst dich! - ";
    state.QuestionKey = "Wer bist du?";
    EXPECT_FALSE(engine.AnswerFromFile());
    EXPECT_EQ(state.Answer, "Du wiederholst dich! - ");
}

TEST_F(AnswerFileTest, DeletedFileFailsEveryOperationWithoutRecreatingIt) {
    std::filesystem::remove(FilePath());
    EXPECT_THROW(Find("Wer hat dich programmiert?"), FileError);
    EXPECT_THROW(FindQuestionAbout(dir.path(), "Elefant"), FileError);
    EXPECT_THROW(LearnAnswer(dir.path(), "Wie alt bist du?", "Ich bin 30."), FileError);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    try {
        Find("Wer hat dich programmiert?");
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("plaudo.ant"), std::string::npos);
    }
}

TEST_F(AnswerFileTest, DeletedFileAbortsTheTurnAndTheDialogGoesOn) {
    std::filesystem::remove(FilePath());
    EXPECT_THROW(Reply("Wer hat dich programmiert?"), FileError);
    EXPECT_EQ(Reply("Was kann man gut essen?"), "Ich esse am liebsten Pixelsalat.");
    ASSERT_TRUE(CreateAnswerFile(dir.path()));
    state.QuestionKey = "Wer hat dich programmiert?";
    EXPECT_TRUE(engine.AnswerFromFile());
}

}  // namespace
}  // namespace fragolin::test
