#pragma once
// What the windows need of the desktop beyond Qt's plain calls: coming to the front
// without taking the keyboard, the frame the window manager adds, and the loss of
// the X server.
class QWidget;

namespace fragolin {

// Raises the window in the stacking order only: the keyboard stays with whichever
// program has it. Where the window system does not raise it (Wayland, or a window
// manager that refuses), the window asks for the user's attention instead.
void BringToFront(QWidget& window);

// True the first time it is asked once the window manager has framed the window;
// seen remembers that it was.
bool FramedForTheFirstTime(const QWidget& window, bool& seen);

// From now on, a broken connection to the X server calls lost, which must not
// return, before Qt or Xlib can report it in their own words and end the process.
// Does nothing under other window systems.
void OnDisplayLoss(void (*lost)());

}  // namespace fragolin
