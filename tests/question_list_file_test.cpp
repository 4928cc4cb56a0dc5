// The question list on disk: the list file and the log of changes made since it was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/question_list_file.hpp"
#include "support/temp_dir.hpp"
#include "text/line_file.hpp"

namespace fragolin::test {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own temporary folder with a QuestionListFile over plaudo.frg in it; the
// helpers read and write the list file and its log directly, past that object.
class QuestionListFileTest : public testing::Test {
protected:
    std::filesystem::path Log() const { return dir.path() / ".plaudo.frg.log"; }
    std::string LogBytes() const {
        std::ifstream in(Log(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Appends raw bytes with nothing added, so a test can leave a partial record at the end of the
    // log.
    void AppendToLog(const std::string& bytes) const { std::ofstream(Log(), std::ios::binary | std::ios::app) << bytes; }
    void WriteList(const Lines& lines) const { WriteLinesReplacing(dir.path(), "plaudo.frg", lines); }
    // Reads the list file alone, without the log; "(none)" tells an absent file from an empty one.
    Lines ListFile() const { return ReadLinesIfPresent(dir.path(), "plaudo.frg").value_or(Lines{"(none)"}); }

    TempDir dir;
    // Declared after dir, so the folder exists before this object is built from its path.
    QuestionListFile file{dir.path(), "plaudo.frg"};
};

// Each case gives the list as saved, the list now, and how many questions were taken and added in
// between.
TEST(QuestionListChangesTest, ChangesAreTheQuestionsTakenFromTheFrontAndThoseAddedAtTheEnd) {
    struct Case {
        Lines saved, now;
        uint64_t takenCount, addedCount;
        Lines taken, added;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"b", "c"}, 1, 0, {"a"}, {}},
        {{"a", "b"}, {"a", "b", "x"}, 0, 1, {}, {"x"}},
        {{"a", "b"}, {"b", "x", "y"}, 1, 2, {"a"}, {"x", "y"}},
        {{"a", "a"}, {"a"}, 1, 0, {"a"}, {}},
        {{"a"}, {"y"}, 2, 2, {"a"}, {"y"}},  // x added and taken again: in neither part
        {{}, {}, 1, 1, {}, {}},
    };
    for (const Case& c : cases) {
        const QuestionListChanges changes =
            ChangesSince({c.saved.begin(), c.saved.end()}, c.now, c.takenCount, c.addedCount);
        EXPECT_EQ(changes.taken, c.taken);
        EXPECT_EQ(changes.added, c.added);
        // Recorded against a list file holding saved, they read back as now.
        TempDir dir;
        WriteLinesReplacing(dir.path(), "plaudo.frg", c.saved);
        QuestionListFile file(dir.path(), "plaudo.frg");
        file.Record(changes);
        EXPECT_EQ(file.Read(), c.now);
    }
}

// Record touches only the log; the list file keeps its old text until WriteList folds the log into
// it and deletes the log.
TEST_F(QuestionListFileTest, RecordedChangesAreReadBackBeforeTheListIsWrittenAndAfter) {
    WriteList({"Magst du Katzen?", "Wo wohnst du?"});
    file.Record({{"Magst du Katzen?"}, {"Sind Katzen Tiere?"}});
    // The expected list shows a taken question removed though it is not at the front, and "Gibt es
    // nicht?", never on the list, passed over.
    file.Record({{"Sind Katzen Tiere?", "Gibt es nicht?"}, {"Ist Berlin eine Stadt?"}});
    const Lines expected = {"Wo wohnst du?", "Ist Berlin eine Stadt?"};
    EXPECT_EQ(ListFile(), (Lines{"Magst du Katzen?", "Wo wohnst du?"}));  // only the log changed
    // A new object reads the files again, so the log on disk is what carries the changes, not the
    // first object's memory.
    EXPECT_EQ(QuestionListFile(dir.path(), "plaudo.frg").Read(), expected);

    file.WriteList();
    EXPECT_EQ(ListFile(), expected);
    EXPECT_FALSE(std::filesystem::exists(Log()));
    EXPECT_EQ(file.Read(), expected);
}

TEST_F(QuestionListFileTest, WithoutAListFileTheLogAloneMakesTheList) {
    EXPECT_EQ(file.Read(), Lines{});
    file.Record({{}, {"Wo wohnst du?"}});
    EXPECT_EQ(file.Read(), Lines{"Wo wohnst du?"});
    file.WriteList();
    EXPECT_EQ(ListFile(), Lines{"Wo wohnst du?"});
}

// The log is bound to the list file it was written against; once that file is replaced, the taken
// "Magst du Katzen?" no longer applies.
TEST_F(QuestionListFileTest, ALogWrittenAgainstAnotherListFileIsNotApplied) {
    WriteList({"Magst du Katzen?"});
    file.Record({{"Magst du Katzen?"}, {}});
    WriteList({"Magst du Katzen?", "Wo wohnst du?"});  // replaced by hand: the log is stale
    EXPECT_EQ(file.Read(), (Lines{"Magst du Katzen?", "Wo wohnst du?"}));

    file.Record({{}, {"Sind Katzen Tiere?"}});  // starts the log anew
    EXPECT_EQ(file.Read(), (Lines{"Magst du Katzen?", "Wo wohnst du?", "Sind Katzen Tiere?"}));
}

// The partial record at the end is left out by Read, and the next Record removes it before its own
// record follows.
TEST_F(QuestionListFileTest, ATornLastRecordIsNotAppliedAndTheNextRecordCutsItOff) {
    WriteList({"Magst du Katzen?"});
    file.Record({{}, {"Wo wohnst du?"}});
    AppendToLog("-Magst du Ka");
    EXPECT_EQ(file.Read(), (Lines{"Magst du Katzen?", "Wo wohnst du?"}));

    file.Record({{}, {"Sind Katzen Tiere?"}});
    EXPECT_EQ(LogBytes().find("Magst du Ka"), std::string::npos) << LogBytes();
    EXPECT_EQ(file.Read(), (Lines{"Magst du Katzen?", "Wo wohnst du?", "Sind Katzen Tiere?"}));
}

// A folder in the log's place makes Read throw FileError, with the log's name in the message.
TEST_F(QuestionListFileTest, ALogThatCannotBeReadFailsTheReadNamingIt) {
    std::filesystem::create_directory(Log());
    try {
        file.Read();
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(".plaudo.frg.log"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace fragolin::test
