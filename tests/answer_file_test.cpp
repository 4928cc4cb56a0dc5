// The question-answer file: seeding, lookups pair by pair, learning, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/line_file.hpp"
#include "engine/answer_file.hpp"
#include "support/engine_fixture.hpp"
#include "support/file_size_limit.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// The pair CreateAnswerFile writes into a new directory, with CR LF line ends and the answer
// converted to Windows-1252 by _w.
const std::string kSeededContent =
    "Wer hat dich programmiert?\r\n"
    "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert.\r\n"_w;

// EngineTest supplies dir, engine and state; the helpers read and write plaudo.ant byte for byte,
// so line ends and encodings reach the file unchanged.
class AnswerFileTest : public EngineTest {
protected:
    std::filesystem::path FilePath() const { return dir.path() / "plaudo.ant"; }

    std::string FileContent() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Truncates and rewrites the same file in place, unlike the rename case of
    // ChangedFileAnswersAsIfReadAfresh.
    void WriteFile(const std::string& content) const {
        std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << content;
    }

    FoundAnswer Find(std::string_view key) { return engine.answers.FindAnswer(key); }

    // Keeps the earlier bytes, so a file can grow after engine.answers has already held its pairs.
    void AppendToFile(const std::string& bytes) const {
        std::ofstream(FilePath(), std::ios::binary | std::ios::app) << bytes;
    }
};

// What the lookups tell about a file: every line as a key, and a few words.
std::vector<std::string> Lookups(AnswerFile& file, const std::filesystem::path& directory) {
    // A fingerprint of how a file answers; equal fingerprints of the held file and a fresh
    // AnswerFile show that both give the same results for every stored line and for four words,
    // the last a single high byte.
    std::vector<std::string> seen;
    // A missing file gives no keys here instead of failing.
    for (const std::string& line : ReadLines(directory, "plaudo.ant").value_or(std::vector<std::string>{})) {
        const FoundAnswer found = file.FindAnswer(line);
        seen.push_back(line + " -> " + (found.found ? found.answer : "(none)"));
    }
    for (std::string_view word : {"Elefant", "Tee", "Zebra", "\xFC"}) {
        const FoundQuestion about = file.FindQuestionAbout(word);
        seen.push_back(std::string(word) + (about.found ? " found " : " not found ") + about.question + " | " +
                       about.answer + " | " + about.lastQuestion);
    }
    return seen;
}

TEST_F(AnswerFileTest, FreshDirectoryGetsExactlyTheSeededPair) {
    TempDir fresh;
    EXPECT_TRUE(CreateAnswerFile(fresh.path()));
    std::ifstream in(fresh.path() / "plaudo.ant", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(content, kSeededContent);
    EXPECT_FALSE(CreateAnswerFile(fresh.path())) << "an existing file is only opened";
    // The fixture's own directory is expected to hold the same seeded pair.
    EXPECT_EQ(FileContent(), kSeededContent);
}

TEST_F(AnswerFileTest, AnswerFileThatIsNoFileFailsAtStart) {
    TempDir other;
    // A directory with the file's name makes the start fail instead of creating or opening the
    // file.
    std::filesystem::create_directory(other.path() / "plaudo.ant");
    EXPECT_THROW(CreateAnswerFile(other.path()), FileError);
}

TEST_F(AnswerFileTest, LookupComparesThirtyCharactersWithCaseOfAToZIgnored) {
    WriteFile(kSeededContent +
              "Was ist die Hauptstadt von Frankreich?\r\nParis\r\n"
              "Ärgerst du dich?\r\nNie.\r\n"_w);
    struct Case { const char* key; bool found; const char* answer; };
    // Keys of at least 30 characters compare only their first 30. "Was ist die Hauptstadt von "
    // takes 27, so "Fra" ends at 30: "Frankfurt" matches, "FraX" differs at 31 and matches, "FrX"
    // differs at 30 and fails. Shorter keys must equal the whole question. Only a to z fold their
    // case, so a lowercase umlaut misses a stored capital one.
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
    // The file is read in pairs, so its second line is an answer even though it reads as a
    // question, and the later "Wie alt bist du?" pair loses to the first.
    WriteFile("Wie alt bist du?\r\nWer hat dich programmiert?\r\n"
              "Wie alt bist du eigentlich heute?\r\nZehn.\r\n"
              "Wie alt bist du?\r\nZwanzig.\r\n");
    EXPECT_EQ(Find("Wie alt bist du?").answer, "Wer hat dich programmiert?");
    // Answer lines are skipped, so a key equal to an answer line is not found.
    EXPECT_FALSE(Find("Zehn.").found);
    EXPECT_EQ(Find("Wie alt bist du eigentlich heute?").answer, "Zehn.");
}

TEST_F(AnswerFileTest, OddLineCountReadsAnEmptyLastAnswer) {
    // The last question has no answer line; it is found with an empty answer and becomes the last
    // pair for the fallback.
    WriteFile(kSeededContent + "Bist du müde?\r\n"_w);
    const FoundAnswer found = Find("Bist du müde?"_w);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.answer, "");

    const FoundQuestion about = engine.answers.FindQuestionAbout("Zebra");
    EXPECT_FALSE(about.found);
    EXPECT_EQ(about.lastQuestion, "Bist du müde?"_w);
    EXPECT_EQ(about.answer, "");
}

TEST_F(AnswerFileTest, QuestionAboutAWordFindsTheFirstMentionOrFallsBackToTheLastPair) {
    WriteFile(kSeededContent +
              "Wie groß ist ein Elefant?\r\nRiesig.\r\n"_w
              "Was frisst ein Elefant?\r\nGras.\r\n"
              "Magst du Tee?\r\nJa.\r\n");
    // Unlike FindAnswer, FindQuestionAbout compares case-sensitively. It gives the first question
    // that mentions the word, and otherwise the last question with its answer.
    const FoundQuestion elephant = engine.answers.FindQuestionAbout("Elefant");
    EXPECT_TRUE(elephant.found);
    EXPECT_EQ(elephant.question, "Wie groß ist ein Elefant?"_w);
    EXPECT_EQ(elephant.answer, "Riesig.");

    const FoundQuestion lower = engine.answers.FindQuestionAbout("elefant");  // case-sensitive
    EXPECT_FALSE(lower.found);
    EXPECT_EQ(lower.lastQuestion, "Magst du Tee?");
    EXPECT_EQ(lower.answer, "Ja.");
}

TEST_F(AnswerFileTest, SeededFileAloneFallsBackToTheSeededPair) {
    const FoundQuestion about = engine.answers.FindQuestionAbout("Zebra");
    EXPECT_FALSE(about.found);
    EXPECT_EQ(about.lastQuestion, "Wer hat dich programmiert?");
    EXPECT_EQ(about.answer, "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w);
}

TEST_F(AnswerFileTest, LearnedAnswerIsAppendedAndFoundLater) {
    // The pair goes at the end, each line ending in CR LF, and is found at once.
    engine.answers.Learn("Wie alt bist du?", "Ich bin 30.");
    EXPECT_EQ(FileContent(), kSeededContent + "Wie alt bist du?\r\nIch bin 30.\r\n");
    EXPECT_EQ(Find("Wie alt bist du?").answer, "Ich bin 30.");
}

TEST_F(AnswerFileTest, LearnedPairIsWrittenSoThatItReadsBackAsLearned) {
    // In a UTF-8 file the learned pair is written in UTF-8 as well, and stored answers come back
    // in Windows-1252.
    WriteFile("Wo wohnst du?\r\nIn M\xC3\xBCnchen.\r\n");  // UTF-8
    engine.answers.Learn("Wie heißt du?"_w, "Jürgen"_w);
    EXPECT_EQ(FileContent(), "Wo wohnst du?\r\nIn M\xC3\xBCnchen.\r\nWie hei\xC3\x9Ft du?\r\nJ\xC3\xBCrgen\r\n");
    EXPECT_EQ(Find("Wo wohnst du?").answer, "In München."_w);

    // In a plain ASCII file, learned Windows-1252 bytes that would also read as UTF-8 must come
    // back as the same bytes, both from the held pairs and from a fresh read.
    WriteFile("q\r\na\r\n");  // plain ASCII, then Windows-1252 "Ã¤" that looks like UTF-8
    engine.answers.Learn("x?", "\xC3\xA4");
    EXPECT_EQ(Find("x?").answer, "\xC3\xA4");
    EXPECT_EQ(Find("q").answer, "a");
    AnswerFile fresh(dir.path());
    EXPECT_EQ(Lookups(engine.answers, dir.path()), Lookups(fresh, dir.path()));
}

TEST_F(AnswerFileTest, StoredAnswerBecomesTheReplyUnchanged) {
    // A hit replaces state.Answer with the stored answer; a miss returns false and leaves the text
    // already composed.
    state.QuestionKey = "wer hat dich programmiert?";
    EXPECT_TRUE(engine.AnswerFromFile());
    EXPECT_EQ(state.Answer, "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w);

    state.Answer = "Du wiederholst dich! - ";
    state.QuestionKey = "Wer bist du?";
    EXPECT_FALSE(engine.AnswerFromFile());
    EXPECT_EQ(state.Answer, "Du wiederholst dich! - ");
}

// Each of the three operations throws and none creates the file again; the message names the file.
TEST_F(AnswerFileTest, DeletedFileFailsEveryOperationWithoutRecreatingIt) {
    std::filesystem::remove(FilePath());
    EXPECT_THROW(Find("Wer hat dich programmiert?"), FileError);
    EXPECT_THROW(engine.answers.FindQuestionAbout("Elefant"), FileError);
    EXPECT_THROW(engine.answers.Learn("Wie alt bist du?", "Ich bin 30."), FileError);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    try {
        Find("Wer hat dich programmiert?");
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("plaudo.ant"), std::string::npos);
    }
}

// A failing lookup ends only that turn; the next reply comes from another rule, and after the file
// is created again lookups succeed.
TEST_F(AnswerFileTest, DeletedFileAbortsTheTurnAndTheDialogGoesOn) {
    std::filesystem::remove(FilePath());
    EXPECT_THROW(Reply("Wer hat dich programmiert?"), FileError);
    EXPECT_EQ(Reply("Was kann man gut essen?"), "Ich esse am liebsten Pixelsalat.");
    ASSERT_TRUE(CreateAnswerFile(dir.path()));
    state.QuestionKey = "Wer hat dich programmiert?";
    EXPECT_TRUE(engine.AnswerFromFile());
}

// However the file changed between two lookups, the held pairs answer as a fresh read.
TEST_F(AnswerFileTest, ChangedFileAnswersAsIfReadAfresh) {
    // Each case first looks up "Tee?" so that the pairs are held, then changes the file in one of
    // three ways and compares against a fresh read. The cases cover a line completed by an append,
    // CR LF split across writes, a change of encoding, and a replacement of equal size.
    enum class Change { Append, RewriteInPlace, ReplaceByRename };
    struct Case { const char* what; std::string before; std::string after; Change change; };
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e Elefant?\r\nJa\r\n";
    const Case kCases[] = {
        {"a pair added", kSeededContent, kSeededContent + "Wie alt ist ein Elefant?\r\nAlt.\r\n", Change::Append},
        {"a question line continued", "Q1\r\nA1\r\nMagst du T", "Q1\r\nA1\r\nMagst du Tee?\r\nJa.\r\n", Change::Append},
        {"an answer line continued", "Tee?\r\nhal", "Tee?\r\nhalb\r\nZebra?\r\n", Change::Append},
        {"CR LF cut between CR and LF", "Tee?\r\nJa\r", "Tee?\r\nJa\r\nElefant?\r\n", Change::Append},
        {"lone CR line ends", "Tee?\rJa\r", "Tee?\rJa\rElefant?\rNein\r", Change::Append},
        {"UTF-8 stays UTF-8", utf8, utf8 + "M\xC3\xBC" "de Tee?\r\nNein\r\n", Change::Append},
        {"UTF-8 turned Windows-1252", utf8, utf8 + "M\xFC" "de Tee?\r\nNein\r\n", Change::Append},
        {"plain text turned UTF-8", "Tee?\r\nJa\r\n", "Tee?\r\nJa\r\nM\xC3\xBC" "de?\r\n", Change::Append},
        {"UTF-8 character cut in two", utf8 + "M\xC3", utf8 + "M\xC3\xBC" "de?\r\n", Change::Append},
        {"empty file filled", "", kSeededContent, Change::Append},
        {"rewritten longer", "Tee?\r\nJa\r\n", "Elefant?\r\nGrau\r\nTee?\r\nJa\r\n", Change::RewriteInPlace},
        {"rewritten shorter", kSeededContent, "Tee?\r\nJa\r\n", Change::RewriteInPlace},
        {"replaced, same size", "Tee?\r\nJa\r\n", "Tee?\r\nNe\r\n", Change::ReplaceByRename},
    };
    for (const Case& c : kCases) {
        WriteFile(c.before);
        Find("Tee?");
        switch (c.change) {
        // Each after starts with its before, so only the new tail is appended.
        case Change::Append: AppendToFile(c.after.substr(c.before.size())); break;
        case Change::RewriteInPlace: WriteFile(c.after); break;
        case Change::ReplaceByRename:
            std::ofstream(dir.path() / "new", std::ios::binary) << c.after;
            std::filesystem::rename(dir.path() / "new", FilePath());
            break;
        }
        AnswerFile fresh(dir.path());
        EXPECT_EQ(Lookups(engine.answers, dir.path()), Lookups(fresh, dir.path())) << c.what;
    }
}

// After a successful lookup has held the pairs, the deletion must still be noticed and must give
// the same message as a missing file at start.
TEST_F(AnswerFileTest, FileDeletedAfterALookupFailsTheNextWithTheSameMessage) {
    EXPECT_TRUE(Find("Wer hat dich programmiert?").found);
    std::filesystem::remove(FilePath());
    try {
        Find("Wer hat dich programmiert?");
        ADD_FAILURE() << "a lookup in a deleted file succeeded";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Die Frage-Antwort-Datei plaudo.ant kann nicht gelesen werden.");
    }
}

// A file left with a torn last line or a question without answer (by a crash or an
// older version) gets the new pair on lines of its own, aligned as a pair.
TEST_F(AnswerFileTest, LearningAfterATornOrHalfPairKeepsThePairsAligned) {
    // A question torn before its line end gets that line end and an empty answer line; a complete
    // question without an answer gets an empty answer line; a torn answer gets only its line end;
    // a lone CR already ends the line. The new pair then starts on a line of its own.
    struct Case { std::string before; std::string after; };
    const Case kCases[] = {
        {"Q1\r\nA1\r\nQ2", "Q1\r\nA1\r\nQ2\r\n\r\nNeu?\r\nJa.\r\n"},
        {"Q1\r\nA1\r\nQ2\r\n", "Q1\r\nA1\r\nQ2\r\n\r\nNeu?\r\nJa.\r\n"},
        {"Q1\r\nA1\r\nQ2\r\nA2 hal", "Q1\r\nA1\r\nQ2\r\nA2 hal\r\nNeu?\r\nJa.\r\n"},
        {"Q1\r\nA1\r", "Q1\r\nA1\rNeu?\r\nJa.\r\n"},
        {"", "Neu?\r\nJa.\r\n"},
    };
    for (const Case& c : kCases) {
        WriteFile(c.before);
        engine.answers.Learn("Neu?", "Ja.");
        EXPECT_EQ(FileContent(), c.after) << testing::PrintToString(c.before);
        AnswerFile fresh(dir.path());  // what was learned is held as a fresh read finds it
        EXPECT_EQ(Lookups(engine.answers, dir.path()), Lookups(fresh, dir.path())) << testing::PrintToString(c.before);
        EXPECT_EQ(Find("Neu?").answer, "Ja.") << testing::PrintToString(c.before);
        // Q1 is absent only from the empty file, where the lookup gives an empty answer.
        EXPECT_EQ(Find("Q1").answer, c.before.empty() ? "" : "A1");
    }
}

// The size limit, in force only inside the braces, lets just 10 bytes of the pair fit. The file
// must end as it began, with no half pair left, so a later Learn still appends a whole pair and
// the failed question is not found.
TEST_F(AnswerFileTest, FullDiskInTheMiddleOfAnAppendStillPairsEveryQuestionWithItsAnswer) {
    {
        FileSizeLimit limit(kSeededContent.size() + 10);
        EXPECT_THROW(engine.answers.Learn("Wie alt bist du?", "Ich bin 30."), FileError);
    }
    EXPECT_EQ(FileContent(), kSeededContent);
    engine.answers.Learn("Magst du Tee?", "Ja.");
    EXPECT_EQ(FileContent(), kSeededContent + "Magst du Tee?\r\nJa.\r\n");
    EXPECT_EQ(Find("Magst du Tee?").answer, "Ja.");
    EXPECT_FALSE(Find("Wie alt bist du?").found);
}

}  // namespace
}  // namespace fragolin::test
