#pragma once
// The reply engine: one ordered cascade of rules that turns InputLine into Answer.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/dialog_state.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "core/turn_state.hpp"
#include "engine/answer_file.hpp"

namespace fragolin {

// Which rule composed the last reply: the step of the cascade and, for the statement
// branch and the question chain, its row. Both are names of rules (Windows-1252), empty before the first reply.
struct ReplyTrace {
    std::string_view step;
    std::string_view row;
};

// "Fragenkette/Ja-Nein-Frage", or the step alone when it has no rows.
std::string RuleName(const ReplyTrace& trace);

class ReplyEngine {
    // The engine's own answer file, or the one the dialogs of the process share.
    std::shared_ptr<AnswerFile> answerFile_;

public:
    // Without an answer file to share, the engine keeps one of its own for the working
    // directory.
    ReplyEngine(DialogState& state, const Settings& settings, Services services,
                std::shared_ptr<AnswerFile> sharedAnswers = nullptr)
        : answerFile_(sharedAnswers ? std::move(sharedAnswers) : std::make_shared<AnswerFile>(services.workingDirectory)),
          s(state),
          settings(settings),
          services(std::move(services)),
          answers(*answerFile_) {}

    // Composes the reply to InputLine into Answer and notes the rule that did it.
    // A failure of the answer file throws FileError and the turn gives no reply.
    void ComposeReply();
    const ReplyTrace& Trace() const { return trace_; }

    // Appends the current clock time sentence ("Es ist jetzt hh:mm Uhr. ").
    void TellTime();

    DialogState& s;
    const Settings& settings;
    Services services;
    // The learned pairs of plaudo.ant, kept in step with the file.
    AnswerFile& answers;

    // Shorthands the rules share.
    void Append(std::string_view text) { AppendAnswer(s, text); }
    void Echo(TurnState& t, int first, int last);
    int Random(int n) { return services.random.Below(n); }
    double RandomReal() { return services.random.Real(); }
    template <typename Table>
    const auto& Pick(const Table& table) { return fragolin::Pick(services.random, table); }
    template <typename Table>
    const auto& Pick(const Table& table, std::size_t firstN) {
        return fragolin::Pick(services.random, table, firstN);
    }
    bool QuestionCountOdd() const { return s.QuestionCount % 2 != 0; }

    // The steps of the cascade, in the files of their rule groups. A rule returns
    // true when it completed the reply; a preparation (void) only changes the turn.
    // They are public so that tests can run a single rule on a turn they built.
    // Entry and keyword rules (keywords.cpp).
    bool EnterInput(TurnState& t);
    bool AnswerEating();
    bool AnswerMailAddress();

    // The human-or-machine game and the sentence analysis, as steps (reply_engine.cpp).
    bool AnswerRepetition(const TurnState& t);
    bool AnswerRepeatRemark();
    bool AnswerTypoBait();
    bool AnswerVerdict(const TurnState& t);
    void CleanQuestion(TurnState& t);
    bool AnswerCriterionQuestion();
    void SplitQuestion(TurnState& t);
    void KeyQuestion(TurnState& t);
    void SwapQuestionPronouns(TurnState& t);
    void TakeLeadWords(TurnState& t);

    // Statements and the bot's own questions (statements.cpp, statement_replies.cpp).
    // AnswerStatement takes every input that does not end in "?" and always replies.
    bool AnswerStatement(TurnState& t);
    bool ReaskPendingQuestion(const TurnState& t);
    void ForgetPendingQuestion();
    bool AnswerStatementWords(TurnState& t);

    // Question path around the word split (question_path.cpp).
    bool AnswerNoWords(const TurnState& t);
    bool EchoNamedQuestion(TurnState& t);

    // Arithmetic (arithmetic.cpp).
    void ParseArithmetic(TurnState& t);
    bool AnswerArithmetic(TurnState& t);

    // Reworded interrogatives (reworded.cpp).
    void RewordQuestion(TurnState& t);
    void MarkSentenceUnshifted(TurnState& t);
    void LearnQuestion(TurnState& t);
    void NormaliseEmphasis(TurnState& t);
    bool AnswerEitherOr(TurnState& t);

    // Question-answer lookup (answer_file.cpp).
    bool AnswerFromFile();

    // Short questions (short_questions.cpp).
    bool AskAboutCapital(const TurnState& t);
    bool AnswerOneWord(const TurnState& t);
    bool AnswerEndWord(const TurnState& t);

    // Date, time and age (date_time.cpp).
    bool AnswerWhen(TurnState& t);
    bool AnswerAge(const TurnState& t);
    bool AnswerWhenInside(TurnState& t);
    bool AnswerTime();

    // Who-questions and lookups (who_questions.cpp).
    bool AnswerWeather();
    bool AnswerWhomList(TurnState& t);
    bool AnswerFormalAddress(const TurnState& t);
    bool AnswerWho(TurnState& t);

    // The question chain (question_chain.cpp) and its rows. Its last row always replies.
    bool AnswerQuestionChain(TurnState& t);
    bool AnswerQuantity(TurnState& t);          // closing_replies.cpp
    bool AnswerWhose(TurnState& t);             // w_questions.cpp
    bool AnswerThirdWordIch(TurnState& t);      // w_questions.cpp
    bool AnswerHow(TurnState& t);               // how_where_which.cpp
    bool AnswerWhere(TurnState& t);             // how_where_which.cpp
    bool AnswerWhatKind(TurnState& t);          // how_where_which.cpp
    bool AnswerWhichLeading(TurnState& t);      // how_where_which.cpp
    bool AnswerWhichInside(TurnState& t);       // how_where_which.cpp
    bool AnswerAboutPartner(TurnState& t);      // w_questions.cpp
    bool AnswerWhy(TurnState& t);               // w_questions.cpp
    bool AnswerFilledQuestionWord(TurnState& t);// w_questions.cpp
    bool AnswerAboutBot(TurnState& t);          // w_questions.cpp
    bool AnswerDuQuestion(TurnState& t);        // yes_no.cpp
    bool AnswerWhatWhitherWhence(TurnState& t); // w_questions.cpp
    bool AnswerInWhatRespect(TurnState& t);     // w_questions.cpp
    bool AnswerWoPreposition(TurnState& t);     // w_questions.cpp
    bool AnswerPerhaps(TurnState& t);           // closing_replies.cpp
    bool AnswerIf(TurnState& t);                // closing_replies.cpp
    bool AnswerBecauseQuestion(TurnState& t);   // yes_no.cpp
    bool AnswerYesNo(TurnState& t);             // yes_no.cpp
    bool AnswerFallback(TurnState& t);          // closing_replies.cpp

private:
    // Notes the row of a step made of named rows (the statement branch, the question
    // chain) that completed the reply.
    bool CompletedBy(std::string_view row) {
        trace_.row = row;
        return true;
    }

    ReplyTrace trace_;
};

}  // namespace fragolin
