// The partner's transcript read at the opening of a dialog: what the journal learns of
// the earlier file, and the earlier lines read on demand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"
#include "text/transcript_journal.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 65536;

class TranscriptFileTest : public ::testing::Test {
protected:
    void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    fs::path Path() const { return dir.path() / "Hans.txt"; }

    TempDir dir;
};

TEST_F(TranscriptFileTest, JournalAppendsInTheEncodingAndLineEndOfTheEarlierFile) {
    const std::string windows1252 = "Grüße"_w;
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e";
    const std::string umlaut = "\xC3\xA4";
    const std::string longLine(kChunk + 100, 'x');
    struct Case { std::string earlier; std::string appended; };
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
    for (const Case& c : cases) {
        Write(c.earlier);
        TranscriptJournal journal(Path());
        journal.Add(windows1252);
        journal.Write();
        journal.Close();
        EXPECT_EQ(Read(), c.earlier + c.appended) << testing::PrintToString(c.earlier.substr(0, 20));
    }
}

}  // namespace
}  // namespace fragolin::test
