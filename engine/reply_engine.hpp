#pragma once
// The reply engine: one ordered cascade of rules that turns InputLine into Answer.
#include <string_view>

#include "core/dialog_state.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "core/turn_state.hpp"
#include "engine/answer_file.hpp"

namespace fragolin {

class ReplyEngine {
public:
    ReplyEngine(DialogState& state, const Settings& settings, Services services)
        : s(state), settings(settings), services(services), answers(this->services.workingDirectory) {}

    // Composes the reply to InputLine into Answer. A failure of the answer file
    // throws FileError and the turn gives no reply.
    void ComposeReply();

    // Appends the current clock time sentence ("Es ist jetzt hh:mm Uhr. ").
    void TellTime();

    DialogState& s;
    const Settings& settings;
    Services services;
    // The learned pairs of plaudo.ant, kept in step with the file.
    AnswerFile answers;

    // Shorthands the rules share.
    void Append(std::string_view text) { AppendAnswer(s, text); }
    void Echo(TurnState& t, int first, int last);
    int Random(int n) { return services.random.Below(n); }
    double RandomReal() { return services.random.Real(); }
    bool QuestionCountOdd() const { return s.QuestionCount % 2 != 0; }

    // The steps of the cascade, in the files of their rule groups. They are public
    // so that tests can run a single rule on a turn they built.
    // Entry and keyword rules (keywords.cpp).
    bool EnterInput(TurnState& t);
    bool AnswerEating();
    bool AnswerMailAddress();

    // Statements and the bot's own questions (statements.cpp, statement_replies.cpp).
    void AnswerStatement(TurnState& t);
    bool ReaskPendingQuestion(const TurnState& t);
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

    // The question chain (question_chain.cpp) and its rows.
    void AnswerQuestionChain(TurnState& t);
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
};

}  // namespace fragolin
