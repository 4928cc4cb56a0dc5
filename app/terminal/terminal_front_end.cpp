#include "app/terminal/terminal_front_end.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/end_signals.hpp"
#include "app/terminal/line_editor.hpp"
#include "app/terminal/line_reader.hpp"
#include "app/terminal/open_page.hpp"
#include "text/earlier_transcript.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "shell/dialog_shell.hpp"
#include "shell/front_end.hpp"
#include "shell/screen_tail.hpp"

namespace fragolin {
namespace {

// Waits until standard input has something to read (or has ended). False when an
// end signal came first.
bool WaitForInput(int wakeFd) {
    while (!EndSignals::Raised()) {
        pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const nfds_t count = wakeFd >= 0 ? 2 : 1;
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            return true;  // let the read report the problem
        }
        if (fds[0].revents != 0) return !EndSignals::Raised();
    }
    return false;
}

// ---- Reading lines ----------------------------------------------------------
// Lines come in as UTF-8; bytes that are not valid UTF-8 are taken as
// Windows-1252. The dialog gets them as Windows-1252.

// Standard input from a pipe or a file: plain lines, no prompt. Each byte is looked
// at once for a line end, so a line of any length is read in linear time.
class PlainLineReader final : public LineReader {
public:
    explicit PlainLineReader(int wakeFd) : wakeFd_(wakeFd) {}

    std::optional<std::string> Read(std::string_view) override {
        while (!EndSignals::Raised()) {
            if (const std::size_t end = buffer_.find('\n', scanned_); end != std::string::npos) {
                std::string line = buffer_.substr(start_, end - start_);
                start_ = scanned_ = end + 1;
                return WithoutLineEnd(std::move(line));
            }
            scanned_ = buffer_.size();
            if (ended_) {
                if (start_ == buffer_.size()) return std::nullopt;
                std::string line = buffer_.substr(start_);
                start_ = scanned_ = buffer_.size();
                return WithoutLineEnd(std::move(line));
            }
            Fill();
        }
        return std::nullopt;
    }

private:
    void Fill() {
        // Only the unfinished line is kept, and moved to the front.
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        // The replies so far go out before the partner is waited for; while lines are
        // waiting here already, they go out together.
        std::fflush(stdout);
        if (!WaitForInput(wakeFd_)) return;
        char chunk[65536];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            ended_ = true;
        }
    }

    static std::string WithoutLineEnd(std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // lines written with CR LF
        return line;
    }

    int wakeFd_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins
    std::size_t scanned_ = 0;  // bytes from here on have not been searched for a line end
    bool ended_ = false;
};

// ---- The front end ------------------------------------------------------------

void ReportError(std::string_view message) {
    const std::string text = "fragolin: " + Cp1252ToUtf8(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// How the dialog looks, chosen by the options and by where input and output go.
struct Look {
    bool atTerminal = false;  // input and output at a terminal: line editing
    bool colour = false;      // the two prefixes in colour
    bool statistics = true;
    bool openPages = false;
    bool trace = false;       // the rule of each reply on the line after it
};

constexpr std::string_view kPartnerColour = "\x1b[1;32m";
constexpr std::string_view kBotColour = "\x1b[1;36m";
constexpr std::string_view kColourEnd = "\x1b[0m";
// Around the parts of the editor's prompt that take no room on screen.
constexpr std::string_view kPromptEscape = "\1";

constexpr std::string_view kHowToEnd =
    "(Zum Beenden drücke Strg-D oder verabschiede dich, etwa mit „Tschüss.“)"_w;

winsize TerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
    if (size.ws_row == 0) size.ws_row = 24;
    if (size.ws_col == 0) size.ws_col = 80;
    return size;
}

// Counting the earlier lines would mean reading the whole file.
constexpr std::string_view kEarlierLinesNotice = "(Frühere Zeilen stehen in der Datei.)"_w;

// A line as UTF-8 for the screen. A control character (but the tab) is shown as its
// picture (ESC as "␛"): a file written by an older version may hold some, and none
// may steer the terminal.
std::string ForScreen(std::string_view line) {
    std::string utf8 = Cp1252ToUtf8(line);  // leaves C0 and DEL as they are, and only they are below 0x80
    if (std::ranges::none_of(line, IsControlByte)) return utf8;
    std::string shown;
    shown.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x7F) {
            shown += "\xE2\x90\xA1";  // U+2421
        } else if (byte < 0x20 && c != '\t') {
            shown += "\xE2\x90";  // U+2400 + the control character
            shown += static_cast<char>(0x80 + byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

bool ColourWanted(ColorChoice choice) {
    if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && (noColour == nullptr || *noColour == '\0') &&
           !(term != nullptr && std::string_view(term) == "dumb");
}

class TerminalFrontEnd final : public FrontEnd {
public:
    TerminalFrontEnd(LineReader& reader, const Look& look) : reader_(reader), look_(look) {}

    // The prefixes come from the dialog's state once the shell has the name.
    void Follow(const DialogState& state) { state_ = &state; }

    std::optional<std::string> AskPartnerName(std::string_view, std::string_view prompt) override {
        if (!look_.atTerminal) WriteLine(prompt);
        std::fflush(stdout);
        return reader_.Read(look_.atTerminal ? Cp1252ToUtf8(prompt) + " " : "");
    }

    // The partner's next line. At a terminal the prompt is the partner's prefix,
    // so the typed line already stands on screen as the partner's transcript line.
    std::optional<std::string> ReadInput() {
        std::optional<std::string> typed = reader_.Read(Prompt());
        typedLineOnScreen_ = typed && reader_.LineOnScreen();
        if (typed) *typed = Utf8ToCp1252(*typed);
        return typed;
    }

    void ShowMessage(std::string_view message) override { WriteNotice(message); }

    // On standard error, after what standard output holds so far.
    void ShowError(std::string_view message) override {
        std::fflush(stdout);
        ReportError(message);
    }

    // At a terminal the lines that fit on the screen, else every line.
    void LoadTranscript(const EarlierTranscript& earlier) override {
        if (!look_.atTerminal) {
            earlier.ForEachLine([this](std::string_view line) { WriteTranscriptLine(line); });
            return;
        }
        const winsize size = TerminalSize();
        const auto screenful = static_cast<std::size_t>(std::max(size.ws_row - 8, 4));
        const ScreenTail tail = LastScreenful(earlier, screenful, size.ws_col);
        if (tail.first > 0) WriteNotice(kEarlierLinesNotice);
        for (std::size_t i = tail.first; i < tail.lines.size(); ++i) WriteTranscriptLine(tail.lines[i]);
    }

    void AppendTranscriptLine(std::string_view line) override {
        if (!std::exchange(typedLineOnScreen_, false)) WriteTranscriptLine(line);
    }

    void HideBrowser() override {}

    void Navigate(std::string_view url) override {
        WriteNotice(url);
        if (look_.openPages && !OpenPage(Cp1252ToUtf8(url))) {
            WriteNotice("Die Seite kann nicht geöffnet werden: xdg-open lässt sich nicht starten."_w);
        }
    }

    void SetStatistics(std::string_view caption) override {
        if (look_.statistics) WriteNotice(caption);
    }

    void ShowRuleName(std::string_view name) override {
        if (look_.trace) WriteNotice("[Regel: " + std::string(name) + "]");
    }
    void Close() override { closed_ = true; }
    bool Closed() const { return closed_; }

private:
    std::string_view PartnerPrefix() const { return state_ ? std::string_view(state_->PartnerPrefix) : std::string_view(); }
    std::string_view BotPrefix() const { return state_ ? std::string_view(state_->BotPrefix) : std::string_view(); }

    std::string Prompt() const {
        const std::string prefix = Cp1252ToUtf8(PartnerPrefix());
        if (!look_.colour || prefix.empty()) return prefix;
        // The editor drops hidden text at the very end of a prompt: the final blank comes after it.
        return std::string(kPromptEscape) + std::string(kPartnerColour) + std::string(kPromptEscape) +
               prefix.substr(0, prefix.size() - 1) + std::string(kPromptEscape) + std::string(kColourEnd) +
               std::string(kPromptEscape) + prefix.back();
    }

    static void WriteLine(std::string_view line) {
        std::string utf8 = ForScreen(line);
        utf8 += '\n';
        WriteUtf8(utf8);
    }

    static void WriteUtf8(const std::string& utf8) {
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }

    // A transcript line, its prefix in colour when wanted.
    void WriteTranscriptLine(std::string_view line) const {
        if (look_.colour) {
            for (const auto& [prefix, colour] : {std::pair{PartnerPrefix(), kPartnerColour}, std::pair{BotPrefix(), kBotColour}}) {
                if (prefix.empty() || !StartsWith(line, prefix)) continue;
                WriteUtf8(std::string(colour) + ForScreen(prefix) + std::string(kColourEnd) +
                          ForScreen(line.substr(prefix.size())) + "\n");
                return;
            }
        }
        WriteLine(line);
    }

    // A line that is no transcript line: one line, and never mistaken for one.
    void WriteNotice(std::string_view text) const {
        std::string line(text);
        for (char& c : line) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        while (BeginsWithPrefix(line)) line.insert(0, "- ");
        WriteLine(line);
    }

    bool BeginsWithPrefix(std::string_view line) const {
        const auto begins = [&](std::string_view prefix) { return !prefix.empty() && StartsWith(line, prefix); };
        return begins(PartnerPrefix()) || begins(BotPrefix());
    }

    LineReader& reader_;
    Look look_;
    const DialogState* state_ = nullptr;
    bool typedLineOnScreen_ = false;
    bool closed_ = false;
};

std::optional<std::filesystem::path> HistoryFile(const Options& options, const std::filesystem::path& directory,
                                                 const std::string& partnerName) {
    if (!options.history) return std::nullopt;
    return PathFor(directory, partnerName + ".verlauf");
}

}  // namespace

int RunTerminalDialog(const Options& options) {
    const EndSignals signals;
    Look look;
    look.atTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    look.colour = ColourWanted(options.color);
    look.statistics = options.statistics;
    look.openPages = options.openPages;
    // Output to a pipe or file goes out once per turn, in large pieces.
    if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::unique_ptr<LineReader> reader;
    if (look.atTerminal) {
        reader = std::make_unique<LineEditor>(signals.WakeFd(), &EndSignals::Raised);
    } else {
        reader = std::make_unique<PlainLineReader>(signals.WakeFd());
    }
    look.trace = options.trace;
    TerminalFrontEnd ui(*reader, look);
    SystemClock clock;
    SeededRandom random(options.seed ? *options.seed : ClockSeed());
    const std::filesystem::path directory = DataDirectory(options, DialogPlace::Terminal);
    DialogShell shell(ui, options.settings, clock, random, directory);
    ui.Follow(shell.State());
    try {
        if (!shell.Start()) return 0;
    } catch (const FileError& error) {
        std::fflush(stdout);
        ReportError("Der Dialog kann nicht beginnen: " + std::string(error.what()));
        return 1;
    }
    reader->StartDialog(HistoryFile(options, directory, shell.State().PartnerName));
    if (look.atTerminal) ui.ShowMessage(kHowToEnd);
    while (shell.Running() && !ui.Closed()) {
        const std::optional<std::string> typed = ui.ReadInput();
        if (!typed || EndSignals::Raised()) break;
        shell.Turn(*typed);
    }
    shell.End();
    reader->EndDialog();
    return shell.SaveFailed() ? 1 : 0;
}

}  // namespace fragolin
