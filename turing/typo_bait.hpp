#pragma once
// Echoing word slots, with the occasional planted typo.
#include <string_view>

#include "engine/dialog_state.hpp"
#include "engine/services.hpp"
#include "engine/turn_state.hpp"

namespace fragolin {

inline constexpr std::string_view kKeyRow = "wertzuiopasdfghjklyxcvbnm,";

void EchoWords(DialogState& s, TurnState& t, RandomSource& random, int first, int last);

}  // namespace fragolin
