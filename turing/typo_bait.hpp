#pragma once
// Echoing word slots, with the occasional planted typo.
#include <string_view>

#include "core/dialog_state.hpp"
#include "core/services.hpp"
#include "core/turn_state.hpp"

namespace fragolin {

inline constexpr std::string_view kKeyRow = "wertzuiopasdfghjklyxcvbnm,";

void EchoWords(DialogState& s, TurnState& t, RandomSource& random, int first, int last);

}  // namespace fragolin
