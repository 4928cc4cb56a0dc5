#pragma once
#include "app/options.hpp"

namespace fragolin {

// Holds the dialog in the terminal, in the current directory. Returns the exit status.
int RunTerminalDialog(const Options& options);

}  // namespace fragolin
