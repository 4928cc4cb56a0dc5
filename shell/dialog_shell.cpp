#include "shell/dialog_shell.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Creates and removes a scratch file: a directory that cannot take one cannot
// take the transcript either, and the dialog had better not start.
void CheckWritable(const std::filesystem::path& directory) {
    std::string probe = (directory / ".fragolin-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        throw FileError(std::string("Im Arbeitsverzeichnis kann keine Datei angelegt werden (") +
                        std::strerror(errno) + ").");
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

}  // namespace

std::optional<std::string> RefuseName(std::string_view name) {
    const char* reason = nullptr;
    if (name.find_first_of("/\\") != std::string_view::npos) {
        reason = "Der Name darf weder \"/\" noch \"\\\" enthalten.";
    } else if (std::ranges::any_of(name, IsControlByte)) {
        reason = "Der Name darf keine Steuerzeichen enthalten.";
    } else if (std::ranges::any_of(name, IsUndefinedByte)) {
        reason = "Der Name enthält ein Zeichen, das nicht gespeichert werden kann."_w;
    } else if (name == "." || name == "..") {
        reason = "Der Name darf nicht \".\" oder \"..\" lauten.";
    } else if (Cp1252ToUtf8(std::string(name) + ".txt").size() > kMaxFileNameBytes) {
        reason = "Der Name ist zu lang.";
    } else {
        return std::nullopt;
    }
    return std::string(reason) +
           " Das Gespräch wird unter deinem Namen als Datei gespeichert. Bitte gib einen anderen Namen ein."_w;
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
    std::optional<std::string> name;
    while (true) {
        name = ui_.AskPartnerName("Name des Dialogpartners", "Wie heißt du?"_w);
        if (!name || name->empty()) return false;
        const std::optional<std::string> refusal = RefuseName(*name);
        if (!refusal) break;
        ui_.ShowMessage(*refusal);
    }
    state_ = NewDialogState(*name);
    try {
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
    // A line break inside the input would split the line in the transcript and in
    // the answer file once they are read back, so it counts as a blank, as does every
    // other control byte; a byte Windows-1252 leaves undefined becomes "?".
    state_.InputLine = StorableLine(typed);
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
