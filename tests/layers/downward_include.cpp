// Compiled with the include view of the reply engine: every layer below it is seen.
#include "analysis/word_split.hpp"
#include "core/dialog_state.hpp"
#include "engine/reply_engine.hpp"
#include "text/text.hpp"
#include "turing/judgement.hpp"
