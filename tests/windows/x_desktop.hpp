#pragma once
// A real X desktop for the tests and the start benchmark: an Xvfb server on a free
// display with the openbox window manager, seen through the X11 API (xcb) and driven
// with xdotool, as a user's keyboard and mouse would drive it.
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <vector>

namespace fragolin::test {

// Lets the event loop run for the time (a local server keeps answering meanwhile).
void Pause(int milliseconds);

class XDesktop {
public:
    // Starts the server with one screen of the given size and the window manager on it.
    explicit XDesktop(QSize screen = QSize(1024, 768));
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Empty when the desktop runs, else why it could not start.
    const QString& Problem() const { return problem_; }
    // The environment of a program that is to open its windows here.
    QProcessEnvironment Environment() const;

    // The top-level window with this title (the client window the window manager
    // frames); 0 while there is none.
    xcb_window_t Window(const QString& title) const;
    // Waits up to the time for the window; 0 when it did not come.
    xcb_window_t WaitForWindow(const QString& title, int milliseconds = 30000) const;
    // The pop-ups (menus, tooltips) on the screen.
    int Popups() const;
    // Waits up to the time until the number of pop-ups is the one given.
    bool WaitForPopups(int count, int milliseconds = 30000) const;
    // The window that has the keyboard focus.
    xcb_window_t Focus() const;
    // The managed windows, bottom first.
    std::vector<xcb_window_t> Stacking() const;
    // The whole window on the screen, the window manager's frame included.
    QRect Frame(xcb_window_t window) const;
    // The window's client area on the screen.
    QRect Client(xcb_window_t window) const;
    QSize ScreenSize() const;

    // A window of another program (this process's own connection) that takes the focus.
    xcb_window_t OpenOtherWindow(const QString& title);
    // Runs xdotool with the arguments; true when it succeeded.
    bool Xdotool(const QStringList& arguments) const;
    // Makes the window the active one, as a click on its title bar would.
    bool Activate(xcb_window_t window) const;
    // Types the text and Enter into whatever has the keyboard focus.
    bool TypeLine(const QString& text) const;

    // Ends the X server as a crash or a logout would.
    void KillServer();

private:
    void Start(QSize screen);
    xcb_atom_t Atom(const char* name) const;
    std::vector<xcb_window_t> WindowList(const char* property) const;
    QString Title(xcb_window_t window) const;
    xcb_window_t Root() const;

    QProcess server_;
    QProcess windowManager_;
    QString display_;
    // A desktop session has a runtime directory of its own.
    QTemporaryDir runtime_;
    xcb_connection_t* connection_ = nullptr;
    QString problem_;
};

}  // namespace fragolin::test
