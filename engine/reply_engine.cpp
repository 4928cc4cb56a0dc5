/*
 * Turns each input into a reply by running one fixed table of steps, top to bottom, over a fresh
 * TurnState. Each Step holds a rule name and a member pointer in one of five shapes. Run calls
 * that member with or without the turn, and a void member only prepares the turn and never ends
 * it. The first member that returns true stops the cascade, and its step name goes into the trace
 * next to any row a sub-table noted through CompletedBy. The members at the end adapt free
 * functions to those shapes, most of them passing the dialog state.
 */
#include "engine/reply_engine.hpp"

#include <array>
#include <type_traits>
#include <variant>

#include "analysis/input_preparation.hpp"
#include "analysis/person_shift.hpp"
#include "analysis/word_split.hpp"
#include "turing/judgement.hpp"
#include "turing/typo_bait.hpp"

namespace fragolin {
namespace {

// One step of the cascade: its rule name and the member that runs it. A member
// that returns bool is a rule (true: the reply is complete); one that returns
// nothing prepares the turn for the steps after it.
class Step {
public:
    using Member = std::variant<bool (ReplyEngine::*)(TurnState&), bool (ReplyEngine::*)(const TurnState&),
                                bool (ReplyEngine::*)(), void (ReplyEngine::*)(TurnState&),
                                void (ReplyEngine::*)()>;

    // Accepts any member whose pointer type matches one of the five variant alternatives, so a
    // step with another signature fails to compile. Being constexpr lets kCascade be built at
    // compile time.
    template <typename Function>
    constexpr Step(std::string_view name, Function member) : name(name), member_(member) {}

    // True when the step completed the reply.
    bool Run(ReplyEngine& engine, TurnState& t) const {
        return std::visit(
            [&](auto member) {
                // Members taking TurnState& and those taking const TurnState& are both invocable
                // with a mutable turn, so this branch covers both; the else branches cover the two
                // shapes that take no turn.
                if constexpr (std::is_invocable_v<decltype(member), ReplyEngine&, TurnState&>) {
                    if constexpr (std::is_void_v<std::invoke_result_t<decltype(member), ReplyEngine&, TurnState&>>) {
                        (engine.*member)(t);
                        // A preparation only changes the turn, so the cascade always moves on
                        // after it.
                        return false;
                    } else {
                        return (engine.*member)(t);
                    }
                } else if constexpr (std::is_void_v<std::invoke_result_t<decltype(member), ReplyEngine&>>) {
                    (engine.*member)();
                    return false;
                } else {
                    return (engine.*member)();
                }
            },
            member_);
    }

    std::string_view name;

private:
    Member member_;
};

// The whole cascade in its fixed order: the first rule that completes the reply
// ends the turn. Each rule group lives in a file of its own.
constexpr std::array kCascade = {
    Step{"Leere Eingabe", &ReplyEngine::EnterInput},
    Step{"Wiederholung", &ReplyEngine::AnswerRepetition},
    Step{"Wiederholte Antwort", &ReplyEngine::AnswerRepeatRemark},
    Step{"Tippfehler", &ReplyEngine::AnswerTypoBait},
    Step{"Urteil", &ReplyEngine::AnswerVerdict},
    Step{"Essen", &ReplyEngine::AnswerEating},
    Step{"Mailadresse", &ReplyEngine::AnswerMailAddress},
    Step{"Aussage", &ReplyEngine::AnswerStatement},
    Step{"Offene Frage", &ReplyEngine::ReaskPendingQuestion},
    Step{"Offene Frage vergessen", &ReplyEngine::ForgetPendingQuestion},
    Step{"Vorbereitung", &ReplyEngine::CleanQuestion},
    Step{"Kriterium", &ReplyEngine::AnswerCriterionQuestion},
    Step{"Worttrennung", &ReplyEngine::SplitQuestion},
    Step{"Keine Wörter"_w, &ReplyEngine::AnswerNoWords},
    Step{"Name in der Frage", &ReplyEngine::EchoNamedQuestion},
    Step{"Fragenschlüssel"_w, &ReplyEngine::KeyQuestion},
    Step{"Pronomentausch", &ReplyEngine::SwapQuestionPronouns},
    Step{"Leitwörter"_w, &ReplyEngine::TakeLeadWords},
    Step{"Rechnung lesen", &ReplyEngine::ParseArithmetic},
    Step{"Umformulierung", &ReplyEngine::RewordQuestion},
    Step{"Antwortdatei", &ReplyEngine::AnswerFromFile},
    Step{"Unverschobener Satz", &ReplyEngine::MarkSentenceUnshifted},
    Step{"Frage lernen", &ReplyEngine::LearnQuestion},
    Step{"Betonung", &ReplyEngine::NormaliseEmphasis},
    Step{"Großschreibung"_w, &ReplyEngine::AskAboutCapital},
    Step{"Ein Wort", &ReplyEngine::AnswerOneWord},
    Step{"Ende", &ReplyEngine::AnswerEndWord},
    Step{"Wann", &ReplyEngine::AnswerWhen},
    Step{"Alter", &ReplyEngine::AnswerAge},
    Step{"wann im Satz", &ReplyEngine::AnswerWhenInside},
    Step{"Uhrzeit", &ReplyEngine::AnswerTime},
    Step{"Entweder-oder", &ReplyEngine::AnswerEitherOr},
    Step{"Rechnung", &ReplyEngine::AnswerArithmetic},
    Step{"Wetter", &ReplyEngine::AnswerWeather},
    Step{"Wem-Wen", &ReplyEngine::AnswerWhomList},
    Step{"Sie", &ReplyEngine::AnswerFormalAddress},
    Step{"Wer-Frage", &ReplyEngine::AnswerWho},
    Step{"Fragenkette", &ReplyEngine::AnswerQuestionChain},
};

}  // namespace

std::string RuleName(const ReplyTrace& trace) {
    std::string name(trace.step);
    if (!trace.row.empty()) name.append("/").append(trace.row);
    return name;
}

void ReplyEngine::ComposeReply() {
    TurnState t;
    // Cleared first, so a row noted by CompletedBy on an earlier turn cannot linger when a step
    // without rows completes this one. If no step completes, the trace stays empty.
    trace_ = {};
    for (const Step& step : kCascade) {
        if (step.Run(*this, t)) {
            // Any row was already set by CompletedBy inside the step, before its name is stored
            // here.
            trace_.step = step.name;
            return;
        }
    }
}

// Hands EchoWords the dialog state and the random source carried by the engine's services.
void ReplyEngine::Echo(TurnState& t, int first, int last) {
    EchoWords(s, t, services.random, first, last);
}

// These members adapt free functions to a shape the Step variant accepts, so each can sit in
// kCascade.
bool ReplyEngine::AnswerRepetition(const TurnState& t) { return JudgeRepetition(s, t); }
bool ReplyEngine::AnswerRepeatRemark() { return JudgeRepeatRemark(s); }
bool ReplyEngine::AnswerTypoBait() { return JudgeTypoBait(s); }
bool ReplyEngine::AnswerVerdict(const TurnState& t) { return AnnounceVerdict(s, t, services.random); }
void ReplyEngine::CleanQuestion(TurnState& t) { PrepareInput(s, t); }
bool ReplyEngine::AnswerCriterionQuestion() { return AnswerCriterion(s); }
void ReplyEngine::SplitQuestion(TurnState& t) { SplitWords(s, t); }
void ReplyEngine::KeyQuestion(TurnState& t) { BuildQuestionKey(s, t); }
void ReplyEngine::SwapQuestionPronouns(TurnState& t) { SwapPronouns(t); }

void ReplyEngine::TakeLeadWords(TurnState& t) {
    CopyLeadWords(t);
    MarkLeadWordEnding(t);
}

}  // namespace fragolin
