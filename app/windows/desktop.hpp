#pragma once
// What the windows need of the desktop beyond Qt's plain calls: coming to the front
// without taking the keyboard, the frame the window manager adds, and the loss of
// the X server.
class QEvent;
class QWidget;

namespace fragolin {

// Raises the window in the stacking order only: the keyboard stays with whichever
// program has it. Where the window system does not raise it (Wayland, or a window
// manager that refuses), the window asks for the user's attention instead.
void BringToFront(QWidget& window);

// True for the first of the window's events (shown, moved, resized) that finds it
// framed by the window manager, whose frame is known only then; seen remembers it.
bool FramedForTheFirstTime(const QWidget& window, const QEvent& event, bool& seen);

// From now on, a broken connection to the X server calls lost, which must not
// return, before Qt or Xlib can report it in their own words and end the process.
// Does nothing under other window systems.
void OnDisplayLoss(void (*lost)());

}  // namespace fragolin
