/*
 * Holds the checks shared by the fuzz targets, which abort with a message when a property breaks,
 * and drives whole dialogs through DialogShell with a SilentFrontEnd. The front end records every
 * transcript line and, through the shell it watches, copies the question list each time a line is
 * added while the dialog runs. RunCheckedDialog checks each turn for one new reply line and for
 * statistics that do not drop. After each dialog it compares the files in the scratch directory
 * with what the front end recorded. Watch has to be called before Start so that the copies of the
 * question list begin with the opening lines.
 */
#include "fuzz_support.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include "engine/answer_file.hpp"
#include "support/fakes.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"

namespace fragolin::fuzz {
namespace {

// The save notice from DialogShell::End is the only message allowed once a dialog has started;
// RequireFilesParseBack rejects any other.
constexpr std::string_view kSavedMessage = "Dialog wird als Datei ";

// Snapshot of the four statistics, taken before a turn and compared after it.
struct Counters {
    int64_t questions = 0;
    int64_t answers = 0;
    int64_t human = 0;
    int64_t machine = 0;
};

Counters CountersOf(const DialogState& s) {
    return {s.QuestionCount, s.AnswerCount, s.HumanScore, s.MachineScore};
}

void RequireNotLower(const Counters& before, const Counters& after) {
    Require(after.questions >= before.questions, "statistics never go down", "Fragen");
    Require(after.answers >= before.answers, "statistics never go down", "Antworten");
    Require(after.human >= before.human, "statistics never go down", "Mensch");
    Require(after.machine >= before.machine, "statistics never go down", "Maschine");
}

// A file that cannot be read aborts here, under the same property as lines that differ.
std::vector<std::string> LinesOnDisk(std::string_view name) {
    std::optional<std::vector<std::string>> lines = ReadLines(ScratchDirectory::Path(), name);
    Require(lines.has_value(), "files written parse back to the same lines", name);
    return std::move(*lines);
}

void RequireOneReplyLine(const SilentFrontEnd& ui, std::size_t linesBefore, const DialogState& s,
                         bool strictReplies) {
    // Each turn adds two lines through AppendTranscriptLine: the partner's input and the reply.
    Require(ui.transcript.size() == linesBefore + 2, "every turn ends with exactly one reply line");
    const std::string& reply = ui.transcript.back();
    Require(StartsWith(reply, s.BotPrefix), "every turn ends with exactly one reply line", reply);
    // The bot prefix is cut off so that only the reply text is checked byte by byte.
    if (strictReplies) RequireStorableReply(std::string_view(reply).substr(s.BotPrefix.size()));
}

// Names the first line where the file differs from what was written.
void RequireSameLines(const std::vector<std::string>& onDisk, const std::vector<std::string>& written,
                      std::string_view name) {
    if (onDisk == written) return;
    std::size_t i = 0;
    while (i < onDisk.size() && i < written.size() && onDisk[i] == written[i]) ++i;
    const std::string detail = std::string(name) + ", line " + std::to_string(i + 1) + ": \"" +
                               (i < onDisk.size() ? onDisk[i] : "(none)") + "\" instead of \"" +
                               (i < written.size() ? written[i] : "(none)") + "\"";
    Fail("files written parse back to the same lines", detail);
}

// A dialog that ran: its files read back exactly as it held them at the end.
void RequireFilesParseBack(const SilentFrontEnd& ui,
                           const DialogState& s, const std::vector<std::string>& answersBefore) {
    for (const std::string& message : ui.messages) {
        Require(StartsWith(message, kSavedMessage), "files are read and written without error", message);
    }
    // ui.questionList is the copy from the last line added while running, since End clears the
    // state's list.
    RequireSameLines(LinesOnDisk(s.QuestionListFile), ui.questionList, s.QuestionListFile);
    RequireSameLines(LinesOnDisk(s.TranscriptFile), ui.transcript, s.TranscriptFile);
    const std::vector<std::string> answers = LinesOnDisk(kAnswerFileName);
    // Lines already in the answer file before the dialog must stay as its prefix.
    Require(answers.size() >= answersBefore.size() &&
                std::equal(answersBefore.begin(), answersBefore.end(), answers.begin()),
            "the answer file is only appended to");
    // When the file grew, its total line count must be even, because questions and answers go in
    // as pairs.
    Require(answers.size() == answersBefore.size() || answers.size() % 2 == 0,
            "the answer file grows by whole pairs");
}

}  // namespace

void Fail(std::string_view property, std::string_view detail) {
    std::fprintf(stderr, "Property broken: %.*s\n", static_cast<int>(property.size()), property.data());
    if (!detail.empty()) {
        // Detail is cut to 400 bytes and converted from Windows-1252 so that the terminal shows it
        // readably.
        std::fprintf(stderr, "  at: %s\n", Cp1252ToUtf8(detail.substr(0, 400)).c_str());
    }
    std::abort();
}

void Require(bool holds, std::string_view property, std::string_view detail) {
    if (!holds) Fail(property, detail);
}

void RequireStorableReply(std::string_view reply) {
    // A tab is the one control byte allowed.
    for (char c : reply) {
        Require(c == '\t' || (!IsControlByte(c) && !IsUndefinedByte(c)),
                "no reply holds a control byte (but the tab) or an undefined character", reply);
    }
}

std::optional<std::string> SilentFrontEnd::AskPartnerName(std::string_view, std::string_view) {
    // The given name first; "Hans" when it is empty or refused.
    if (asked_ || name_.empty()) return std::string("Hans");
    asked_ = true;
    return name_;
}

void SilentFrontEnd::Watch(const DialogShell& shell) { shell_ = &shell; }

void SilentFrontEnd::LoadTranscript(const EarlierTranscript& earlier) {
    earlier.ForEachLine([this](std::string_view line) { transcript.emplace_back(line); });
}

void SilentFrontEnd::AppendTranscriptLine(std::string_view line) {
    transcript.emplace_back(line);
    // Copied only while running, so the list cleared at the end does not replace the last copy.
    if (shell_ != nullptr && shell_->Running()) questionList = shell_->State().QuestionList;
}

const std::filesystem::path& ScratchDirectory::Path() {
    // A static local, so one directory is made per process and the exit handler is registered
    // once.
    static const std::filesystem::path path = [] {
        // In memory where the system offers it: the transcript is synced every turn.
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fragolin-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place in pattern's buffer.
        if (mkdtemp(pattern.data()) == nullptr) Fail("a scratch directory can be made", pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Path(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return path;
}

void ScratchDirectory::Clear() {
    std::error_code ignored;
    // Errors are ignored; if the directory cannot be listed, nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(Path(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void ScratchDirectory::Put(std::string_view name, std::string_view bytes) {
    const std::string path = (Path() / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) Fail("a scratch file can be written", path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::vector<std::string> SplitInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        // With no LF, substr takes the rest; "a\nb\n" gives {"a","b"} with no empty last line, and
        // "a\r\n" gives {"a\r"}.
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

uint64_t SeedOf(const uint8_t* data, std::size_t size) {
    // 64-bit FNV-1a offset basis and prime; empty input yields the offset basis.
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void RunCheckedDialog(const std::vector<std::string>& lines, uint64_t seed, std::size_t maxTurns,
                      bool strictReplies) {
    Settings settings;
    test::FixedClock clock;
    SeededRandom random(seed);
    const std::string name = lines.empty() ? std::string() : lines.front();
    std::size_t next = 1;
    std::size_t turns = 0;
    // A farewell ends a dialog; the lines left go to a later dialog with the same partner.
    do {
        SilentFrontEnd ui(name);
        DialogShell shell(ui, settings, clock, random, ScratchDirectory::Path());
        ui.Watch(shell);
        Require(shell.Start(), "a dialog starts");
        // Messages from Start, such as the notice that the answer file was created, are dropped.
        ui.messages.clear();  // a refused name, for one
        // Read after Start, which may create the answer file.
        const std::vector<std::string> answersBefore = LinesOnDisk(kAnswerFileName);
        for (; next < lines.size() && turns < maxTurns && shell.Running(); ++next, ++turns) {
            const Counters before = CountersOf(shell.State());
            const std::size_t linesBefore = ui.transcript.size();
            shell.Turn(lines[next]);
            RequireOneReplyLine(ui, linesBefore, shell.State(), strictReplies);
            if (shell.Running()) RequireNotLower(before, CountersOf(shell.State()));
        }
        shell.End();
        Require(!shell.SaveFailed(), "files are read and written without error");
        RequireFilesParseBack(ui, shell.State(), answersBefore);
    } while (next < lines.size() && turns < maxTurns);
}

}  // namespace fragolin::fuzz
