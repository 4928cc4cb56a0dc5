#include "shell/dialog_shell.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "text/data_file.hpp"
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

// What a failed save may cost, said after the reason.
constexpr std::string_view kLinesMayBeMissing = " Die neuen Zeilen dieses Dialogs fehlen darin womöglich."_w;
constexpr std::string_view kLearningMayBeMissing = " Was dieser Dialog gelernt hat, fehlt darin womöglich."_w;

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

}  // namespace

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
                         std::filesystem::path workingDirectory, std::shared_ptr<AnswerFile> sharedAnswers)
    : ui_(ui),
      settings_(settings),
      clock_(clock),
      engine_(state_, settings, {clock, random, workingDirectory}, std::move(sharedAnswers)),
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
        OpenDataFiles();
        LoadTranscriptOrGreet();
        AddLine("");
        WriteHeader();
        PutOpeningLine();
        WriteJournal();
    } catch (...) {
        state_.PartnerName.clear();  // not started: nothing to save at the end
        if (journal_) journal_->Abandon();
        journal_.reset();
        throw;
    }
    RecordQuestionListChanges();
    return true;
}

// The partner's transcript is locked first, so that a second dialog with the same
// partner is refused before it touches any other file.
void DialogShell::OpenDataFiles() {
    CreateDirectory(directory_);
    RemoveStaleTemporaryFiles(directory_);
    CheckDirectoryWritable(directory_);
    journal_.emplace(PathFor(directory_, state_.TranscriptFile));
    state_.TranscriptIsNew = journal_->Created();
    if (CreateAnswerFile(directory_)) {
        ui_.ShowMessage("Frage-Antwort-Datei " + std::string(kAnswerFileName) + " wird angelegt");
    }
    // A file that exists but cannot be read stops the start, so that no later save
    // overwrites what could not be loaded.
    questionListFile_.emplace(directory_, state_.QuestionListFile);
    state_.QuestionList = questionListFile_->Read();
    savedQuestionList_ = {{state_.QuestionList.begin(), state_.QuestionList.end()},
                          state_.QuestionsTaken, state_.QuestionsAdded};
}

void DialogShell::LoadTranscriptOrGreet() {
    // An empty file holds no earlier dialog (a dialog killed as it began leaves one).
    if (const EarlierTranscript& earlier = journal_->Earlier(); !earlier.empty()) {
        ui_.LoadTranscript(earlier);
        return;
    }
    AddLine("Hallo " + state_.PartnerName + ". " + state_.SelfIntroduction);
    AddLine("Ich möchte mich mit dir unterhalten, um dir meine Intelligenz zu beweisen. "_w
            "Ich will auch wissen, ob du Mensch oder Maschine bist.");
    AddLine("-> Bitte das Eingabefeld benutzen und mit ENTER abschließen!"_w);
    AddLine(" Ich bitte auch darum, Groß- und Kleinschreibung zu beachten!"_w);
}

void DialogShell::WriteHeader() {
    const LocalDateTime now = clock_.Now();
    AddLine("   Dialog vom " + std::to_string(now.Day) + ". " + std::string(MonthName(now)) +
            " " + std::to_string(now.Year) + ", " + ShortTime(now) + " ");
}

void DialogShell::PutOpeningLine() {
    if (state_.QuestionList.empty()) {
        AddLine(state_.BotPrefix + "Nun " + state_.PartnerName + ", lass uns mit der Unterhaltung beginnen.");
        return;
    }
    TakeNextQuestion(state_);
    AddLine(state_.BotPrefix + state_.PendingQuestion);
}

void DialogShell::Turn(std::string_view typed) {
    if (!Running()) return;
    // A line break inside the input would split the line in the transcript and in
    // the answer file once they are read back, and an escape sequence would run in the
    // terminal of whoever reads these files later: control bytes count as blanks.
    state_.InputLine = StorableLine(typed);
    ui_.HideBrowser();
    AddLine(state_.PartnerPrefix + state_.InputLine);
    try {
        engine_.ComposeReply();
    } catch (const FileError& error) {
        // The turn gives no reply; the dialog goes on.
        WriteJournal();
        ReportFailure(error, kLearningMayBeMissing);
        ShowStatistics();
        return;
    }
    PolishReply(state_);
    AddLine(state_.BotPrefix + (state_.Answer.empty() ? Text(kSilentReply) : state_.Answer));
    ui_.ShowRuleName(RuleName(engine_.Trace()));
    WriteJournal();
    RecordQuestionListChanges();
    if (state_.EndDialog) {
        End();
        ui_.Close();
    }
    OpenRequestedPage();
    ShowStatistics();
}

void DialogShell::AddTranscriptLine(std::string_view line) {
    if (!Running()) return;
    AddLine(line);
    WriteJournal();
}

// A transcript line: shown at once, saved with the others of its turn.
void DialogShell::AddLine(std::string_view line) {
    ui_.AppendTranscriptLine(line);
    journal_->Add(line);
}

// One write per turn; a failure is reported once, and the lines wait for the next turn.
void DialogShell::WriteJournal() {
    const bool wasBehind = journal_->Behind();
    try {
        journal_->Write();
    } catch (const FileError& error) {
        if (!wasBehind) ReportFailure(error, kLinesMayBeMissing);
        saveFailed_ = true;
    }
}

// What the dialog changed in the question list since the last save goes to the list's
// log at once, so that no kill loses it and a dialog starting meanwhile does not ask
// a question this one took.
void DialogShell::RecordQuestionListChanges() {
    try {
        LogQuestionListChanges();
    } catch (const FileError& error) {
        ReportFailure(error, kLearningMayBeMissing);
    }
}

void DialogShell::LogQuestionListChanges() {
    SavedQuestionList& saved = savedQuestionList_;
    if (saved.taken == state_.QuestionsTaken && saved.added == state_.QuestionsAdded) return;
    const QuestionListChanges changes = ChangesSince(saved.list, state_.QuestionList, state_.QuestionsTaken - saved.taken,
                                                     state_.QuestionsAdded - saved.added);
    questionListFile_->Record(changes);
    // The taken questions are the first ones held.
    saved.list.erase(saved.list.begin(), saved.list.begin() + static_cast<std::ptrdiff_t>(changes.taken.size()));
    saved.list.insert(saved.list.end(), changes.added.begin(), changes.added.end());
    saved.taken = state_.QuestionsTaken;
    saved.added = state_.QuestionsAdded;
}

// At the end the list file is written anew with every dialog's changes and flushed to disk.
void DialogShell::WriteQuestionList() {
    try {
        LogQuestionListChanges();
        questionListFile_->WriteList();
    } catch (const FileError& error) {
        ReportFailure(error, kLearningMayBeMissing);
    }
}

void DialogShell::ReportFailure(const FileError& error, std::string_view consequence) {
    ui_.ShowError(error.what() + std::string(consequence));
    saveFailed_ = true;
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
    WriteQuestionList();
    WriteJournal();
    bool transcriptSaved = !journal_->Behind();
    try {
        journal_->Close();
    } catch (const FileError& error) {
        ReportFailure(error, kLinesMayBeMissing);
        transcriptSaved = false;
    }
    journal_.reset();
    state_.PartnerName.clear();
    if (transcriptSaved) ui_.ShowMessage("Dialog wird als Datei " + state_.TranscriptFile + " gespeichert.");
    state_.RecentInputs.clear();
    state_.QuestionList.clear();
    state_.RecentAnswers.clear();
}

}  // namespace fragolin
