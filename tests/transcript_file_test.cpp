// The partner's transcript read at the opening of a dialog: what the journal learns of
// the earlier file, and the earlier lines read on demand.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.hpp"
#include "text/data_file.hpp"
#include "text/earlier_transcript.hpp"
#include "text/file_lines.hpp"
#include "text/text.hpp"
#include "text/transcript_journal.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// kChunk is the size of the pieces EarlierTranscript reads. The fixtures place line ends and
// multi-byte characters around multiples of it.
constexpr std::size_t kChunk = EarlierTranscript::kChunkBytes;

// Copies the lines through size() and operator[] so they can be compared as a vector.
Lines AllOf(const FileLines& lines) {
    Lines all;
    for (std::size_t i = 0; i < lines.size(); ++i) all.push_back(lines[i]);
    return all;
}

// Files whose lines end in every way, with and without a final line end, in both
// encodings, with a byte order mark, and with lines and characters cut by a chunk's end.
std::vector<std::string> SmallFiles() {
    return {"a\r\nb\r\n", "a\rb\r", "a\nbc", "a\n\rb", "a\r\r\n", "\r\n\r\n", "\n",
            "\xEF\xBB\xBF" "\xC3\xA4\r\n\xC3\xB6", "x\xC3\xA4\ny\n", "Gr\xFC\xDF" "e\r\nJ\xFCrgen\r\n"};
}
std::vector<std::string> FilesAcrossChunks() {
    // A filler of kChunk-1 bytes puts the next byte at offset kChunk-1 and the one after it at
    // kChunk, so "\r\n" is split between them. The two umlaut files put C3 at kChunk-1 and A4 at
    // kChunk: 2 + (kChunk-3) and 3 + (kChunk-4) bytes both come before them.
    const std::string filler(kChunk - 1, 'x');
    return {filler + "\r\nb\r\n", filler + "\rb", filler + "\r\r\n", filler + "\r", filler + "\n\n",
            "a\n" + std::string(2 * kChunk + 5, 'y'),
            "\xC3\xA4" + std::string(kChunk - 3, 'x') + "\xC3\xA4\r\n\xC3\xB6",
            "\xEF\xBB\xBF" + std::string(kChunk - 4, 'x') + "\xC3\xA4\n"};
}

class TranscriptFileTest : public ::testing::Test {
protected:
    // Binary mode writes the line ends exactly as given.
    void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Every test uses this one name in the fixture's temporary directory, so each Write replaces
    // the previous content.
    fs::path Path() const { return dir.path() / "Hans.txt"; }
    // The file with these bytes, open while the test runs.
    EarlierTranscript Open(const std::string& bytes) {
        Write(bytes);
        // The handle is kept in the fixture so the descriptor given to EarlierTranscript outlives
        // this call; each Open replaces the previous handle.
        file = OpenRegularFile(Path(), O_RDONLY);
        return EarlierTranscript(file.get(), Path());
    }

    TempDir dir;
    FileHandle file;
};

TEST_F(TranscriptFileTest, JournalAppendsInTheEncodingAndLineEndOfTheEarlierFile) {
    const std::string windows1252 = "Grüße"_w;
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e";
    const std::string umlaut = "\xC3\xA4";
    const std::string longLine(kChunk + 100, 'x');
    struct Case { std::string earlier; std::string appended; };
    // The first line end in the file decides the ending, so "a\nb\r\n" gives "\n". An empty file
    // gives "\r\n" and Windows-1252. A file not ending in '\r' or '\n', including one holding only
    // a byte order mark, first gets a line end. A byte order mark, or UTF-8 without any invalid
    // byte anywhere in the file, gives UTF-8; an invalid byte past the first chunk still gives
    // Windows-1252. A "\r\n" split at the chunk's end still counts as one line end.
    const Case cases[] = {
        {"", windows1252 + "\r\n"},
        {"a\r\n", windows1252 + "\r\n"},
        {"a\nb\r\n", windows1252 + "\n"},
        {"a\rb\r", windows1252 + "\r"},
        {"a\nb\r", "\n" + windows1252 + "\n"},
        {"a\r\nb\r", windows1252 + "\r\n"},
        {"a", "\r\n" + windows1252 + "\r\n"},
        {"\xEF\xBB\xBF", "\r\n" + utf8 + "\r\n"},
        {"\xEF\xBB\xBF" "a\n", utf8 + "\n"},
        {umlaut + "\n", utf8 + "\n"},
        // The first byte that is no UTF-8 lies beyond the first chunk, or there is none.
        {umlaut + "\n" + longLine + "\xE4\n", windows1252 + "\n"},
        {umlaut + "\n" + longLine + umlaut + "\n", utf8 + "\n"},
        // The first line end lies beyond the first chunk, or is split by its end.
        {longLine + "\r\n", windows1252 + "\r\n"},
        {std::string(kChunk - 1, 'x') + "\r\n" + "b\n", windows1252 + "\r\n"},
        {std::string(kChunk - 1, 'x') + "\rb\n", windows1252 + "\r"},
    };
    // Each case rewrites the file and appends one line through a fresh journal. The old bytes must
    // stay untouched, followed by the appended text.
    for (const Case& c : cases) {
        Write(c.earlier);
        TranscriptJournal journal(Path());
        journal.Add(windows1252);
        journal.Write();
        journal.Close();
        // The label prints only the first 20 bytes so the long-line cases stay readable.
        EXPECT_EQ(Read(), c.earlier + c.appended) << testing::PrintToString(c.earlier.substr(0, 20));
    }
}

TEST_F(TranscriptFileTest, TailHoldsTheLinesThatStartWithinTheLastBytes) {
    for (const std::string& bytes : SmallFiles()) {
        const FileLines whole(bytes);
        // The expected lines are computed independently. The byte order mark is skipped only when
        // the file is judged UTF-8, and FindLines gives each line's start offset in what remains.
        const std::size_t skipped = ByteOrderMarkSize(bytes, LooksLikeUtf8(bytes));
        const std::vector<LineRange> ranges = FindLines(std::string_view(bytes).substr(skipped));
        const EarlierTranscript earlier = Open(bytes);
        for (std::size_t count = 0; count <= bytes.size() + 1; ++count) {
            // from is the first offset within the last count bytes and never lies before the byte
            // order mark; count runs one past the size and is clamped. For "a\nbc" (4 bytes) and
            // count 2, from is 2, so only "bc", which starts at offset 2, is expected.
            const std::size_t from = std::max(skipped, bytes.size() - std::min(count, bytes.size()));
            Lines expected;
            for (std::size_t i = 0; i < ranges.size(); ++i) {
                // A line is expected whole whenever it starts at or after from.
                if (ranges[i].start + skipped >= from) expected.push_back(whole[i]);
            }
            const EarlierTranscript::Tail tail = earlier.LastLines(count);
            const std::string label = testing::PrintToString(bytes) + ", last " + std::to_string(count);
            EXPECT_EQ(AllOf(tail.lines), expected) << label;
            // linesBefore must be true exactly when some line of the file was left out; for count
            // 0 it is true whenever the file has lines.
            EXPECT_EQ(tail.linesBefore, expected.size() < whole.size()) << label;
        }
    }
}

TEST_F(TranscriptFileTest, EveryLineIsHandedOutInOrderAlsoAcrossChunkBorders) {
    std::vector<std::string> files = SmallFiles();
    for (const std::string& bytes : FilesAcrossChunks()) files.push_back(bytes);
    for (const std::string& bytes : files) {
        Lines handed;
        // The temporary from Open lives until the end of the full expression, so ForEachLine runs
        // on a live object. The lines it hands out must equal FileLines' split of the whole
        // content.
        Open(bytes).ForEachLine([&](std::string_view line) { handed.emplace_back(line); });
        EXPECT_EQ(handed, AllOf(FileLines(bytes))) << testing::PrintToString(bytes.substr(0, 20));
    }
}

TEST_F(TranscriptFileTest, FileWithAByteOrderMarkOnlyHoldsNoLines) {
    // An empty file and a file holding only a byte order mark have no lines. "\n" holds one empty
    // line, and two bytes of a byte order mark are not a mark, so they are content.
    EXPECT_TRUE(Open("").empty());
    EXPECT_TRUE(Open("\xEF\xBB\xBF").empty());
    EXPECT_FALSE(Open("\n").empty());
    EXPECT_FALSE(Open("\xEF\xBB").empty());
}

}  // namespace
}  // namespace fragolin::test
