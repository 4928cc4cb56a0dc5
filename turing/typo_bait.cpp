// Not built yet: placeholders so the cascade links; each rule passes.
#include "turing/typo_bait.hpp"

namespace fragolin {

void EchoWords(DialogState&, TurnState&, RandomSource&, int, int) {}

}  // namespace fragolin
