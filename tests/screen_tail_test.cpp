// The last screenful of the earlier transcript, read from the end of its file.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell/screen_tail.hpp"
#include "support/temp_dir.hpp"
#include "text/data_file.hpp"

namespace fragolin::test {
namespace {

std::string Repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
}

std::vector<std::string> LinesFrom(const FileLines& lines, std::size_t first) {
    std::vector<std::string> shown;
    for (std::size_t i = first; i < lines.size(); ++i) shown.push_back(lines[i]);
    return shown;
}

TEST(ScreenTailTest, ShowsTheLinesThatTheWholeFileWouldShow) {
    constexpr std::size_t kRows = 12;
    constexpr std::size_t kColumns = 40;
    const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, one column
    const std::string cases[] = {
        Repeated("Hans: eine Zeile\r\n", 500),
        Repeated("kurz\r\n", 5),
        // Every line of the first tail fits: it takes fewer bytes than a screen holds.
        Repeated(Repeated(emoji, 39) + "\n", 100),
        // The last line is longer than the first tail and is shown alone.
        Repeated("kurz\r\n", 100) + std::string(5000, 'x'),
        Repeated("kurz\r\n", 100) + std::string(5000, 'x') + "\r\n",
        std::string(5000, 'x'),
    };
    for (const std::string& bytes : cases) {
        TempDir dir;
        const std::filesystem::path path = dir.path() / "Hans.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        const FileHandle file = OpenRegularFile(path, O_RDONLY);
        const FileLines whole(bytes);
        const std::size_t expectedFirst = FirstLineThatFits(whole, kRows, kColumns);

        const ScreenTail tail = LastScreenful(EarlierTranscript(file.get(), path), kRows, kColumns);
        const std::string label = testing::PrintToString(bytes.substr(0, 30));
        EXPECT_EQ(LinesFrom(tail.lines, tail.first), LinesFrom(whole, expectedFirst)) << label;
        EXPECT_EQ(tail.first > 0, expectedFirst > 0) << label;
    }
}

}  // namespace
}  // namespace fragolin::test
