#include "shell/dialog_shell.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "text/line_file.hpp"
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "shell/url.hpp"
#include "engine/answer_file.hpp"
#include "engine/calendar.hpp"

namespace fragolin {
namespace {

constexpr std::size_t kRecentAnswerCount = 10;
constexpr std::size_t kRepeatableLength = 8;
constexpr std::size_t kMaxFileNameBytes = 255;

// What the transcript shows for a reply that no rule filled.
constexpr std::string_view kSilentReply = "...";

// The data directory, with its parents, when missing.
void CreateDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw FileError("Das Verzeichnis " + Utf8ToCp1252(directory.string()) + " kann nicht angelegt werden (" +
                        Utf8ToCp1252(error.message()) + ").");
    }
}

// Creates and removes a scratch file: a directory that cannot take one cannot
// take the transcript either, and the dialog had better not start.
void CheckWritable(const std::filesystem::path& directory) {
    std::string probe = (directory / ".fragolin-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        throw FileError(std::string("Im Arbeitsverzeichnis kann keine Datei angelegt werden (") +
                        Utf8ToCp1252(std::strerror(errno)) + ").");
    }
    close(fd);
    unlink(probe.c_str());
}

// The lines of a file that exists; a file that exists but cannot be read is an
// error, so that the end of the dialog never overwrites what it could not load.
std::optional<TextList> ReadExisting(const std::filesystem::path& directory, std::string_view name) {
    if (!FileExists(directory, name)) return std::nullopt;
    std::optional<TextList> lines = ReadLines(directory, name);
    if (!lines) throw FileError("Die Datei " + std::string(name) + " kann nicht gelesen werden.");
    return lines;
}

// C0, DEL, and the five bytes Windows-1252 leaves undefined, which are all that is
// left of the C1 range in it. Shown to a terminal, they could move the cursor,
// clear the screen or start an escape sequence.
bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || windows1252::CodePointOf(byte) == windows1252::kUndefined;
}

// What the partner typed, with every control character but the tab turned into a
// blank: a line break would split the line once the transcript or the answer file
// is read back, and an escape sequence would run in the terminal of whoever reads
// these files later.
Text BlankControlCharacters(std::string_view typed) {
    Text text(typed);
    std::replace_if(text.begin(), text.end(), [](char c) { return c != '\t' && IsControlCharacter(c); }, ' ');
    return text;
}

// Blanks and tabs around a typed name.
std::string_view TrimBlanks(std::string_view name) {
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// The characters of a typed name (UTF-8) that Windows-1252 cannot hold, as "U+0141 an
// Stelle 1, ...", or nothing. Bytes that are not UTF-8 are Windows-1252 already.
std::optional<std::string> UnstorableCharacters(std::string_view utf8) {
    std::string list;
    std::size_t position = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++position) {
        const windows1252::Decoded d = windows1252::DecodeUtf8(utf8.data(), utf8.size(), pos);
        pos += d.length == 0 ? 1 : d.length;
        if (d.length == 0 || windows1252::ByteOf(d.codePoint) >= 0) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(d.codePoint));
        if (!list.empty()) list += ", ";
        list += std::string(code) + " an Stelle " + std::to_string(position + 1);
    }
    if (list.empty()) return std::nullopt;
    return list;
}

constexpr std::string_view kNameBecomesFileName =
    " Das Gespräch wird unter deinem Namen als Datei gespeichert. Bitte gib einen anderen Namen ein."_w;

// The typed name (UTF-8) as the partner's name, or the message that refuses it.
struct NameCheck {
    std::string name;
    std::optional<std::string> refusal;
};

NameCheck CheckTypedName(std::string_view typed) {
    const std::string_view trimmed = TrimBlanks(typed);
    if (const std::optional<std::string> unstorable = UnstorableCharacters(trimmed)) {
        return {{}, "Der Name enthält Zeichen, die nicht gespeichert werden können ("_w + *unstorable +
                        "). Möglich sind die Buchstaben westeuropäischer Sprachen wie ä, é oder ß."_w +
                        std::string(kNameBecomesFileName)};
    }
    std::string name = Utf8ToCp1252(trimmed);
    std::optional<std::string> refusal = RefuseName(name);
    return {std::move(name), std::move(refusal)};
}

}  // namespace

std::optional<std::string> RefuseName(std::string_view name) {
    const char* reason = nullptr;
    if (name.find_first_of("/\\") != std::string_view::npos) {
        reason = "Der Name darf weder \"/\" noch \"\\\" enthalten.";
    } else if (std::ranges::any_of(name, IsControlCharacter)) {
        reason = "Der Name darf keine Steuerzeichen enthalten.";
    } else if (name == "." || name == "..") {
        reason = "Der Name darf nicht \".\" oder \"..\" lauten.";
    } else if (Cp1252ToUtf8(std::string(name) + ".txt").size() > kMaxFileNameBytes) {
        reason = "Der Name ist zu lang.";
    } else {
        return std::nullopt;
    }
    return std::string(reason) + std::string(kNameBecomesFileName);
}

void PolishReply(DialogState& s) {
    Text& answer = s.Answer;
    if (!answer.empty()) answer[0] = UpperAZ(answer[0]);
    s.AnswerRepeated = answer.size() >= kRepeatableLength &&
                       std::ranges::any_of(s.RecentAnswers, [&](const Text& earlier) {
                           return EqualsIgnoreCaseLocale(answer, earlier);
                       });
    s.RecentAnswers.insert(s.RecentAnswers.begin(), answer);
    if (s.RecentAnswers.size() > kRecentAnswerCount) s.RecentAnswers.pop_back();
    if (s.AnswerRepeated) answer.insert(0, answer.back() == '?' ? "Noch einmal: " : "Wie gesagt: ");
}

std::string StatisticsCaption(const DialogState& s) {
    return "Fragen: " + NumberToWords(s.QuestionCount, false) +
           ",  Antworten: " + NumberToWords(s.AnswerCount, false) +
           ",  Mensch: " + NumberToWords(s.HumanScore, false) +
           ",  Maschine: " + NumberToWords(s.MachineScore, false);
}

DialogShell::DialogShell(FrontEnd& ui, const Settings& settings, Clock& clock, RandomSource& random,
                         std::filesystem::path workingDirectory)
    : ui_(ui),
      settings_(settings),
      clock_(clock),
      engine_(state_, settings, {clock, random, workingDirectory}),
      directory_(std::move(workingDirectory)) {}

bool DialogShell::Start() {
    NameCheck checked;
    do {
        const std::optional<std::string> typed = ui_.AskPartnerName("Name des Dialogpartners", "Wie heißt du?"_w);
        if (!typed || TrimBlanks(*typed).empty()) return false;
        checked = CheckTypedName(*typed);
        if (checked.refusal) ui_.ShowMessage(*checked.refusal);
    } while (checked.refusal);
    state_ = NewDialogState(checked.name);
    try {
        CreateDirectory(directory_);
        CheckWritable(directory_);
        if (CreateAnswerFile(directory_)) {
            ui_.ShowMessage("Frage-Antwort-Datei " + std::string(kAnswerFileName) + " wird angelegt");
        }
        state_.QuestionList = ReadExisting(directory_, state_.QuestionListFile).value_or(TextList{});
        LoadTranscriptOrGreet();
        ui_.AppendTranscriptLine("");
        WriteHeader();
        PutOpeningLine();
    } catch (...) {
        state_.PartnerName.clear();  // not started: nothing to save at the end
        throw;
    }
    return true;
}

void DialogShell::LoadTranscriptOrGreet() {
    if (const std::optional<TextList> earlier = ReadExisting(directory_, state_.TranscriptFile)) {
        ui_.LoadTranscript(*earlier);
        return;
    }
    ui_.AppendTranscriptLine("Hallo " + state_.PartnerName + ". " + state_.SelfIntroduction);
    ui_.AppendTranscriptLine(
        "Ich möchte mich mit dir unterhalten, um dir meine Intelligenz zu beweisen. "_w
        "Ich will auch wissen, ob du Mensch oder Maschine bist.");
    ui_.AppendTranscriptLine("-> Bitte das Eingabefeld benutzen und mit ENTER abschließen!"_w);
    ui_.AppendTranscriptLine(" Ich bitte auch darum, Groß- und Kleinschreibung zu beachten!"_w);
}

void DialogShell::WriteHeader() {
    const LocalDateTime now = clock_.Now();
    ui_.AppendTranscriptLine("   Dialog vom " + std::to_string(now.Day) + ". " + std::string(MonthName(now)) +
                             " " + std::to_string(now.Year) + ", " + ShortTime(now) + " ");
}

void DialogShell::PutOpeningLine() {
    if (state_.QuestionList.empty()) {
        ui_.AppendTranscriptLine(state_.BotPrefix + "Nun " + state_.PartnerName +
                                 ", lass uns mit der Unterhaltung beginnen.");
        return;
    }
    state_.PendingQuestion = state_.QuestionList.front();
    state_.QuestionList.erase(state_.QuestionList.begin());
    ui_.AppendTranscriptLine(state_.BotPrefix + state_.PendingQuestion);
}

void DialogShell::Turn(std::string_view typed) {
    if (!Running()) return;
    state_.InputLine = BlankControlCharacters(typed);
    ui_.HideBrowser();
    ui_.AppendTranscriptLine(state_.PartnerPrefix + state_.InputLine);
    try {
        engine_.ComposeReply();
    } catch (const FileError& error) {
        // The turn gives no reply; the dialog goes on.
        ui_.ShowMessage(error.what());
        ShowStatistics();
        return;
    }
    PolishReply(state_);
    ui_.AppendTranscriptLine(state_.BotPrefix + (state_.Answer.empty() ? Text(kSilentReply) : state_.Answer));
    if (state_.EndDialog) {
        End();
        ui_.Close();
    }
    OpenRequestedPage();
    ShowStatistics();
}

void DialogShell::OpenRequestedPage() {
    if (state_.ArticleRequest) {
        ui_.Navigate(ArticleUrl(settings_.ArticleUrlPrefix, state_.QuestionKey));
        state_.ArticleRequest = false;
    } else if (state_.WeatherRequest) {
        ui_.Navigate(settings_.WeatherPageUrl);
        state_.WeatherRequest = false;
    }
}

void DialogShell::ShowStatistics() { ui_.SetStatistics(StatisticsCaption(state_)); }

void DialogShell::End() {
    if (!Running()) return;
    Save(state_.QuestionListFile, state_.QuestionList);
    const bool transcriptSaved = Save(state_.TranscriptFile, ui_.TranscriptLines());
    state_.PartnerName.clear();
    if (transcriptSaved) ui_.ShowMessage("Dialog wird als Datei " + state_.TranscriptFile + " gespeichert.");
    state_.RecentInputs.clear();
    state_.QuestionList.clear();
    state_.RecentAnswers.clear();
}

bool DialogShell::Save(std::string_view name, const TextList& lines) {
    try {
        WriteLinesReplacing(directory_, name, lines);
        return true;
    } catch (const FileError& error) {
        ui_.ShowMessage(error.what());
        saveFailed_ = true;
        return false;
    }
}

}  // namespace fragolin
