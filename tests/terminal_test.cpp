// The terminal dialog, run as the built program with piped standard input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "text/line_file.hpp"
#include "text/text.hpp"
#include "support/program.hpp"
#include "support/screen.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

// Runs a whole dialog on the given input in the program's directory.
int RunDialog(Program& program, const std::string& input) {
    program.Write(input);
    return program.Wait();
}

// The statistics line as shown before anything is counted; it follows each reply in the first
// dialog, and a partner named Fragen could be taken for it.
constexpr const char* kStatisticsAtStart = "Fragen: null,  Antworten: null,  Mensch: null,  Maschine: null";

// Runs a first dialog with one question and an empty line, then checks every output line in order,
// the three files created and the saved transcript byte for byte.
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
    // The counts are compared first so the indexed loop below never reads past the shown lines.
    ASSERT_EQ(lines.size(), expected.size()) << program.Out();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // HEADER marks the dated header line, whose date and time change with each run, so that
        // line is matched by pattern.
        if (expected[i] == std::string("HEADER")) {
            // Three leading blanks, a day of one or two digits without a leading zero, a month
            // name, a four-digit year, hours and minutes, and a trailing blank.
            EXPECT_TRUE(std::regex_match(lines[i], std::regex("   Dialog vom [1-9][0-9]?\\. [A-Za-z\xE4]+ [0-9]{4}, [0-2][0-9]:[0-5][0-9] ")))
                << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i;
        }
    }
    // Exactly these three files, and nothing else, are in the working directory after the dialog.
    EXPECT_EQ(program.Files(), (std::vector<std::string>{"Hans.txt", "plaudo.ant", "plaudo.frg"}));
    // The transcript file holds the transcript lines, with CR LF.
    std::vector<std::string> transcript(expected.begin() + 2, expected.end() - 1);
    // Statistics lines appear on screen only; removing them does not shift the header, which comes
    // before the first of them.
    transcript.erase(std::remove(transcript.begin(), transcript.end(), kStatisticsAtStart), transcript.end());
    transcript[5] = lines[7];
    std::string file;
    // Every line of the expected file, the last included, ends with CR LF.
    for (const std::string& line : transcript) file += line + "\r\n";
    EXPECT_EQ(Slurp(program.Work() / "Hans.txt"), file);
    EXPECT_EQ(program.Out().find('\x1b'), std::string::npos);  // no escape sequences into a pipe
}

TEST(TerminalTest, SecondDialogShowsTheEarlierTranscriptAndANewHeader) {
    Program first;
    ASSERT_EQ(RunDialog(first, "Hans\nHallo.\n"), 0);
    // SplitLines leaves the CR of each CR LF on the line, which is why the shown lines below are
    // compared with a CR appended.
    const std::vector<std::string> earlier = SplitLines(Utf8ToCp1252(Slurp(first.Work() / "Hans.txt")));

    Program second;
    // Copies the first run's files, transcript and answer files included, into the second run's
    // working directory.
    fs::copy(first.Work(), second.Work(), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    ASSERT_EQ(RunDialog(second, "Hans\n"), 0);
    std::vector<std::string> lines = second.OutLines();
    // One name question, the earlier lines, then four more: a blank line, the new header, the
    // greeting and the save notice.
    ASSERT_EQ(lines.size(), 1 + earlier.size() + 4);
    EXPECT_EQ(lines[0], "Wie heißt du?"_w);
    for (std::size_t i = 0; i < earlier.size(); ++i) EXPECT_EQ(lines[1 + i] + "\r", earlier[i]);
    EXPECT_EQ(lines[1 + earlier.size()], "");
    EXPECT_TRUE(lines[2 + earlier.size()].starts_with("   Dialog vom "));
    EXPECT_EQ(lines[3 + earlier.size()], "Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen.");
    EXPECT_EQ(lines.back(), "Dialog wird als Datei Hans.txt gespeichert.");
}

// A blank name line and input that ends at once both stop after the question, and neither leaves a
// file behind.
TEST(TerminalTest, EmptyNameOrNoInputEndsTouchingNoFile) {
    for (const char* input : {"\n", ""}) {
        Program program;
        EXPECT_EQ(RunDialog(program, input), 0);
        EXPECT_EQ(program.OutLines(), std::vector<std::string>{"Wie heißt du?"_w});
        EXPECT_TRUE(program.Files().empty());
    }
}

// A name holding a path step is refused with a message and the question is asked again; the
// accepted second name creates the usual three files.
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

// Each of the three signals, sent once the first reply is out, must end the program with status 0
// and save a transcript whose last line is that reply.
TEST(TerminalTest, SignalsEndTheDialogAndSave) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Program program;
        program.Write("Hans\nHallo.\n");
        // The statistics line's last label comes after the reply, so the reply exists before the
        // signal arrives.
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

// Both name forms must give the same result: UTF-8 on screen and in the file name, Windows-1252
// bytes with CR LF inside the file.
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

// A partner named Fragen makes the statistics line look like a partner line, so it must be shown
// behind a dash and a blank while the partner's own line stays unmarked.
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
    // A partner line at i has the reply at i+1 and the trace at i+2; the bound keeps i+2 inside
    // the vector.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].starts_with("Hans: ")) afterReplies.push_back(lines[i + 2]);
    }
    const std::vector<std::string> expected = {"[Regel: Rechnung]", "[Regel: Wer-Frage]",
                                               "[Regel: Aussage/Nächste Frage]"_w};
    EXPECT_EQ(afterReplies, expected) << program.Out();
}

// The status must show failure and differ from -1, and standard error must give the German reason.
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
    // forkpty opens the pseudo-terminal at the given window size; the parent keeps the master side
    // in terminal_ and the child's id in pid_, and view_ is sized to match.
    explicit TerminalSession(const fs::path& directory, std::vector<std::string> arguments = {"--console", "--color=never"},
                             std::vector<std::string> environment = {}, int rows = 24, int columns = 80)
        : view_(rows, columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
        // Only the child runs this block, with the slave side as its terminal; it ends in execv or
        // _exit and never returns.
        if (pid_ == 0) {
            // A directory that cannot be entered ends the child with 126, which Wait reports as
            // its exit status.
            if (chdir(directory.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm", 1);
            // NO_COLOR is removed from the inherited environment so colour depends only on each
            // case's options and environment entries.
            unsetenv("NO_COLOR");
            // putenv keeps the pointer rather than a copy; these strings belong to the child's
            // copy of the vector and live until execv replaces the process.
            for (std::string& entry : environment) putenv(entry.data());
            // argv starts with the binary path as program name and ends with the null pointer
            // execv needs.
            std::vector<char*> argv = {const_cast<char*>(FRAGOLIN_BINARY)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(FRAGOLIN_BINARY, argv.data());
            // Reached only when execv fails; _exit skips the exit handlers and stream flushes the
            // child inherited from the test process.
            _exit(127);
        }
    }
    // Kills and reaps a child still running, as when a test failed before Wait; Wait sets pid_ to
    // -1 after reaping, so a finished child is not signalled again.
    ~TerminalSession() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }

    void Type(const std::string& keys) {
        // A short write fails the current test instead of typing only part of the keys.
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void Signal(int signal) { kill(pid_, signal); }
    // The window gets a new size, and the program is told, as a terminal emulator does.
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        // TIOCSWINSZ on the master side sets the size the program reads; view_ is resized too, so
        // rows drawn afterwards are checked at the new width.
        ioctl(terminal_, TIOCSWINSZ, &size);
        view_.Resize(columns);
        // The signal follows the size change, so the program reads the new size when it handles
        // it.
        kill(pid_, SIGWINCH);
    }
    // Puts the terminal into the ordinary line mode, as a shell does when a job stops.
    void SetLineMode() {
        // The modes belong to the slave side, opened here by name without becoming this process's
        // controlling terminal.
        const int slave = open(ptsname(terminal_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        termios mode{};
        tcgetattr(slave, &mode);
        // ECHO with ECHOCTL would show a typed escape byte as ^[, which lets a test see whether
        // the program took its own mode back.
        mode.c_lflag |= ICANON | ECHO | ECHOCTL | ISIG | IEXTEN;
        mode.c_iflag |= ICRNL;
        tcsetattr(slave, TCSANOW, &mode);
        close(slave);
    }
    // Reads what the program shows until the screen output ends with the text.
    bool WaitForScreenEnding(const std::string& utf8) {
        // ReadSome returns true after a quiet second, so the deadline is checked at least once a
        // second; it returns false when poll fails or read gives nothing or an error.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!screen_.ends_with(utf8)) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
        }
        return true;
    }
    // Reads what the program shows until the text comes after what was there already.
    bool WaitForMore(const std::string& utf8) {
        // Only text after the current end counts, so a line already on screen must be drawn again
        // to be found.
        const std::size_t from = screen_.size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (screen_.find(utf8, from) == std::string::npos) {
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
        // WNOHANG gives 0 while the child runs; each pass reads output for up to a second, so the
        // program does not block on a full pseudo-terminal buffer.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                // pid_ is cleared before reaping so the destructor does not signal a reaped
                // process id.
                waitpid(std::exchange(pid_, -1), nullptr, 0);
                return -1;
            }
            ReadSome();
            // The program may end meanwhile; a key that then finds no reader is of no account.
            [[maybe_unused]] const ssize_t ignored = write(terminal_, keysToRepeat.data(), keysToRepeat.size());
        }
        // The child was reaped by the last waitpid, so the destructor must not kill or wait for it
        // again.
        pid_ = -1;
        // Drains what the program wrote before it ended, until reading fails or the same deadline
        // passes.
        while (ReadSome() && std::chrono::steady_clock::now() < deadline) {
        }
        // A child ended by a signal also gives -1, like one that had to be killed.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Everything the program wrote, and what a terminal shows after it.
    const std::string& Screen() const { return screen_; }
    const test::Screen& View() const { return view_; }

private:
    // Waits up to a second for output and appends what arrives to both the raw bytes and the
    // emulated screen; false means poll or read failed or read gave nothing.
    bool ReadSome() {
        pollfd wait = {terminal_, POLLIN, 0};
        if (poll(&wait, 1, 1000) < 0) return false;
        // No event means a quiet second; true lets the caller check its deadline and try again.
        if (wait.revents == 0) return true;
        char chunk[1024];
        const ssize_t count = read(terminal_, chunk, sizeof chunk);
        // A hang-up makes poll report an event and read give zero or an error, which ends every
        // waiting loop.
        if (count <= 0) return false;
        screen_.append(chunk, static_cast<std::size_t>(count));
        view_.Feed(std::string_view(chunk, static_cast<std::size_t>(count)));
        return true;
    }

    // The master side of the pseudo-terminal; -1 until forkpty succeeds.
    int terminal_ = -1;
    // -1 when no child was started or once it was reaped, which the destructor checks.
    pid_t pid_ = -1;
    // All bytes read, escapes included, for searches and failure messages.
    std::string screen_;
    // The emulated terminal, fed the same bytes, for checks on what its rows show.
    test::Screen view_;
};

TEST(TerminalTest, AtATerminalTheLineCanBeEditedAndCtrlDEndsTheDialog) {
    TempDir directory;
    TerminalSession session(directory.path());
    ASSERT_TRUE(session.WaitForScreenEnding("Wie hei\xC3\x9Ft du? ")) << session.Screen();
    session.Type("J\xC3\xBCrgen\r");
    ASSERT_TRUE(session.WaitForScreenEnding("J\xC3\xBCrgen: ")) << session.Screen();
    // The literal is split because d is a hex digit and would extend the escape; Hallo du loses du
    // to the two rubouts and gains du da., giving Hallo du da.
    session.Type("Hallo du\x7F\x7F" "du da.\r");  // two keys rubbed out
    // The statistics line ending and a new prompt show that the reply was given.
    ASSERT_TRUE(session.WaitForScreenEnding("Maschine: null\r\nJ\xC3\xBCrgen: ")) << session.Screen();
    EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    EXPECT_NE(session.Screen().find("Dialog wird als Datei J\xC3\xBCrgen.txt gespeichert."), std::string::npos);
    const std::string saved = Slurp(directory.path() / "J\xC3\xBCrgen.txt");
    // Inside the file the name is in its Windows-1252 form, and the edited line sits between CR LF
    // line ends.
    EXPECT_NE(saved.find("\r\nJ\xFCrgen: Hallo du da.\r\nFragolin: "), std::string::npos) << saved;
}

// Help exits 0 and lists the options on standard output; an unknown option exits 2 with the option
// list on standard error.
TEST(TerminalTest, OptionsGiveTheirExitStatus) {
    Program help({"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.Out().find("--seed"), std::string::npos);
    Program wrong({"--colour"});
    EXPECT_EQ(wrong.Wait(), 2);
    EXPECT_NE(wrong.Err().find("--seed"), std::string::npos);
}


// ---- At a terminal --------------------------------------------------------------

// A session in the directory, the name typed and the first dialog prompt shown.
void StartAsHans(TerminalSession& session) {
    ASSERT_TRUE(session.WaitForScreenEnding("Wie hei\xC3\x9Ft du? ")) << session.Screen();
    session.Type("Hans\r");
    // Enter at a terminal sends CR; the screen ending in the partner prompt means the dialog is
    // waiting for a line.
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
}

// Lines of the saved transcript, each still ending in CR since the file uses CR LF.
std::vector<std::string> TranscriptOf(const fs::path& directory) {
    return SplitLines(Slurp(directory / "Hans.txt"));
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// At 30 columns the 41-character line wraps: Hans: plus XHallo Welt, wie geht es fills exactly 30
// columns, and the blank before dir starts the next row.
TEST(TerminalTest, AfterAResizeTheLineIsDrawnAgainAtTheNewWidth) {
    TempDir directory;
    TerminalSession session(directory.path());
    StartAsHans(session);
    session.Type("Hallo Welt");
    ASSERT_TRUE(session.WaitForScreenEnding("Hallo Welt"));
    session.Resize(24, 30);
    ASSERT_TRUE(session.WaitForMore("Hans: Hallo Welt")) << session.Screen();
    // Longer than the new width, then edited at its start: only an editor that knows the
    // width puts the cursor back in the right row.
    session.Type(", wie geht es dir heute?\x01X");
    // X appearing means the editor moved to the line start and inserted there, before Enter is
    // sent.
    ASSERT_TRUE(session.WaitForMore("X"));
    session.Type("\r");
    ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
    const std::vector<std::string> rows = session.View().Rows();
    const auto line = std::find(rows.begin(), rows.end(), "Hans: XHallo Welt, wie geht es");
    ASSERT_NE(line, rows.end()) << session.Screen();
    EXPECT_EQ(*(line + 1), " dir heute?");
    EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    // The transcript holds the whole line, unwrapped, with the inserted letter first.
    EXPECT_TRUE(Holds(TranscriptOf(directory.path()), "Hans: XHallo Welt, wie geht es dir heute?\r"));
}

// Stops the program mid-line, lets the terminal fall back to line mode as a shell would, continues
// the program and checks that the editor still handles keys.
TEST(TerminalTest, AfterCtrlZAndFgTheModeAndTheLineAreBack) {
    TempDir directory;
    TerminalSession session(directory.path());
    StartAsHans(session);
    session.Type("Hallo wi");
    ASSERT_TRUE(session.WaitForScreenEnding("Hallo wi"));
    session.Signal(SIGTSTP);
    // The typed part must be shown again after the stop, before the terminal's modes are changed.
    ASSERT_TRUE(session.WaitForMore("Hans: Hallo wi")) << session.Screen();
    session.SetLineMode();  // what the shell leaves while the program is stopped
    session.Signal(SIGCONT);
    // After SIGCONT the line must be drawn once more.
    ASSERT_TRUE(session.WaitForMore("Hans: Hallo wi")) << session.Screen();
    // The left arrow moves before i, so X lands between w and i: Hallo wi becomes Hallo wXi.
    session.Type("\x1b[DX\r");  // the left arrow, then one more letter
    ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
    // No ^[ means the terminal did not echo the arrow's escape byte, so the program had put the
    // terminal back into its own mode.
    EXPECT_EQ(session.Screen().find("^["), std::string::npos) << session.Screen();
    EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    EXPECT_TRUE(Holds(TranscriptOf(directory.path()), "Hans: Hallo wXi\r"));
}

// A tab is inserted as one blank, so pl, tab, x is saved as pl x.
TEST(TerminalTest, TabTypesABlankInsteadOfCompletingFileNames) {
    TempDir directory;
    TerminalSession session(directory.path());
    StartAsHans(session);
    session.Type("pl\tx\r");  // plaudo.ant and plaudo.frg are in the directory
    ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
    EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    EXPECT_TRUE(Holds(TranscriptOf(directory.path()), "Hans: pl x\r"));
}

// In the first session Up finds no earlier line and sends an empty one before a real line is
// typed; in the second, Up recalls that line from the history file.
TEST(TerminalTest, HistoryKeepsTypedLinesPerPartnerButNotTheName) {
    TempDir directory;
    {
        TerminalSession session(directory.path());
        StartAsHans(session);
        session.Type("\x1b[A\r");  // Up: nothing to recall, the name is not in the history
        ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
        session.Type("Erste Zeile\r");
        ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
        EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    }
    // The empty line from the first Up is saved, and the name never comes back as a recalled line.
    EXPECT_TRUE(Holds(TranscriptOf(directory.path()), "Hans: \r"));
    EXPECT_FALSE(Holds(TranscriptOf(directory.path()), "Hans: Hans\r"));
    ASSERT_TRUE(fs::exists(directory.path() / "Hans.verlauf"));
    {
        TerminalSession session(directory.path());
        StartAsHans(session);
        session.Type("\x1b[A\r");
        // Only the label is awaited here, not its value.
        ASSERT_TRUE(session.WaitForMore("Maschine: ")) << session.Screen();
        ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
        EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    }
    const std::vector<std::string> transcript = TranscriptOf(directory.path());
    // The transcript file is appended to across sessions, so the recalled line appears once from
    // each session.
    EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "Hans: Erste Zeile\r"), 2);
}

TEST(TerminalTest, HistoryIsLimitedAndCanBeSwitchedOff) {
    TempDir directory;
    {
        std::ofstream history(directory.path() / "Hans.verlauf");
        // A header line followed by entries numbered 0 to 799.
        history << "_HiStOrY_V2_\n";
        for (int i = 0; i < 800; ++i) history << "Zeile\\040" << i << "\n";
    }
    {
        TerminalSession session(directory.path());
        StartAsHans(session);
        EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    }
    const std::vector<std::string> kept = SplitLines(Slurp(directory.path() / "Hans.verlauf"));
    // At most 501 of the 801 written lines remain, and the newest entry is still last.
    EXPECT_LE(kept.size(), 501u);
    EXPECT_EQ(kept.back(), "Zeile\\040799");

    TempDir without;
    // A separate empty directory, with the option that switches history off.
    TerminalSession session(without.path(), {"--console", "--color=never", "--no-history"});
    StartAsHans(session);
    session.Type("Hallo\r");
    ASSERT_TRUE(session.WaitForMore("Maschine: null")) << session.Screen();
    ASSERT_TRUE(session.WaitForScreenEnding("Hans: ")) << session.Screen();
    EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
    EXPECT_FALSE(fs::exists(without.path() / "Hans.verlauf"));
}

// Ending by Ctrl-D, and by SIGINT over a half-typed line, must both remove the prompt row so the
// save notice comes right after the opening's instruction line, with no echoed ^D.
TEST(TerminalTest, CtrlDAndCtrlCLeaveOnlyTranscriptLinesOnScreen) {
    for (const bool interrupt : {false, true}) {
        TempDir directory;
        TerminalSession session(directory.path());
        StartAsHans(session);
        EXPECT_NE(session.Screen().find("Strg-D"), std::string::npos);  // the opening says how to end
        if (interrupt) {
            session.Type("Eine halbe Zei");
            ASSERT_TRUE(session.WaitForScreenEnding("Zei"));
            session.Signal(SIGINT);
            // Nothing to type again: the signal alone must end the program.
            EXPECT_EQ(session.Wait(""), 0);
        } else {
            EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
        }
        const std::vector<std::string> rows = session.View().Rows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[rows.size() - 2], "Dialog wird als Datei Hans.txt gespeichert.") << session.Screen();
        EXPECT_TRUE(rows[rows.size() - 3].starts_with("(Zum Beenden")) << session.Screen();
        EXPECT_EQ(session.Screen().find("^D"), std::string::npos);
    }
}

TEST(TerminalTest, LongEarlierTranscriptIsShortenedByScreenRowsBehindANotice) {
    struct Case { int lines; std::size_t length; int firstShown; };
    // 20 rows leave 12 for the earlier transcript; lines of 100 characters take 3 rows at 40 columns.
    const Case cases[] = {{30, 100, 26}, {13, 10, 1}, {12, 10, 0}};
    const std::string notice = "(Fr\xC3\xBChere Zeilen stehen in der Datei.)";
    for (const Case& c : cases) {
        TempDir directory;
        std::vector<std::string> earlier;
        for (int i = 0; i < c.lines; ++i) earlier.push_back(std::to_string(i) + std::string(c.length - 2, 'x'));
        WriteLinesReplacing(directory.path(), "Hans.txt", earlier);
        TerminalSession session(directory.path(), {"--console", "--color=never"}, {}, 20, 40);
        StartAsHans(session);
        const std::vector<std::string> rows = session.View().Rows();
        const auto shows = [&](int line) {
            return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.starts_with(std::to_string(line) + "x"); });
        };
        // The notice is shown exactly when some earlier lines are left out.
        EXPECT_EQ(std::find(rows.begin(), rows.end(), notice) != rows.end(), c.firstShown > 0) << session.Screen();
        EXPECT_TRUE(shows(c.firstShown)) << session.Screen();
        // The line just before the first one shown must be absent, so the cut falls in the right
        // place.
        EXPECT_TRUE(c.firstShown == 0 || !shows(c.firstShown - 1)) << session.Screen();
    }
}

// Colour is on at a terminal by default and off with NO_COLOR or --color=never.
TEST(TerminalTest, PrefixesAreColouredAtATerminalUnlessSwitchedOff) {
    struct Case { std::vector<std::string> arguments; std::vector<std::string> environment; bool coloured; };
    const Case cases[] = {
        {{"--console"}, {}, true},
        {{"--console"}, {"NO_COLOR=1"}, false},
        {{"--console", "--color=never"}, {}, false},
    };
    for (const Case& c : cases) {
        TempDir directory;
        TerminalSession session(directory.path(), c.arguments, c.environment);
        ASSERT_TRUE(session.WaitForScreenEnding("Wie hei\xC3\x9Ft du? ")) << session.Screen();
        session.Type("Hans\r");
        // The prompt is drawn once the editor has the terminal in its mode.
        ASSERT_TRUE(session.WaitForScreenEnding(c.coloured ? "Hans:\x1b[0m " : "Hans: ")) << session.Screen();
        EXPECT_EQ(session.Wait("\x04"), 0) << session.Screen();
        // The Fragolin prefix in bold cyan is present exactly in the coloured cases.
        EXPECT_EQ(session.Screen().find("\x1b[1;36mFragolin: \x1b[0m") != std::string::npos, c.coloured) << session.Screen();
    }
}

// ---- Through pipes ----------------------------------------------------------------

// True when the text holds a byte that could steer a terminal: C0 but tab and the
// line ends, DEL, and (as UTF-8) C1.
bool HoldsControl(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // C0 bytes other than tab, CR and LF, and DEL, count as control bytes.
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) return true;
        // 0xC2 followed by a byte below 0xA0 is a UTF-8 character from U+0080 to U+009F, the C1
        // range; a lone C1 byte that is not UTF-8 is not looked for here.
        if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return true;
    }
    return false;
}

// The same in a Windows-1252 file: the five bytes it leaves undefined are what is left of C1.
bool HoldsControlInWindows1252(std::string_view text) {
    // The five undefined bytes are searched in the raw text, apart from whatever the conversion
    // makes of them.
    return HoldsControl(Cp1252ToUtf8(text)) ||
           text.find_first_of(std::string_view("\x81\x8D\x8F\x90\x9D", 5)) != std::string_view::npos;
}

// Control and escape bytes typed as dialog lines must reach neither standard output nor any file,
// while a tab is kept.
TEST(TerminalTest, ControlAndEscapeBytesTypedReachNoFileAndNoOutput) {
    std::vector<std::string> typed = {
        "Ich bin \x1b[2J\x1b[31mrot.", "\x1b]0;Titel\x07" "Fenster", "\x1bP1$r\x1b\\", "\x9b" "31m",
        "\xC2\x9B" "31m", "\xC2\x85" "Zeile", "a\x7F" "b", "\x81\x8D\x8F\x90\x9D", "Tab\tbleibt",
    };
    // Every C0 byte but LF, which would end the line, is typed between a and b and followed by its
    // number, so each line differs.
    for (int byte = 0; byte < 0x20; ++byte) {
        if (byte != '\n') typed.push_back("a" + std::string(1, static_cast<char>(byte)) + "b" + std::to_string(byte));
    }
    std::string input = "Hans\n";
    for (const std::string& line : typed) input += line + "\n";
    Program program;
    program.Feed(input);
    ASSERT_EQ(program.Wait(), 0) << program.Err();
    EXPECT_FALSE(HoldsControl(program.Out())) << program.Out();
    for (const std::string& file : program.Files()) {
        EXPECT_FALSE(HoldsControlInWindows1252(Slurp(program.Work() / file))) << file;
    }
    const std::vector<std::string> lines = program.OutLines();
    // Each ESC is shown as a blank, giving two blanks after bin and one before [31m.
    EXPECT_TRUE(Holds(lines, "Hans: Ich bin  [2J [31mrot.")) << program.Out();
    EXPECT_TRUE(Holds(lines, "Hans: Tab\tbleibt"));
}

TEST(TerminalTest, ControlBytesFromAnOlderFileAreShownAsPictures) {
    Program program;
    std::ofstream(program.Work() / "Hans.txt", std::ios::binary) << "Hans: Ich bin \x1b[2J\x1b[31mrot.\x07\x7F\r\n";
    ASSERT_EQ(RunDialog(program, "Hans\n"), 0);
    EXPECT_FALSE(HoldsControl(program.Out()));
    // ESC, BEL and DEL each become a three-byte picture, while the CR of the file's CR LF is
    // dropped and the line ends in a plain LF.
    EXPECT_NE(program.Out().find("Hans: Ich bin \xE2\x90\x9B[2J\xE2\x90\x9B[31mrot.\xE2\x90\x87\xE2\x90\xA1\n"), std::string::npos)
        << program.Out();
}

// --dir creates the nested data directory and puts the transcript and answer file there, leaving
// only the unrelated text file and the new directory at the top.
TEST(TerminalTest, DirHoldsAllFilesAndOtherTextFilesAreNoPartners) {
    Program program({"--console", "--dir", "daten/fragolin", "--no-statistics"});
    std::ofstream(program.Work() / "Einkaufsliste.txt") << "Milch\n";
    ASSERT_EQ(RunDialog(program, "Hans\nWem vertrauen Sie?\n"), 0) << program.Err();
    EXPECT_EQ(program.Files(), (std::vector<std::string>{"Einkaufsliste.txt", "daten"}));
    const fs::path data = program.Work() / "daten" / "fragolin";
    EXPECT_TRUE(fs::exists(data / "Hans.txt"));
    EXPECT_TRUE(fs::exists(data / "plaudo.ant"));
    const std::vector<std::string> lines = program.OutLines();
    // The .txt file in the working directory is not taken for an earlier partner.
    EXPECT_TRUE(Holds(lines, "Fragolin: Bisher habe ich mit niemandem geplaudert.")) << program.Out();
    EXPECT_EQ(program.Out().find("Fragen: "), std::string::npos);  // no statistics
}

TEST(TerminalTest, ColourThroughAPipeOnlyWhenAskedFor) {
    Program program({"--console", "--color=always"});
    ASSERT_EQ(RunDialog(program, "Hans\n"), 0);
    EXPECT_NE(program.Out().find("\x1b[1;36mFragolin: \x1b[0mNun Hans"), std::string::npos) << program.Out();
}

TEST(TerminalTest, OpenPagesHandsTheAddressToXdgOpenAsOneArgument) {
    TempDir bin;
    const fs::path arguments = bin.path() / "arguments";
    {
        // The script writes each argument it gets, in brackets and one per line, to the arguments
        // file.
        std::ofstream opener(bin.path() / "xdg-open");
        opener << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << arguments.string() << "'; done\n";
    }
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
    // The address holds shell syntax; if a shell split or ran it, files x or y would appear or the
    // recorded arguments would differ.
    const std::string weather = "https://w.example.org/deutschland?a=1&b=$(touch x); touch y";
    // The script's directory comes first, so it is found before any system xdg-open.
    const std::string path = bin.path().string() + ":/usr/bin:/bin";
    Program program({"--console", "--open-pages", "--weather-url", weather}, false,
                    {{}, [&] { setenv("PATH", path.c_str(), 1); }});
    ASSERT_EQ(RunDialog(program, "Hans\nWie wird das Wetter?\n"), 0) << program.Err();
    // The opener may still be running after the program ends, so the test waits up to ten seconds
    // for its output file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(arguments) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Exactly one argument, equal to the whole address.
    EXPECT_EQ(Slurp(arguments), "[" + weather + "]\n");
    EXPECT_FALSE(fs::exists(program.Work() / "x"));
    EXPECT_FALSE(fs::exists(program.Work() / "y"));
    EXPECT_TRUE(Holds(program.OutLines(), weather));  // the address is printed as well
}

// Each kind of option mistake gets its German message and status 2, and none of the parser's
// English wording shows.
TEST(TerminalTest, OptionMistakesAreExplainedInGerman) {
    struct Case { std::vector<std::string> arguments; const char* message; };
    const Case cases[] = {
        {{"--colour"}, "Unbekannte oder mehrdeutige Option: --colour"},
        {{"-x"}, "Unbekannte Option: -x"},
        {{"--seed"}, "Die Option --seed braucht einen Wert."},
        {{"--console=ja"}, "Die Option --console nimmt keinen Wert."},
        {{"--color=bunt"}, "--color erwartet auto, always oder never."},
    };
    for (const Case& c : cases) {
        Program program(c.arguments);
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_NE(program.Err().find(c.message), std::string::npos) << program.Err();
        EXPECT_EQ(program.Err().find("unrecognized"), std::string::npos);
        EXPECT_EQ(program.Err().find("requires"), std::string::npos);
    }
}

// Short forms of help, version and console work, and the help text names the files, the end key,
// the conversion command and the exit status.
TEST(TerminalTest, ShortOptionsAndHelpThatNamesFilesEndAndStatus) {
    Program help({"-h"});
    EXPECT_EQ(help.Wait(), 0);
    // Literals are split where the next letter is a hex digit that would extend the escape.
    for (const char* topic : {"plaudo.ant", "NAME.txt", "NAME.verlauf", "iconv -f windows-1252", "Strg-D", "R\xC3\xBC" "ckgabewert"}) {
        EXPECT_NE(help.Out().find(topic), std::string::npos) << topic;
    }
    Program version({"-V"});
    EXPECT_EQ(version.Wait(), 0);
    EXPECT_TRUE(version.Out().starts_with("fragolin ")) << version.Out();
    Program console({"-c"});
    EXPECT_EQ(RunDialog(console, "Hans\n"), 0);
    EXPECT_TRUE(fs::exists(console.Work() / "Hans.txt"));
}

// Every long option printed by --help must appear in the manual page and in the bash completion
// file.
TEST(TerminalTest, ManPageAndCompletionKnowEveryOptionOfTheHelp) {
    Program help({"--help"});
    ASSERT_EQ(help.Wait(), 0);
    const std::string manPage = Slurp(FRAGOLIN_SOURCE_DIR "/app/fragolin.1");
    const std::string completion = Slurp(FRAGOLIN_SOURCE_DIR "/app/fragolin.bash-completion");
    const std::string text = help.Out();
    const std::regex option("--[a-z][a-z-]+");
    int count = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match) {
        const std::string name = match->str();
        std::string escaped;
        // Manual page source writes each dash as backslash-dash, so --no-history is looked for as
        // \-\-no\-history.
        for (const char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manPage.find(escaped), std::string::npos) << name;
        EXPECT_NE(completion.find(name), std::string::npos) << name;
        ++count;
    }
    // Guards against a pattern that matches nothing, which would let every check pass.
    EXPECT_GT(count, 10);
}

}  // namespace
}  // namespace fragolin::test
