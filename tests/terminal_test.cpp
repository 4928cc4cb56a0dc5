// The terminal dialog, run as the built program with piped standard input.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "text/text.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

// Runs a whole dialog on the given input in the program's directory.
int RunDialog(Program& program, const std::string& input) {
    program.Write(input);
    return program.Wait();
}

constexpr const char* kStatisticsAtStart = "Fragen: null,  Antworten: null,  Mensch: null,  Maschine: null";

TEST(TerminalTest, FirstDialogShowsEveryLineAndSavesTheFiles) {
    Program program;
    ASSERT_EQ(RunDialog(program, "Hans\nWas kann man gut essen?\n\n"), 0) << program.Err();
    const std::vector<std::string> lines = program.OutLines();
    const std::vector<std::string> expected = {
        "Wie heißt du?"_w,
        "Frage-Antwort-Datei plaudo.ant wird angelegt",
        "Hallo Hans. Ich bin Fragolin, Konrads intelligentes Programm.",
        "Ich möchte mich mit dir unterhalten, um dir meine Intelligenz zu beweisen. "_w
        "Ich will auch wissen, ob du Mensch oder Maschine bist.",
        "-> Bitte das Eingabefeld benutzen und mit ENTER abschließen!"_w,
        " Ich bitte auch darum, Groß- und Kleinschreibung zu beachten!"_w,
        "",
        "HEADER",
        "Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen.",
        "Hans: Was kann man gut essen?",
        "Fragolin: Ich esse am liebsten Pixelsalat.",
        kStatisticsAtStart,
        "Hans: ",
        "Fragolin: Du hast wohl keine Lust mehr?!",
        kStatisticsAtStart,
        "Dialog wird als Datei Hans.txt gespeichert.",
    };
    ASSERT_EQ(lines.size(), expected.size()) << program.Out();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == std::string("HEADER")) {
            EXPECT_TRUE(std::regex_match(lines[i], std::regex("   Dialog vom [1-9][0-9]?\\. [A-Za-z\xE4]+ [0-9]{4}, [0-2][0-9]:[0-5][0-9] ")))
                << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i;
        }
    }
    EXPECT_EQ(program.Files(), (std::vector<std::string>{"Hans.txt", "plaudo.ant", "plaudo.frg"}));
    // The transcript file holds the transcript lines, with CR LF.
    std::vector<std::string> transcript(expected.begin() + 2, expected.end() - 1);
    transcript.erase(std::remove(transcript.begin(), transcript.end(), kStatisticsAtStart), transcript.end());
    transcript[5] = lines[7];
    std::string file;
    for (const std::string& line : transcript) file += line + "\r\n";
    EXPECT_EQ(Slurp(program.Work() / "Hans.txt"), file);
    EXPECT_EQ(program.Out().find('\x1b'), std::string::npos);  // no escape sequences into a pipe
}

TEST(TerminalTest, SecondDialogShowsTheEarlierTranscriptAndANewHeader) {
    Program first;
    ASSERT_EQ(RunDialog(first, "Hans\nHallo.\n"), 0);
    const std::vector<std::string> earlier = SplitLines(Utf8ToCp1252(Slurp(first.Work() / "Hans.txt")));

    Program second;
    fs::copy(first.Work(), second.Work(), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    ASSERT_EQ(RunDialog(second, "Hans\n"), 0);
    std::vector<std::string> lines = second.OutLines();
    ASSERT_EQ(lines.size(), 1 + earlier.size() + 4);
    EXPECT_EQ(lines[0], "Wie heißt du?"_w);
    for (std::size_t i = 0; i < earlier.size(); ++i) EXPECT_EQ(lines[1 + i] + "\r", earlier[i]);
    EXPECT_EQ(lines[1 + earlier.size()], "");
    EXPECT_TRUE(lines[2 + earlier.size()].starts_with("   Dialog vom "));
    EXPECT_EQ(lines[3 + earlier.size()], "Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen.");
    EXPECT_EQ(lines.back(), "Dialog wird als Datei Hans.txt gespeichert.");
}

TEST(TerminalTest, EmptyNameOrNoInputEndsTouchingNoFile) {
    for (const char* input : {"\n", ""}) {
        Program program;
        EXPECT_EQ(RunDialog(program, input), 0);
        EXPECT_EQ(program.OutLines(), std::vector<std::string>{"Wie heißt du?"_w});
        EXPECT_TRUE(program.Files().empty());
    }
}

TEST(TerminalTest, UnsafeNameIsRefusedAndAskedAgain) {
    Program program;
    ASSERT_EQ(RunDialog(program, "../Hans\nHans\n"), 0);
    const std::vector<std::string> lines = program.OutLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Wie heißt du?"_w);
    EXPECT_TRUE(lines[1].starts_with("Der Name darf weder")) << lines[1];
    EXPECT_EQ(lines[2], "Wie heißt du?"_w);
    EXPECT_EQ(program.Files(), (std::vector<std::string>{"Hans.txt", "plaudo.ant", "plaudo.frg"}));
}

TEST(TerminalTest, SignalsEndTheDialogAndSave) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Program program;
        program.Write("Hans\nHallo.\n");
        ASSERT_TRUE(program.WaitForOutput("Maschine: ")) << program.Out();
        program.Signal(signal);
        EXPECT_EQ(program.Wait(), 0) << signal;
        const std::vector<std::string> lines = program.OutLines();
        EXPECT_EQ(lines.back(), "Dialog wird als Datei Hans.txt gespeichert.") << signal;
        const std::vector<std::string> saved = SplitLines(Slurp(program.Work() / "Hans.txt"));
        ASSERT_FALSE(saved.empty());
        EXPECT_TRUE(saved.back().starts_with("Fragolin: ")) << signal;
    }
}

TEST(TerminalTest, OutputIsUtf8AndTheTranscriptFileIsNamedInUtf8WithWindows1252Inside) {
    // The name typed in UTF-8, and once as a Windows-1252 byte, which is not UTF-8.
    for (const char* name : {"J\xC3\xBCrgen\n", "J\xFCrgen\n"}) {
        Program program;
        ASSERT_EQ(RunDialog(program, name), 0);
        EXPECT_NE(program.Out().find("Hallo J\xC3\xBCrgen. "), std::string::npos);
        EXPECT_NE(program.Out().find("Wie hei\xC3\x9Ft du?"), std::string::npos);
        const fs::path transcript = program.Work() / "J\xC3\xBCrgen.txt";
        ASSERT_TRUE(fs::exists(transcript));
        const std::string content = Slurp(transcript);
        EXPECT_TRUE(content.starts_with("Hallo J\xFCrgen. Ich bin Fragolin")) << content;
        EXPECT_NE(content.find("\r\n"), std::string::npos);
    }
}

TEST(TerminalTest, NoticesNeverBeginWithAPrefix) {
    Program program;
    ASSERT_EQ(RunDialog(program, "Fragen\n\n"), 0);
    const std::vector<std::string> lines = program.OutLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("- ") + kStatisticsAtStart), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Fragen: "), lines.end());  // the partner's own line
}

TEST(TerminalTest, TraceNamesTheRuleOnTheLineAfterEachReply) {
    Program program({"--console", "--trace"});
    ASSERT_EQ(RunDialog(program, "Hans\nWas ist 3 mal 4?\nWer ist Goethe?\nIch bin heute froh.\n"), 0) << program.Err();
    const std::vector<std::string> lines = program.OutLines();
    std::vector<std::string> afterReplies;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].starts_with("Hans: ")) afterReplies.push_back(lines[i + 2]);
    }
    const std::vector<std::string> expected = {"[Regel: Rechnung]", "[Regel: Wer-Frage]",
                                               "[Regel: Aussage/Nächste Frage]"_w};
    EXPECT_EQ(afterReplies, expected) << program.Out();
}

TEST(TerminalTest, DialogThatCannotStartSaysWhyAndFails) {
    Program program({"--console"}, true);  // the working directory is gone
    const int status = RunDialog(program, "Hans\nHallo.\n");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_NE(program.Err().find("Der Dialog kann nicht beginnen"), std::string::npos) << program.Err();
}

// The program at a terminal (a pseudo-terminal here), typed at key by key.
class TerminalSession {
public:
    explicit TerminalSession(const fs::path& directory) {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(directory.c_str()) != 0) _exit(126);
            execl(FRAGOLIN_BINARY, FRAGOLIN_BINARY, "--console", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalSession() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }

    void Type(const std::string& keys) {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Reads what the program shows until the screen output ends with the text.
    bool WaitForScreenEnding(const std::string& utf8) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!screen_.ends_with(utf8)) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
        }
        return true;
    }
    // Waits for the program to end and gives its exit status (-1 when it had to be
    // killed). The keys are typed again every second while it runs: the line editor
    // may drop keys that arrive while it switches the terminal's mode.
    int Wait(const std::string& keysToRepeat) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(std::exchange(pid_, -1), nullptr, 0);
                return -1;
            }
            ReadSome();
            // The program may end meanwhile; a key that then finds no reader is of no account.
            [[maybe_unused]] const ssize_t ignored = write(terminal_, keysToRepeat.data(), keysToRepeat.size());
        }
        pid_ = -1;
        while (ReadSome() && std::chrono::steady_clock::now() < deadline) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Screen() const { return screen_; }

private:
    bool ReadSome() {
        pollfd wait = {terminal_, POLLIN, 0};
        if (poll(&wait, 1, 1000) < 0) return false;
        if (wait.revents == 0) return true;
        char chunk[1024];
        const ssize_t count = read(terminal_, chunk, sizeof chunk);
        if (count <= 0) return false;
        screen_.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    int terminal_ = -1;
    pid_t pid_ = -1;
    std::string screen_;
};

TEST(TerminalTest, AtATerminalTheLineCanBeEditedAndCtrlDEndsTheDialog) {
    TempDir directory;
    TerminalSession session(directory.path());
    ASSERT_TRUE(session.WaitForScreenEnding("Wie hei\xC3\x9Ft du? ")) << session.Screen();
    session.Type("J\xC3\xBCrgen\r");
    ASSERT_TRUE(session.WaitForScreenEnding("J\xC3\xBCrgen: ")) << session.Screen();
    session.Type("Hallo du\x7F\x7F" "du da.\r");  // two keys rubbed out
    ASSERT_TRUE(session.WaitForScreenEnding("Maschine: null\r\nJ\xC3\xBCrgen: ")) << session.Screen();
    EXPECT_EQ(session.Wait("\x04"), 0);
    EXPECT_NE(session.Screen().find("Dialog wird als Datei J\xC3\xBCrgen.txt gespeichert."), std::string::npos);
    const std::string saved = Slurp(directory.path() / "J\xC3\xBCrgen.txt");
    EXPECT_NE(saved.find("\r\nJ\xFCrgen: Hallo du da.\r\nFragolin: "), std::string::npos) << saved;
}

TEST(TerminalTest, OptionsGiveTheirExitStatus) {
    Program help({"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.Out().find("--seed"), std::string::npos);
    Program wrong({"--colour"});
    EXPECT_EQ(wrong.Wait(), 2);
    EXPECT_NE(wrong.Err().find("--seed"), std::string::npos);
}

}  // namespace
}  // namespace fragolin::test
