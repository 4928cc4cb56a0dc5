#pragma once
// Judging from the partner's reactions whether it is a human or a machine.
// Each check returns true when it completed the reply.
#include "core/dialog_state.hpp"
#include "core/services.hpp"
#include "core/turn_state.hpp"

namespace fragolin {

bool JudgeRepetition(DialogState& s, const TurnState& t);
bool JudgeRepeatRemark(DialogState& s);
bool JudgeTypoBait(DialogState& s);
bool AnnounceVerdict(DialogState& s, const TurnState& t, RandomSource& random);

}  // namespace fragolin
