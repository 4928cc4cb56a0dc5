#pragma once
// Hands the dialog to the windows program when a display can be reached. This part
// links no window toolkit, so the terminal dialog, --help and --version start fast.

namespace fragolin {

// True when a graphical display can be reached. Asked before the window toolkit
// starts, because the toolkit ends the process when it finds no display.
bool DisplayAvailable();

// Replaces this process by the windows program with the same arguments when a
// display can be reached and the program is installed. Returns only when it is not
// started; the dialog is then held in the terminal.
void StartWindowsProgram(char** argv);

}  // namespace fragolin
