#pragma once
// Dialog start and end and the turn cycle, written once for both front ends.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/front_end.hpp"
#include "shell/question_list_file.hpp"
#include "core/dialog_state.hpp"
#include "engine/reply_engine.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "text/data_file.hpp"
#include "text/transcript_journal.hpp"

namespace fragolin {

class DialogShell {
public:
    // Dialogs of one process in the same directory may share their answer file, so that
    // its pairs are held and read once; else the dialog keeps its own.
    DialogShell(FrontEnd& ui, const Settings& settings, Clock& clock, RandomSource& random,
                std::filesystem::path workingDirectory, std::shared_ptr<AnswerFile> sharedAnswers = nullptr);

    // The start of the dialog. False when no name was given (or blanks only): the
    // program ends at once and no file has been touched. A refused name is asked for
    // again. The directory is created when missing. Throws FileError when it cannot be
    // created or written or a file of the dialog cannot be read or created, and
    // PartnerBusy when a dialog with the same partner is running; the dialog has not
    // started then and may be started again.
    bool Start();

    // One press of Enter with the text of the input line (Windows-1252). Control
    // characters other than the tab count as blanks.
    void Turn(std::string_view typed);

    // A line the front end adds to the transcript between turns (the title of a page
    // the browser shows); it is saved at once.
    void AddTranscriptLine(std::string_view line);

    // The end of the dialog: saves the question list and closes the transcript. Runs once.
    void End();

    bool Running() const { return !state_.PartnerName.empty(); }
    // True when a file of the dialog could not be saved or read during the dialog
    // (its message was shown); the program then ends with status 1.
    bool SaveFailed() const { return saveFailed_; }
    const DialogState& State() const { return state_; }

private:
    void OpenDataFiles();
    void LoadTranscriptOrGreet();
    void WriteHeader();
    void PutOpeningLine();
    void AddLine(std::string_view line);
    void WriteJournal();
    void RecordQuestionListChanges();
    void LogQuestionListChanges();
    void WriteQuestionList();
    void OpenRequestedPage();
    void ShowStatistics();
    void ReportFailure(const FileError& error, std::string_view consequence);

    FrontEnd& ui_;
    const Settings& settings_;
    Clock& clock_;
    DialogState state_;
    ReplyEngine engine_;
    std::filesystem::path directory_;
    std::optional<TranscriptJournal> journal_;
    std::optional<QuestionListFile> questionListFile_;
    // The question list as last saved, with the dialog's counts of questions taken and
    // added then; a save records only what changed since.
    struct SavedQuestionList {
        std::deque<Text> list;
        uint64_t taken = 0;
        uint64_t added = 0;
    };
    SavedQuestionList savedQuestionList_;
    bool saveFailed_ = false;
};

// Why a name cannot be the partner's (its transcript file is named after it), as a
// message to show; nothing when the name is fine. The empty name is fine here.
std::optional<std::string> RefuseName(std::string_view name);

// A name as typed (UTF-8), trimmed and converted for the engine, or the message that
// refuses it. Every front end's name goes through this check before a dialog starts.
struct NameCheck {
    std::string name;
    std::optional<std::string> refusal;
};
NameCheck CheckTypedName(std::string_view typed);

// The turn cycle's touch on a composed reply: a capital first letter (a to z only),
// RecentAnswers and AnswerRepeated updated, and "Wie gesagt: " or "Noch einmal: "
// in front of a reply that repeats one of the previous ten.
void PolishReply(DialogState& s);

// The statistics caption shown after every turn.
std::string StatisticsCaption(const DialogState& s);

}  // namespace fragolin
