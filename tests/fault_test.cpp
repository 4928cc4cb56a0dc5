// The built program under faults: killed at random moments, a full disk, a second
// dialog with the same partner, a closed standard input and FIFOs in place of files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "support/program.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Passed to every WaitAtMost call below as the upper bound on how long one run of the program may
// take.
constexpr auto kAtOnce = 20s;  // far more than any start needs, even under the sanitizers

// Opens in binary mode, so the CR LF line ends in the test strings reach the file unchanged, and
// replaces any earlier content of the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The CR LF lines of bytes that end with a line end.
std::vector<std::string> CrLfLines(std::string_view bytes) {
    // A trailing piece without its CR LF is dropped, so a half-written last line never counts as a
    // line: "a\r\nb" gives {"a"}, and an empty input gives no lines.
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find("\r\n");
        if (end == std::string_view::npos) break;
        lines.emplace_back(bytes.substr(0, end));
        // Skips the line and its two-byte terminator, so the next search starts at the following
        // line.
        bytes.remove_prefix(end + 2);
    }
    return lines;
}

// Lists only the directory's own entries, without descending, whose names start with ".fragolin-";
// the kill test expects this list to be empty after a clean run.
std::vector<std::string> TemporaryFiles(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".fragolin-")) names.push_back(name);
    }
    return names;
}

// The partner lines fed after the name; the kill test matches each recorded turn against this list
// by position.
const std::vector<std::string> kScript = {
    "Wie geht es dir?", "Magst du Katzen?", "Ich wohne in Berlin.", "Wie alt bist du?",
    "Was ist ein Hund?", "Ist Berlin eine Stadt?", "Sind Katzen Tiere?", "Ich esse gern Kuchen.",
    "Was liest du?", "Was machst du gern?", "Kannst du rechnen?", "Wieviel ist 3 mal 4?",
};

// The name comes first, so "Hans\nWie geht es dir?\n..." makes Hans.txt the transcript that grows.
std::string ScriptInput() {
    std::string input = "Hans\n";
    for (const std::string& line : kScript) input += line + "\n";
    return input;
}

// A dialog killed at any moment keeps every earlier dialog whole, and of its own
// lines every turn before the one in flight, each partner line with its reply.
TEST(FaultTest, KillAtRandomMomentsNeverCostsMoreThanTheTurnInFlight) {
    // One complete dialog is written before any kill, so every round has an earlier dialog that
    // must stay whole.
    TempDir dir;
    {
        Program first({"--console", "--seed", "1"}, false, {dir.path(), {}});
        ASSERT_TRUE(first.Feed("Hans\nHallo.\n"));
        ASSERT_EQ(first.WaitAtMost(kAtOnce), 0) << first.Err();
    }
    std::mt19937 chance(20261215);  // fixed: the same moments in every run
    std::uniform_int_distribution<int> delayMs(0, 80);
    // Each round uses its own seed, so the replies and their lengths differ from round to round.
    for (int round = 0; round < 30; ++round) {
        // Taken afresh each round, so whatever an earlier killed round left becomes part of the
        // prefix that must survive.
        const std::string before = Slurp(dir.path() / "Hans.txt");
        Program killed({"--console", "--seed", std::to_string(round)}, false, {dir.path(), {}});
        killed.Feed(ScriptInput());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(chance)));
        // SIGKILL cannot be caught or ignored, so the program gets no chance to finish a write;
        // the checks below see exactly what reached the disk.
        killed.Signal(SIGKILL);
        killed.Wait();

        const std::string after = Slurp(dir.path() / "Hans.txt");
        // The older bytes must be an unchanged prefix, and the file must end on a complete line.
        ASSERT_TRUE(after.starts_with(before)) << "round " << round;
        ASSERT_TRUE(after.ends_with("\r\n")) << "round " << round;
        const std::vector<std::string> added = CrLfLines(std::string_view(after).substr(before.size()));
        if (added.empty()) continue;  // killed before the start was written
        // Each new dialog opens with three lines: an empty line, the "   Dialog vom " header and a
        // first Fragolin line.
        ASSERT_GE(added.size(), 3u) << "round " << round;
        EXPECT_EQ(added[0], "");
        EXPECT_TRUE(added[1].starts_with("   Dialog vom ")) << added[1];
        EXPECT_TRUE(added[2].starts_with("Fragolin: ")) << added[2];
        // After those three lines the lines must come in pairs; for example, 7 added lines mean
        // the header plus two complete turns.
        ASSERT_EQ((added.size() - 3) % 2, 0u) << "a turn without its reply, round " << round;
        // i walks the partner line of each pair, and turn indexes kScript with the same position.
        for (std::size_t i = 3, turn = 0; i < added.size(); i += 2, ++turn) {
            ASSERT_LT(turn, kScript.size());
            EXPECT_EQ(added[i], "Hans: " + kScript[turn]) << "round " << round;
            EXPECT_TRUE(added[i + 1].starts_with("Fragolin: ")) << added[i + 1];
        }
        const std::string answers = Slurp(dir.path() / "plaudo.ant");
        // plaudo.ant is read back after every kill and must likewise hold an even number of
        // complete lines.
        EXPECT_EQ(CrLfLines(answers).size() % 2, 0u) << "half a pair, round " << round;
    }
    // A last clean run with the same partner follows; after it exits with 0, no ".fragolin-" file
    // may remain in the directory, including any left by killed rounds.
    Program last({"--console"}, false, {dir.path(), {}});
    ASSERT_TRUE(last.Feed("Hans\n"));
    ASSERT_EQ(last.WaitAtMost(kAtOnce), 0) << last.Err();
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty()) << testing::PrintToString(TemporaryFiles(dir.path()));
}

// Every file may grow to this many bytes in the child: writes beyond fail as on a full disk.
std::function<void()> FullDiskAt(rlim_t bytes) {
    // Runs in the child before the program starts. Ignoring SIGXFSZ makes a write past the limit
    // fail with an error instead of ending the process, and both the soft and the hard limit are
    // set.
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

TEST(FaultTest, FullDiskKeepsEverythingSavedBeforeAndEndsWithStatusOneAndAMessage) {
    TempDir dir;
    const std::string transcript = "Hans: Hallo.\r\nFragolin: Hallo Hans.\r\n";
    // The files are larger than what the program prints, whose output files the limit holds too.
    std::string answers;
    while (answers.size() < 16384) answers += "Wer bist du?\r\nIch bin Hans.\r\n";
    // Padded with 'x' to the size of answers plus CR LF. The answers string grows in 29-byte steps
    // to 16385 bytes, so this is 16387 bytes, and the limit of 16395 leaves 8 bytes of room in
    // Hans.txt and 10 in plaudo.ant.
    const std::string transcriptBefore = transcript + std::string(answers.size() - transcript.size(), 'x') + "\r\n";
    WriteBytes(dir.path() / "Hans.txt", transcriptBefore);
    WriteBytes(dir.path() / "plaudo.ant", answers);
    WriteBytes(dir.path() / "plaudo.frg", "Magst du Katzen?\r\n");

    Program program({"--console"}, false, {dir.path(), FullDiskAt(transcriptBefore.size() + 8)});
    ASSERT_TRUE(program.Feed("Hans\nJa, sehr gern sogar.\n"));
    // A failed save must end the run with status 1.
    EXPECT_EQ(program.WaitAtMost(kAtOnce), 1);

    // Both files must stay byte for byte as they were before the run.
    EXPECT_EQ(Slurp(dir.path() / "Hans.txt"), transcriptBefore);
    EXPECT_EQ(Slurp(dir.path() / "plaudo.ant"), answers);
    const std::string err = program.Err();
    EXPECT_NE(err.find("Die Datei Hans.txt"), std::string::npos) << err;
    EXPECT_NE(err.find("Die Datei plaudo.ant"), std::string::npos) << err;
    EXPECT_NE(err.find("fehlen darin wom\xC3\xB6glich"), std::string::npos) << err;
    // No success message may reach standard output.
    EXPECT_EQ(program.Out().find("gespeichert"), std::string::npos) << program.Out();
}

TEST(FaultTest, SecondDialogWithTheSameNameIsRefusedWhileTheFirstRuns) {
    TempDir dir;
    Program first({"--console"}, false, {dir.path(), {}});
    first.Write("Hans\n");
    // Waits until the first program has printed its dialog header, so the snapshot below is taken
    // while that dialog is running.
    ASSERT_TRUE(first.WaitForOutput("Dialog vom"));
    const std::string before = Slurp(dir.path() / "Hans.txt");

    Program second({"--console"}, false, {dir.path(), {}});
    ASSERT_TRUE(second.Feed("Hans\nHallo?\n"));
    // The second start with the same name must fail with status 1 and leave the transcript
    // untouched.
    EXPECT_EQ(second.WaitAtMost(kAtOnce), 1);
    EXPECT_NE(second.Err().find("l\xC3\xA4uft schon ein Dialog"), std::string::npos) << second.Err();
    EXPECT_EQ(Slurp(dir.path() / "Hans.txt"), before);

    // After the refusal, the first dialog still accepts a turn, ends with 0 and records it.
    first.Write("Wie geht es dir?\n");
    EXPECT_EQ(first.WaitAtMost(kAtOnce), 0) << first.Err();
    EXPECT_NE(Slurp(dir.path() / "Hans.txt").find("Hans: Wie geht es dir?\r\n"), std::string::npos);
}

TEST(FaultTest, ClosedStandardInputEndsAtOnceLikeTheEndOfInput) {
    // No working directory is given, and the child closes its standard input before the program
    // starts; the run must end with 0 and write no files.
    Program program({"--console"}, false, {{}, [] { close(STDIN_FILENO); }});
    EXPECT_EQ(program.WaitAtMost(kAtOnce), 0) << program.Err();
    EXPECT_TRUE(program.Files().empty()) << testing::PrintToString(program.Files());
}

TEST(FaultTest, FifoInPlaceOfAnyFileIsRefusedAtOnce) {
    // Each name gets a fresh directory with a FIFO in place of just that one file.
    for (const char* name : {"Hans.txt", "plaudo.ant", "plaudo.frg"}) {
        TempDir dir;
        ASSERT_EQ(mkfifo((dir.path() / name).c_str(), 0600), 0);
        Program program({"--console"}, false, {dir.path(), {}});
        ASSERT_TRUE(program.Feed("Hans\nHallo.\n"));
        // The run must end with status 1, name the file in its message, and leave the FIFO in
        // place.
        EXPECT_EQ(program.WaitAtMost(kAtOnce), 1) << name;
        EXPECT_NE(program.Err().find(std::string(name) + " ist keine gew\xC3\xB6hnliche Datei"), std::string::npos)
            << program.Err();
        EXPECT_TRUE(fs::is_fifo(dir.path() / name));
    }
}

}  // namespace
}  // namespace fragolin::test
