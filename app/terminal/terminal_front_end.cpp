#include "app/terminal/terminal_front_end.hpp"

#include <editline/readline.h>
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
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "shell/dialog_shell.hpp"
#include "shell/front_end.hpp"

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

class LineReader {
public:
    virtual ~LineReader() = default;
    // The next line without its line end; nothing at the end of input or after an end signal.
    virtual std::optional<std::string> Read(std::string_view prompt) = 0;
};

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
                return Converted(std::move(line));
            }
            scanned_ = buffer_.size();
            if (ended_) {
                if (start_ == buffer_.size()) return std::nullopt;
                std::string line = buffer_.substr(start_);
                start_ = scanned_ = buffer_.size();
                return Converted(std::move(line));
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
        if (!WaitForInput(wakeFd_)) return;
        char chunk[65536];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            ended_ = true;
        }
    }

    static std::string Converted(std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // lines written with CR LF
        return Utf8ToCp1252(line);
    }

    int wakeFd_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins
    std::size_t scanned_ = 0;  // bytes from here on have not been searched for a line end
    bool ended_ = false;
};

// Windows-1252 character to its Unicode code point.
int CodePointOf(char c) {
    const std::string utf8 = Cp1252ToUtf8(std::string(1, c));
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    switch (utf8.size()) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return '?';
    }
}

// Length of a UTF-8 sequence cut off at the end of the bytes read so far.
std::size_t IncompleteTail(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The line editor reads its keys through this function: it waits for input or an
// end signal and hands over one character at a time as a Unicode code point.
struct KeyInput {
    int wakeFd = -1;
    std::deque<int> keys;
    std::string incomplete;
    bool ended = false;
};
KeyInput g_keyInput;

void DecodeKeys(std::string bytes, bool final) {
    const std::size_t tail = final ? 0 : IncompleteTail(bytes);
    g_keyInput.incomplete = bytes.substr(bytes.size() - tail);
    bytes.resize(bytes.size() - tail);
    for (const char c : Utf8ToCp1252(bytes)) g_keyInput.keys.push_back(CodePointOf(c));
}

extern "C" int ReadKey(FILE*) {
    while (g_keyInput.keys.empty()) {
        if (g_keyInput.ended || !WaitForInput(g_keyInput.wakeFd)) return EOF;
        char chunk[256];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            DecodeKeys(g_keyInput.incomplete + std::string(chunk, static_cast<std::size_t>(count)), false);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            g_keyInput.ended = true;
            DecodeKeys(std::exchange(g_keyInput.incomplete, {}), true);
        }
    }
    const int key = g_keyInput.keys.front();
    g_keyInput.keys.pop_front();
    return key;
}

// At a terminal: line editing and history by libedit.
class EditingLineReader final : public LineReader {
public:
    explicit EditingLineReader(int wakeFd) {
        std::setlocale(LC_CTYPE, "C.UTF-8");  // the editor shows and returns UTF-8
        g_keyInput.wakeFd = wakeFd;
        rl_readline_name = "fragolin";
        rl_catch_signals = 0;  // our own handlers end the dialog
        rl_getc_function = ReadKey;
    }

    std::optional<std::string> Read(std::string_view prompt) override {
        if (EndSignals::Raised()) return std::nullopt;
        std::fflush(stdout);
        const std::unique_ptr<char, decltype(&std::free)> line(readline(std::string(prompt).c_str()), &std::free);
        if (!line || EndSignals::Raised()) {
            std::fputs("\n", stdout);  // leave the prompt's line for the closing message
            return std::nullopt;
        }
        if (*line.get() != '\0') add_history(line.get());
        return Utf8ToCp1252(line.get());
    }
};

// ---- The front end ------------------------------------------------------------

void ReportError(std::string_view message) {
    const std::string text = "fragolin: " + Cp1252ToUtf8(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}


int TerminalRows() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    return 24;
}

class TerminalFrontEnd final : public FrontEnd {
public:
    TerminalFrontEnd(LineReader& reader, bool atTerminal, bool trace)
        : reader_(reader), atTerminal_(atTerminal), trace_(trace) {}

    std::optional<std::string> AskPartnerName(std::string_view, std::string_view prompt) override {
        if (!atTerminal_) WriteLine(prompt);
        std::fflush(stdout);
        std::optional<std::string> name = reader_.Read(atTerminal_ ? Cp1252ToUtf8(prompt) + " " : "");
        if (name) {
            const DialogState named = NewDialogState(*name);
            partnerPrefix_ = named.PartnerPrefix;
            botPrefix_ = named.BotPrefix;
        }
        return name;
    }

    // The partner's next line. At a terminal the prompt is the partner's prefix,
    // so the typed line already stands on screen as the partner's transcript line.
    std::optional<std::string> ReadInput() {
        std::fflush(stdout);  // the turn's output goes out at once, in one piece
        std::optional<std::string> typed = reader_.Read(Cp1252ToUtf8(partnerPrefix_));
        typedLineOnScreen_ = typed && atTerminal_;
        return typed;
    }

    void ShowMessage(std::string_view message) override { WriteNotice(message); }

    // On standard error, after what standard output holds so far.
    void ShowError(std::string_view message) override {
        std::fflush(stdout);
        ReportError(message);
    }

    void LoadTranscript(const FileLines& lines) override {
        std::size_t first = 0;
        const auto screenful = static_cast<std::size_t>(std::max(TerminalRows() - 8, 4));
        if (atTerminal_ && lines.size() > screenful) {
            first = lines.size() - screenful;
            WriteNotice("(" + std::to_string(first) + " frühere Zeilen stehen in der Datei.)"_w);
        }
        for (std::size_t i = first; i < lines.size(); ++i) WriteLine(lines[i]);
    }

    void AppendTranscriptLine(std::string_view line) override {
        if (!std::exchange(typedLineOnScreen_, false)) WriteLine(line);
    }

    void HideBrowser() override {}
    void Navigate(std::string_view url) override { WriteNotice(url); }
    void SetStatistics(std::string_view caption) override { WriteNotice(caption); }
    void ShowRuleName(std::string_view name) override {
        if (trace_) WriteNotice("[Regel: " + std::string(name) + "]");
    }
    void Close() override { closed_ = true; }
    bool Closed() const { return closed_; }

private:
    static void WriteLine(std::string_view line) {
        const std::string utf8 = Cp1252ToUtf8(line) + "\n";
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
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
        const auto begins = [&](const std::string& prefix) { return !prefix.empty() && StartsWith(line, prefix); };
        return begins(partnerPrefix_) || begins(botPrefix_);
    }

    LineReader& reader_;
    bool atTerminal_;
    bool trace_;
    std::string partnerPrefix_;
    std::string botPrefix_;
    bool typedLineOnScreen_ = false;
    bool closed_ = false;
};

}  // namespace

int RunTerminalDialog(const Options& options) {
    const EndSignals signals;
    const bool atTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    // Output to a pipe or file goes out once per turn, in large pieces.
    if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::unique_ptr<LineReader> reader;
    if (atTerminal) {
        reader = std::make_unique<EditingLineReader>(signals.WakeFd());
    } else {
        reader = std::make_unique<PlainLineReader>(signals.WakeFd());
    }
    TerminalFrontEnd ui(*reader, atTerminal, options.trace);
    SystemClock clock;
    SeededRandom random(options.seed ? *options.seed : ClockSeed());
    DialogShell shell(ui, options.settings, clock, random, ".");
    try {
        if (!shell.Start()) return 0;
    } catch (const FileError& error) {
        std::fflush(stdout);
        ReportError("Der Dialog kann nicht beginnen: " + std::string(error.what()));
        return 1;
    }
    while (shell.Running() && !ui.Closed()) {
        const std::optional<std::string> typed = ui.ReadInput();
        if (!typed || EndSignals::Raised()) break;
        shell.Turn(*typed);
    }
    shell.End();
    return shell.SaveFailed() ? 1 : 0;
}

}  // namespace fragolin
