#include "app/terminal/line_editor.hpp"

#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <deque>
#include <iterator>
#include <string>
#include <utility>

#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

constexpr int kHistorySize = 500;
// Encloses the parts of a prompt that take no room on screen (colours).
constexpr wchar_t kPromptEscape = L'\1';

// ---- Signals of a program at a terminal --------------------------------------
// A resized window (SIGWINCH), Ctrl-Z (SIGTSTP) and fg (SIGCONT) are only noted by
// the handlers; the editor deals with them between keys, where its line is known.

volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_suspended = 0;
volatile std::sig_atomic_t g_continued = 0;
int g_editorWakeFd = -1;

extern "C" void NoteTerminalSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGWINCH) g_resized = 1;
    if (signal == SIGTSTP) g_suspended = 1;
    if (signal == SIGCONT) g_continued = 1;
    if (g_editorWakeFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(g_editorWakeFd, "!", 1);
    }
    errno = savedErrno;
}

constexpr int kTerminalSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

void CatchTerminalSignal(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = NoteTerminalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: the wait for a key returns at once
    sigaction(signal, &action, previous);
}

int Columns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void WriteOut(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// The columns a character takes in the editor's line, the way libedit shows it.
int DisplayWidth(wchar_t c) {
    if (c == L'\t') return 1;
    if (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c))) return 2;  // ^X
    if (std::iswprint(static_cast<wint_t>(c))) return std::max(wcwidth(c), 0);
    return c > 0xFFFF ? 8 : 7;                                          // \U+XXXX
}

int DisplayWidth(const wchar_t* begin, const wchar_t* end) {
    int width = 0;
    for (const wchar_t* c = begin; c < end; ++c) width += DisplayWidth(*c);
    return width;
}

int PromptWidth(const std::wstring& prompt) {
    int width = 0;
    bool hidden = false;
    for (const wchar_t c : prompt) {
        if (c == kPromptEscape) {
            hidden = !hidden;
        } else if (!hidden) {
            width += DisplayWidth(c);
        }
    }
    return width;
}

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string ToUtf8(std::wstring_view text) {
    std::string utf8;
    for (const wchar_t c : text) AppendUtf8(utf8, static_cast<char32_t>(c));
    return utf8;
}

std::wstring ToWide(std::string_view utf8) {
    std::wstring wide;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const windows1252::Decoded d = windows1252::DecodeUtf8(utf8.data(), utf8.size(), pos);
        wide += static_cast<wchar_t>(d.length == 0 ? U'?' : d.codePoint);
        pos += d.length == 0 ? 1 : d.length;
    }
    return wide;
}

// Bytes at the end that begin a UTF-8 sequence still to be completed.
std::size_t IncompleteTail(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

struct LineEditor::State {
    int endWakeFd = -1;
    bool (*endRaised)() = nullptr;
    int wakeFds[2] = {-1, -1};
    struct sigaction previous[std::size(kTerminalSignals)] {};
    EditLine* editor = nullptr;
    History* history = nullptr;
    std::optional<std::filesystem::path> historyFile;
    std::wstring prompt;
    int promptWidth = 0;
    bool dialog = false;         // the name is known; the dialog's lines are read
    bool inputEnded = false;
    bool lineOnScreen = false;
    int cursorRow = 0;           // the cursor's row below the prompt's first, as last drawn
    std::string incomplete;      // the start of a UTF-8 sequence, read so far
    std::deque<wchar_t> keys;

    bool Ended() const { return endRaised(); }

    int CursorRow() const {
        const LineInfoW* line = el_wline(editor);
        return (promptWidth + DisplayWidth(line->buffer, line->cursor)) / Columns();
    }

    // Clears the prompt and the line from the screen; the cursor stays where the prompt began.
    void EraseLine(int row) const {
        std::string moves = "\r";
        if (row > 0) moves += "\x1b[" + std::to_string(row) + "A";
        WriteOut(moves + "\x1b[J");
    }

    // Draws prompt and line anew from the cursor's row, in the terminal mode of the editor.
    void RedrawHere() const {
        WriteOut("\r\x1b[J");
        el_set(editor, EL_PREP_TERM, 0);  // the mode the terminal now has counts as the normal one
        el_set(editor, EL_PREP_TERM, 1);
        el_resize(editor);
        el_set(editor, EL_REFRESH);
    }

    // After a resize the line is found where the terminal moved it, cleared and drawn anew
    // at the new width.
    void RedrawResized() const {
        EraseLine(CursorRow());
        el_resize(editor);
        el_set(editor, EL_REFRESH);
    }

    // Ctrl-Z: the screen and the terminal mode as before the dialog, then stop; fg
    // brings the editor's mode and the line back.
    void Suspend() {
        g_suspended = 0;
        EraseLine(CursorRow());
        el_set(editor, EL_PREP_TERM, 0);
        struct sigaction ours {};
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGTSTP, &stop, &ours);
        raise(SIGTSTP);
        sigaction(SIGTSTP, &ours, nullptr);
        g_continued = 0;
        RedrawHere();
    }

    void Decode(std::string bytes, bool final) {
        const std::size_t tail = final ? 0 : IncompleteTail(bytes);
        incomplete = bytes.substr(bytes.size() - tail);
        bytes.resize(bytes.size() - tail);
        for (std::size_t pos = 0; pos < bytes.size();) {
            const windows1252::Decoded d = windows1252::DecodeUtf8(bytes.data(), bytes.size(), pos);
            char32_t key = d.length == 0 ? windows1252::CodePointOf(static_cast<unsigned char>(bytes[pos])) : d.codePoint;
            pos += d.length == 0 ? 1 : d.length;
            // The dialog's lines are kept in Windows-1252: show what will be kept.
            if (dialog && key >= 0x20 && windows1252::ByteOf(key) < 0) key = U'?';
            keys.push_back(static_cast<wchar_t>(key));
        }
    }

    void ReadBytes() {
        char chunk[256];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            Decode(incomplete + std::string(chunk, static_cast<std::size_t>(count)), false);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            inputEnded = true;
            Decode(std::exchange(incomplete, {}), true);
        }
    }

    void DrainWakeFd() const {
        char drained[64];
        while (read(wakeFds[0], drained, sizeof drained) > 0) {
        }
    }

    // The editor's next key: 1 with the key, 0 at the end of input or on an end signal.
    int NextKey(wchar_t* key) {
        while (keys.empty()) {
            cursorRow = CursorRow();
            if (Ended() || inputEnded) return 0;
            if (g_suspended) {
                Suspend();
            } else if (g_continued) {
                g_continued = 0;
                RedrawHere();
            } else if (g_resized) {
                g_resized = 0;
                RedrawResized();
            } else {
                pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {endWakeFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
                if (poll(fds, std::size(fds), -1) < 0) {
                    if (errno == EINTR) continue;
                    return -1;
                }
                if (fds[2].revents != 0) DrainWakeFd();
                if (fds[0].revents != 0) ReadBytes();
            }
        }
        *key = keys.front();
        keys.pop_front();
        return 1;
    }
};

namespace {

LineEditor::State* StateOf(EditLine* editor) {
    void* state = nullptr;
    el_get(editor, EL_CLIENTDATA, &state);
    return static_cast<LineEditor::State*>(state);
}

extern "C" int ReadKey(EditLine* editor, wchar_t* key) { return StateOf(editor)->NextKey(key); }

extern "C" wchar_t* ShowPrompt(EditLine* editor) { return StateOf(editor)->prompt.data(); }

// Tab completes nothing in a chat: it types a blank.
extern "C" unsigned char InsertBlank(EditLine* editor, int) {
    el_winsertstr(editor, L" ");
    return CC_REFRESH;
}

// Ctrl-D deletes the character under the cursor and ends the input on an empty line,
// without leaving "^D" on screen.
extern "C" unsigned char DeleteOrEnd(EditLine* editor, int) {
    const LineInfoW* line = el_wline(editor);
    if (line->buffer == line->lastchar) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_ERROR;
    el_cursor(editor, 1);
    el_wdeletestr(editor, 1);
    return CC_REFRESH;
}

}  // namespace

LineEditor::LineEditor(int endWakeFd, bool (*endRaised)()) : state_(std::make_unique<State>()) {
    std::setlocale(LC_CTYPE, "C.UTF-8");  // the editor shows and returns UTF-8
    State& s = *state_;
    s.endWakeFd = endWakeFd;
    s.endRaised = endRaised;
    if (pipe2(s.wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) s.wakeFds[0] = s.wakeFds[1] = -1;
    g_editorWakeFd = s.wakeFds[1];
    for (std::size_t i = 0; i < std::size(kTerminalSignals); ++i) CatchTerminalSignal(kTerminalSignals[i], &s.previous[i]);

    s.history = history_init();
    HistEvent event;
    history(s.history, &event, H_SETSIZE, kHistorySize);
    history(s.history, &event, H_SETUNIQUE, 1);

    s.editor = el_init("fragolin", stdin, stdout, stderr);
    el_set(s.editor, EL_CLIENTDATA, &s);
    el_wset(s.editor, EL_EDITOR, L"emacs");
    el_set(s.editor, EL_SIGNAL, 0);
    el_set(s.editor, EL_GETCFN, ReadKey);
    el_wset(s.editor, EL_PROMPT_ESC, ShowPrompt, kPromptEscape);
    el_set(s.editor, EL_HIST, history, s.history);
    el_source(s.editor, nullptr);  // the user's ~/.editrc
    el_wset(s.editor, EL_ADDFN, L"fragolin-blank", L"insert a blank", InsertBlank);
    el_wset(s.editor, EL_BIND, L"^I", L"fragolin-blank", nullptr);
    el_wset(s.editor, EL_ADDFN, L"fragolin-delete-or-end", L"delete, or end on an empty line", DeleteOrEnd);
    el_wset(s.editor, EL_BIND, L"^D", L"fragolin-delete-or-end", nullptr);
}

LineEditor::~LineEditor() {
    State& s = *state_;
    el_end(s.editor);
    history_end(s.history);
    for (std::size_t i = 0; i < std::size(kTerminalSignals); ++i) sigaction(kTerminalSignals[i], &s.previous[i], nullptr);
    g_editorWakeFd = -1;
    for (const int fd : s.wakeFds) {
        if (fd >= 0) close(fd);
    }
}

std::optional<std::string> LineEditor::Read(std::string_view prompt) {
    State& s = *state_;
    s.lineOnScreen = false;
    if (s.Ended()) return std::nullopt;
    s.prompt = ToWide(prompt);
    s.promptWidth = PromptWidth(s.prompt);
    g_resized = 0;
    g_continued = 0;
    el_resize(s.editor);
    std::fflush(stdout);
    int count = 0;
    const wchar_t* line = el_wgets(s.editor, &count);
    if (line == nullptr || s.Ended()) {
        // Only the dialog's lines are transcript lines: an unfinished one leaves the screen.
        if (s.dialog) {
            s.EraseLine(s.cursorRow);
        } else {
            WriteOut("\n");
        }
        return std::nullopt;
    }
    std::wstring typed(line, static_cast<std::size_t>(std::max(count, 0)));
    if (!typed.empty() && typed.back() == L'\n') typed.pop_back();
    s.lineOnScreen = true;
    if (s.dialog) {
        if (std::ranges::any_of(typed, IsControl)) {
            // Shown as ^X, kept as a blank: the line goes, and the transcript line is printed.
            const int rows = (s.promptWidth + DisplayWidth(typed.data(), typed.data() + typed.size())) / Columns() + 1;
            s.EraseLine(rows);
            s.lineOnScreen = false;
        }
        HistEvent event;
        if (!typed.empty()) history(s.history, &event, H_ENTER, ToUtf8(typed).c_str());
    }
    return ToUtf8(typed);
}

void LineEditor::StartDialog(const std::optional<std::filesystem::path>& historyFile) {
    State& s = *state_;
    s.dialog = true;
    s.historyFile = historyFile;
    HistEvent event;
    if (historyFile) history(s.history, &event, H_LOAD, historyFile->c_str());
}

void LineEditor::EndDialog() {
    State& s = *state_;
    if (!s.historyFile) return;
    // Through a temporary file, so a failed write leaves the old history whole.
    const std::filesystem::path temporary = s.historyFile->string() + ".neu";
    HistEvent event;
    std::error_code error;
    bool saved = history(s.history, &event, H_SAVE, temporary.c_str()) >= 0;
    if (saved) {
        std::filesystem::rename(temporary, *s.historyFile, error);
        saved = !error;
    }
    if (!saved) {
        std::filesystem::remove(temporary, error);
        std::fputs("fragolin: Der Eingabeverlauf kann nicht gespeichert werden.\n", stderr);
    }
}

bool LineEditor::LineOnScreen() const { return state_->lineOnScreen; }

}  // namespace fragolin
