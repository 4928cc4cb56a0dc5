// Line files: line ends, encodings, safe replacing, atomic appending, listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "text/line_file.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each test gets a fresh TempDir. The helpers read and write bytes directly and bypass the
// line-file code, so the tests see the exact bytes on disk.
class LineFileTest : public ::testing::Test {
protected:
    // Binary mode means no newline translation, and an existing file is truncated.
    void WriteRaw(const std::string& diskName, const std::string& bytes) {
        std::ofstream out(dir.path() / diskName, std::ios::binary);
        out << bytes;
    }
    std::string ReadRaw(const std::string& diskName) {
        std::ifstream in(dir.path() / diskName, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // The sorted names let a test prove that the directory holds only the expected files and no
    // temporary one.
    std::vector<std::string> DirectoryEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

// "\r\n" is one line end, and a lone "\r" or "\n" is one each. "\n\r" is two ends, with an empty
// line between them. In "a\r\r\n", the "\r" ends "a" and the "\r\n" ends an empty line. A last
// line with no end still counts. An empty file gives an empty list, not nullopt.
TEST_F(LineFileTest, ReadAcceptsEveryLineEnd) {
    struct Case { std::string bytes; Lines lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {" x \n\n", {" x ", ""}},
    };
    for (const auto& c : cases) {
        WriteRaw("f.txt", c.bytes);
        EXPECT_EQ(ReadLines(dir.path(), "f.txt"), c.lines) << testing::PrintToString(c.bytes);
    }
}

// UTF-8 input, with or without a BOM, comes back as Windows-1252 (the _w literals), and the BOM is
// dropped. Windows-1252 bytes are taken as they are, and plain ASCII reads the same either way.
TEST_F(LineFileTest, ReadTakesUtf8OrWindows1252) {
    struct Case { std::string bytes; Lines lines; };
    const Case cases[] = {
        {"J\xC3\xBCrgen\r\n\xE2\x82\xAC 5\r\n", {"Jürgen"_w, "€ 5"_w}},
        {"Jürgen\r\n€ 5\r\n"_w, {"Jürgen"_w, "€ 5"_w}},
        {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\n", {"Grüße"_w}},
        {"plain\n", {"plain"}},
    };
    for (const auto& c : cases) {
        WriteRaw("f.txt", c.bytes);
        EXPECT_EQ(ReadLines(dir.path(), "f.txt"), c.lines) << testing::PrintToString(c.bytes);
    }
}

// A missing file, a directory, or a name that leaves the directory all give nullopt here, where
// PathFor throws.
TEST_F(LineFileTest, ReadOfMissingFileOrDirectoryGivesNothing) {
    fs::create_directory(dir.path() / "sub.txt");
    EXPECT_EQ(ReadLines(dir.path(), "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadLines(dir.path(), "sub.txt"), std::nullopt);
    EXPECT_EQ(ReadLines(dir.path(), "../x"), std::nullopt);
}

// Empty and dot names, separators, absolute paths and an embedded NUL throw; the explicit length 3
// makes the NUL reach PathFor. A name that only starts with dots, like "..a.txt", is allowed, and
// a Windows-1252 name is mapped to its UTF-8 form on disk.
TEST_F(LineFileTest, NamesMustStayInsideTheDirectory) {
    for (std::string_view bad : {"", ".", "..", "a/b", "/etc/passwd", "../x.txt"}) {
        EXPECT_THROW(PathFor(dir.path(), bad), FileError) << bad;
    }
    EXPECT_THROW(PathFor(dir.path(), std::string_view("a\0b", 3)), FileError);
    EXPECT_EQ(PathFor(dir.path(), "..a.txt"), dir.path() / "..a.txt");
    EXPECT_EQ(PathFor(dir.path(), "Jürgen.txt"_w), dir.path() / "J\xC3\xBCrgen.txt");
}

// The Windows-1252 name is looked up by its UTF-8 disk name. An invalid name such as ".." gives
// false instead of throwing.
TEST_F(LineFileTest, FileExistsUsesTheDiskName) {
    WriteRaw("J\xC3\xBCrgen.txt", "x");
    EXPECT_TRUE(FileExists(dir.path(), "Jürgen.txt"_w));
    EXPECT_FALSE(FileExists(dir.path(), "Juergen.txt"));
    EXPECT_FALSE(FileExists(dir.path(), ".."));
}

// Every line, the last one too, ends in CRLF, and an empty line is a bare CRLF. ü, ß and € come
// out as the single bytes FC, DF and 80.
TEST_F(LineFileTest, WriteGivesWindows1252WithCrLfUnderAUtf8Name) {
    WriteLinesReplacing(dir.path(), "Jürgen.txt"_w, {"Grüße"_w, "", "5 €"_w});
    EXPECT_EQ(ReadRaw("J\xC3\xBCrgen.txt"), "Gr\xFC\xDF" "e\r\n\r\n5 \x80\r\n");
    EXPECT_EQ(ReadLines(dir.path(), "Jürgen.txt"_w), (Lines{"Grüße"_w, "", "5 €"_w}));
}

// Shorter content fully replaces longer content with no old bytes left over, and an empty list
// gives a zero-byte file.
TEST_F(LineFileTest, WriteReplacesTheOldFileAndLeavesNoTemporaryFile) {
    WriteRaw("Hans.txt", "old\r\nlonger content\r\n");
    WriteLinesReplacing(dir.path(), "Hans.txt", {"new"});
    EXPECT_EQ(ReadRaw("Hans.txt"), "new\r\n");
    WriteLinesReplacing(dir.path(), "Hans.txt", {});
    EXPECT_EQ(ReadRaw("Hans.txt"), "");
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"Hans.txt"}));
}

// The owner-only mode set on the old file must survive the replacement.
TEST_F(LineFileTest, ReplacementKeepsThePermissions) {
    WriteRaw("Hans.txt", "old\r\n");
    fs::permissions(dir.path() / "Hans.txt", fs::perms::owner_read | fs::perms::owner_write);
    WriteLinesReplacing(dir.path(), "Hans.txt", {"new"});
    EXPECT_EQ(fs::status(dir.path() / "Hans.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The 100 lines come to about 2.6 KB, far above the 64 held by FileSizeLimit in this block. The
// braces end the limit before the checks read the file.
TEST_F(LineFileTest, FailedWriteKeepsTheOldFile) {
    WriteRaw("Hans.txt", "old\r\n");
    const Lines many(100, "a line that will not fit");
    {
        FileSizeLimit limit(64);
        EXPECT_THROW(WriteLinesReplacing(dir.path(), "Hans.txt", many), FileError);
    }
    EXPECT_EQ(ReadRaw("Hans.txt"), "old\r\n");
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"Hans.txt"}));
}

// A non-empty directory at the target name stands in the way of the replacement. The error text
// must carry the caller's Windows-1252 name, and the directory with its content must be left as it
// was.
TEST_F(LineFileTest, FailedReplaceRemovesTheTemporaryFileAndNamesTheFile) {
    const std::string diskName = "J\xC3\xBCrgen.txt";
    fs::create_directories(dir.path() / diskName / "inside");
    try {
        WriteLinesReplacing(dir.path(), "Jürgen.txt"_w, {"x"});
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("Jürgen.txt"_w), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / diskName / "inside"));
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{diskName}));
}

TEST_F(LineFileTest, WriteIntoMissingDirectoryFails) {
    EXPECT_THROW(WriteLinesReplacing(dir.path() / "missing", "Hans.txt", {"x"}), FileError);
}

// Lines are added after the existing ones with CRLF; here ü is written as the Windows-1252 byte
// FC.
TEST_F(LineFileTest, AppendAddsCrLfLinesToTheEnd) {
    WriteRaw("plaudo.ant", "q\r\na\r\n");
    AppendLines(dir.path(), "plaudo.ant", {"Frage?", "Antwort mit ü"_w});
    EXPECT_EQ(ReadRaw("plaudo.ant"), "q\r\na\r\nFrage?\r\nAntwort mit \xFC\r\n");
}

// A last line with no end, whether the file uses CRLF or LF, is ended first, so "a" and "Frage?"
// stay separate lines.
TEST_F(LineFileTest, AppendCompletesATornLastLineFirst) {
    for (const char* torn : {"q\r\na", "q\na"}) {
        WriteRaw("plaudo.ant", torn);
        AppendLines(dir.path(), "plaudo.ant", {"Frage?", "Antwort"});
        EXPECT_EQ(ReadLines(dir.path(), "plaudo.ant"), (Lines{"q", "a", "Frage?", "Antwort"})) << torn;
    }
}

// In a UTF-8 file the Windows-1252 "Köln" (F6) is written as UTF-8 C3 B6. In a Windows-1252 file
// the two characters C3 A4 must read back as those two, not merge into one UTF-8 character.
TEST_F(LineFileTest, AppendKeepsTheEncodingOfTheFile) {
    WriteRaw("plaudo.ant", "M\xC3\xBCnchen\r\n");  // UTF-8
    AppendLines(dir.path(), "plaudo.ant", {"K\xF6ln"});
    EXPECT_EQ(ReadRaw("plaudo.ant"), "M\xC3\xBCnchen\r\nK\xC3\xB6ln\r\n");
    WriteRaw("plaudo.ant", "K\xF6ln\r\n");  // Windows-1252
    AppendLines(dir.path(), "plaudo.ant", {"\xC3\xA4"});
    EXPECT_EQ(ReadLines(dir.path(), "plaudo.ant"), (Lines{"K\xF6ln", "\xC3\xA4"}));
}

// The bytes C3 A4 form valid UTF-8 if written unchanged. Both replacing and appending must still
// read them back as the two Windows-1252 characters they were.
TEST_F(LineFileTest, LinesThatWouldReadAsUtf8ReadBackAsWritten) {
    const Lines lines = {"Hans: \xC3\xA4", "plain"};  // Windows-1252 "Ã¤"
    WriteLinesReplacing(dir.path(), "Hans.txt", lines);
    EXPECT_EQ(ReadLines(dir.path(), "Hans.txt"), lines);
    WriteRaw("plaudo.ant", "q\r\n");
    AppendLines(dir.path(), "plaudo.ant", lines);
    EXPECT_EQ(ReadLines(dir.path(), "plaudo.ant"), (Lines{"q", lines[0], lines[1]}));
}

// Without the fourth argument, a missing file throws and is not created. With it set to true, the
// file is created.
TEST_F(LineFileTest, AppendToMissingFileFailsUnlessCreating) {
    EXPECT_THROW(AppendLines(dir.path(), "plaudo.ant", {"x"}), FileError);
    EXPECT_FALSE(fs::exists(dir.path() / "plaudo.ant"));
    AppendLines(dir.path(), "plaudo.ant", {"x"}, true);
    EXPECT_EQ(ReadRaw("plaudo.ant"), "x\r\n");
}

// The file holds 6 bytes, and the long question alone passes the limit of 16. After the throw the
// file must be cut back to exactly its old bytes.
TEST_F(LineFileTest, AppendFailureIsReportedAndUndone) {
    WriteRaw("plaudo.ant", "q\r\na\r\n");
    FileSizeLimit limit(16);
    EXPECT_THROW(AppendLines(dir.path(), "plaudo.ant", {"a question that is too long", "x"}), FileError);
    EXPECT_EQ(ReadRaw("plaudo.ant"), "q\r\na\r\n") << "the part written is cut off again";
}

// The first call, with no lines and creation on, makes an empty file. Each thread appends 200
// pairs of 3000-byte lines. The check needs 800 lines in all, with each odd line being its own
// question plus "?", so no pair is split or mixed with the other thread's.
TEST_F(LineFileTest, ConcurrentAppendsNeverInterleave) {
    AppendLines(dir.path(), "plaudo.ant", {}, true);
    const std::string first(3000, 'a');
    const std::string second(3000, 'b');
    constexpr int kRounds = 200;
    auto appendMany = [&](const std::string& text) {
        for (int i = 0; i < kRounds; ++i) AppendLines(dir.path(), "plaudo.ant", {text, text + "?"});
    };
    std::thread a(appendMany, first);
    std::thread b(appendMany, second);
    a.join();
    b.join();
    const auto lines = ReadLines(dir.path(), "plaudo.ant");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 4u * kRounds);
    for (std::size_t i = 0; i < lines->size(); i += 2) {
        const std::string& question = (*lines)[i];
        ASSERT_TRUE(question == first || question == second) << "line " << i;
        ASSERT_EQ((*lines)[i + 1], question + "?") << "line " << i + 1;
    }
}

// Only regular files ending in exactly ".txt" and not starting with a dot are listed: "Hans.TXT",
// ".txt", ".hidden.txt" and the directory "folder.txt" are left out. Names come back in
// Windows-1252, and the sort makes the order irrelevant.
TEST_F(LineFileTest, ListShowsVisibleRegularTextFilesOnly) {
    for (const char* name : {"Hans.txt", "J\xC3\xBCrgen.txt", ".hidden.txt", ".txt", "notes.md", "a.txt.bak", "Hans.TXT"}) {
        WriteRaw(name, "x");
    }
    fs::create_directory(dir.path() / "folder.txt");
    auto names = ListTextFiles(dir.path(), 100);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Hans.txt", "Jürgen.txt"_w}));
}

// The limit caps the count, so 0 gives none, and a missing directory gives an empty list rather
// than a throw.
TEST_F(LineFileTest, ListStopsAtTheLimit) {
    for (int i = 0; i < 5; ++i) WriteRaw("p" + std::to_string(i) + ".txt", "x");
    EXPECT_EQ(ListTextFiles(dir.path(), 3).size(), 3u);
    EXPECT_TRUE(ListTextFiles(dir.path(), 0).empty());
    EXPECT_TRUE(ListTextFiles(dir.path() / "missing", 10).empty());
}

}  // namespace
}  // namespace fragolin::test
