// A question alone through input preparation, the word split and the arithmetic
// parser: the steps of the question path before the rule groups, where a smaller
// target finds faults faster than a whole dialog.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/input_preparation.hpp"
#include "analysis/person_shift.hpp"
#include "analysis/word_split.hpp"
#include "fuzz_support.hpp"
#include "support/fakes.hpp"

namespace {

using namespace fragolin;

// The slots and markers stay inside their bounds whatever the input.
void RequireSlotsInBounds(const TurnState& t) {
    fuzz::Require(t.WordCount >= 0 && t.WordCount <= kSlotCount, "word count within the slots");
    for (int j = 1; j <= kSlotCount; ++j) {
        fuzz::Require(t.Words[j].size() <= kWordLength, "a word has at most 24 characters", t.Words[j]);
    }
    for (int pos : {t.NounPos, t.NothingPos, t.NeverPos, t.CommaPos, t.OrPos, t.NounPhrasePos,
                    t.OperandPos, t.LastOperandPos}) {
        fuzz::Require(pos >= 0 && pos <= kSlotCount, "a marker names a slot or none");
    }
    fuzz::Require(t.FirstWord.size() <= kWordLength && t.SecondWord.size() <= kWordLength,
                  "a lead word has at most 24 characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string question(reinterpret_cast<const char*>(data), size);
    // The question path sees a line of at least two characters, trimmed at the
    // end, that ends in "?".
    while (!question.empty() && question.back() == ' ') question.pop_back();
    if (question.empty() || question.back() != '?') question += '?';
    if (question.size() < 2) question.insert(question.begin(), ' ');

    Settings settings;
    test::FixedClock clock;
    SeededRandom random(fuzz::SeedOf(data, size));
    DialogState s = NewDialogState("Hans");
    ReplyEngine engine(s, settings, {clock, random, fuzz::ScratchDirectory::Path()});
    s.InputLine = question;
    TurnState t;
    t.LastChar = '?';
    PrepareInput(s, t);
    fuzz::Require(!s.InputLine.empty() && s.InputLine.back() == '?', "a prepared question ends in \"?\"",
                  s.InputLine);
    if (AnswerCriterion(s)) return 0;
    SplitWords(s, t);
    BuildQuestionKey(s, t);
    SwapPronouns(t);
    CopyLeadWords(t);
    MarkLeadWordEnding(t);
    ShiftPerson(t);
    RequireSlotsInBounds(t);
    engine.ParseArithmetic(t);
    RequireSlotsInBounds(t);
    s.Answer.clear();
    engine.AnswerArithmetic(t);
    fuzz::RequireStorableReply(s.Answer);
    return 0;
}
