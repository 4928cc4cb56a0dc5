// Not built yet: placeholders so the cascade links; each rule passes.
#include "turing/judgement.hpp"

namespace fragolin {

bool JudgeRepetition(DialogState&, const TurnState&) { return false; }
bool JudgeRepeatRemark(DialogState&) { return false; }
bool JudgeTypoBait(DialogState&) { return false; }
bool AnnounceVerdict(DialogState&, const TurnState&, RandomSource&) { return false; }

}  // namespace fragolin
