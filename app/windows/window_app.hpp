#pragma once
// Start of the desktop windows.
#include "app/options.hpp"

namespace fragolin {

// What the windows need of the application besides the windows: its name, Qt's
// German texts whatever the locale (the program speaks only German), and no
// informational log lines from Qt. Call once the application object exists.
void SetUpWindowApplication();

// Holds the dialog in the two windows, in the current directory. Returns the exit status.
int RunWindowDialog(int argc, char** argv, const Options& options);

}  // namespace fragolin
