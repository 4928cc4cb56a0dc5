#include "engine/reply_engine.hpp"

#include "analysis/input_preparation.hpp"
#include "analysis/person_shift.hpp"
#include "analysis/word_split.hpp"
#include "turing/judgement.hpp"
#include "turing/typo_bait.hpp"

namespace fragolin {

void ReplyEngine::Echo(TurnState& t, int first, int last) {
    EchoWords(s, t, services.random, first, last);
}

// The whole cascade in its fixed order: the first step that completes the
// reply ends the turn. Each rule group lives in a file of its own.
void ReplyEngine::ComposeReply() {
    TurnState t;
    if (EnterInput(t)) return;
    if (JudgeRepetition(s, t)) return;                   //  1 repeated input
    if (JudgeRepeatRemark(s)) return;                    //  2 "wiederhol"
    if (JudgeTypoBait(s)) return;                        //  3 planted typo
    if (AnnounceVerdict(s, t, services.random)) return;  //  4 verdict
    if (AnswerEating()) return;                          //  5 "essen"
    if (AnswerMailAddress()) return;                     //  6 "Mailadresse"
    t.LastChar = s.InputLine.back();                     //  7 statements
    if (t.LastChar != '?') {
        AnswerStatement(t);
        return;
    }
    if (ReaskPendingQuestion(t)) return;                 //  8 re-ask
    s.PendingQuestion.clear();                           //  9
    PrepareInput(s, t);                                  // 10 preparation
    if (AnswerCriterion(s)) return;                      // 11 "Kriteri"
    SplitWords(s, t);                                    // 12 word split
    if (AnswerNoWords(t)) return;                        // 13 "Na und?"
    if (EchoNamedQuestion(t)) return;                    // 14 name echo
    BuildQuestionKey(s, t);                              // 15
    SwapPronouns(t);                                     // 16
    CopyLeadWords(t);                                    // 17
    MarkLeadWordEnding(t);
    ParseArithmetic(t);                                  // 18
    RewordQuestion(t);                                   // 19
    if (AnswerFromFile()) return;                        // 20 answer file
    MarkSentenceUnshifted(t);                            // 21
    LearnQuestion(t);                                    // 22
    NormaliseEmphasis(t);                                // 23
    if (AskAboutCapital(t)) return;                      // 24
    if (AnswerOneWord(t)) return;                        // 25
    if (AnswerEndWord(t)) return;                        // 26
    if (AnswerWhen(t)) return;                           // 27 "Wann"
    if (AnswerAge(t)) return;                            // 28 age
    if (AnswerWhenInside(t)) return;                     // 29 "wann"
    if (AnswerTime()) return;                            // 30 "spät"
    if (AnswerEitherOr(t)) return;                       // 31 "oder"
    if (AnswerArithmetic(t)) return;                     // 32 calculation
    if (AnswerWeather()) return;                         // 33 weather
    if (AnswerWhomList(t)) return;                       // 34 "Wem", "Wen"
    if (AnswerFormalAddress(t)) return;                  // 35 "Sie"
    if (AnswerWho(t)) return;                            // 36 "Wer"
    AnswerQuestionChain(t);                              // 37 the chain
}

}  // namespace fragolin
