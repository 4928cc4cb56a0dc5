#pragma once
// Start of the desktop windows.
#include "app/options.hpp"

namespace fragolin {

// True when a graphical display can be reached. Asked before the window toolkit
// starts, because the toolkit ends the process when it finds no display.
bool DisplayAvailable();

// Holds the dialog in the two windows, in the current directory. Returns the exit status.
int RunWindowDialog(int argc, char** argv, const Options& options);

}  // namespace fragolin
