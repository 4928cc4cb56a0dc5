#pragma once
#include "app/options.hpp"

namespace fragolin {

// Holds the dialog in the terminal, with its files in the data directory (by default
// the working directory). Returns the exit status.
int RunTerminalDialog(const Options& options);

}  // namespace fragolin
