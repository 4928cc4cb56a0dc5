/*
 * Runs a private X desktop for tests. Start launches Xvfb, reads the display number it reports,
 * opens one xcb connection, and starts openbox with an environment aimed at that display. Queries
 * are blocking xcb round trips on that connection, and each reply is freed through a unique_ptr
 * with std::free. Waits poll with Pause, so the caller's event loop keeps running. Input goes
 * through separate xdotool processes that get the same environment.
 */
#include "windows/x_desktop.hpp"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace fragolin::test {

namespace {

// Serves as the single deadline for all of Start, and as the per-process wait in the destructor,
// Xdotool and KillServer.
constexpr int kStartTimeout = 15000;
// Step between polls; a 30000 ms wait makes about 600 checks at most.
constexpr int kPollInterval = 50;

// xcb replies are malloc'd and must be released with free.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// Accepts a null reply, so every early return still frees what it got.
template <typename Reply>
ReplyPointer<Reply> Owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

}  // namespace

// Unlike a sleep, this runs a nested event loop, so the caller's timers and queued signals are
// still delivered.
void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A failed start still constructs the object with problem_ set; the queries use connection_
// unchecked, so callers must test Problem() first.
XDesktop::XDesktop(QSize screen) { Start(screen); }

XDesktop::~XDesktop() {
    if (connection_) xcb_disconnect(connection_);
    // Stops openbox before Xvfb; each gets kStartTimeout after terminate before it is killed.
    for (QProcess* process : {&windowManager_, &server_}) {
        // Skips processes that never started or already ended, such as the server after
        // KillServer.
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(kStartTimeout)) process->kill();
        // Waits again after a kill so the process is reaped.
        process->waitForFinished();
    }
}

void XDesktop::Start(QSize screen) {
    // Xvfb picks a free display and writes its number once it accepts connections.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server_.waitForStarted(kStartTimeout)) {
        problem_ = QStringLiteral("Xvfb cannot start: ") + server_.errorString();
        return;
    }
    // One deadline covers both reading the display number and openbox's start, so 15 s in total,
    // not per step.
    const QDeadlineTimer deadline(kStartTimeout);
    // Also stops when Xvfb exits, for example on a bad -screen value, instead of waiting out the
    // deadline.
    while (!server_.canReadLine() && !deadline.hasExpired() && server_.state() == QProcess::Running)
        server_.waitForReadyRead(kPollInterval);
    // A line "1\n" becomes "1", giving display ":1".
    const QByteArray number = server_.readLine().trimmed();
    // Empty on timeout or exit; Xvfb's standard error then carries the reason.
    if (number.isEmpty()) {
        problem_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    // xcb_connect reports failure through the connection's error state rather than a null pointer;
    // connection_ is kept either way and released by the destructor.
    connection_ = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        problem_ = QStringLiteral("cannot connect to Xvfb on ") + display_;
        return;
    }
    // Environment reads display_, so this must follow the line that sets it.
    windowManager_.setProcessEnvironment(Environment());
    // What it says when the server ends under it is of no interest here.
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.setStandardErrorFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(kStartTimeout)) {
        problem_ = QStringLiteral("openbox cannot start: ") + windowManager_.errorString();
        return;
    }
    // The window manager announces itself on the root window once it manages windows.
    while (WindowList("_NET_SUPPORTING_WM_CHECK").empty()) {
        // Stops on the shared deadline or as soon as openbox exits.
        if (deadline.hasExpired() || windowManager_.state() != QProcess::Running) {
            problem_ = QStringLiteral("openbox did not start on ") + display_;
            return;
        }
        Pause(kPollInterval);
    }
}

// Drops variables that could send a client to Wayland or to another X server's authority file,
// then points DISPLAY here.
QProcessEnvironment XDesktop::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("XAUTHORITY")})
        environment.remove(name);
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // Programs started here share this desktop's temporary runtime directory.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    return environment;
}

xcb_window_t XDesktop::Root() const {
    // Takes the first screen, the only one Xvfb is given.
    return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

// only_if_exists is 0, so a missing atom is created; XCB_ATOM_NONE comes back only when the
// request fails.
xcb_atom_t XDesktop::Atom(const char* name) const {
    const auto reply = Owned(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads at most 1024 32-bit values. A missing property or one of another type yields length 0 and
// an empty list; a 12-byte value gives 12 / 4 = 3 windows.
std::vector<xcb_window_t> XDesktop::WindowList(const char* property) const {
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, Root(), Atom(property), XCB_ATOM_WINDOW, 0, 1024), nullptr));
    if (!reply) return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return {windows, windows + xcb_get_property_value_length(reply.get()) / sizeof(xcb_window_t)};
}

// Only a UTF8_STRING _NET_WM_NAME is read, so a window titled only through another property gives
// an empty title.
QString XDesktop::Title(xcb_window_t window) const {
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!reply) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// First match in the client list wins; 0 is returned for no match.
xcb_window_t XDesktop::Window(const QString& title) const {
    for (const xcb_window_t window : WindowList("_NET_CLIENT_LIST"))
        if (Title(window) == title) return window;
    return 0;
}

xcb_window_t XDesktop::WaitForWindow(const QString& title, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (const xcb_window_t window = Window(title)) return window;
        if (deadline.hasExpired()) return 0;
        Pause(kPollInterval);
    }
}

// A pop-up is a window shown that the window manager leaves alone (override-redirect).
int XDesktop::Popups() const {
    // Checks only direct children of the root window, one attribute round trip per child.
    const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, Root()), nullptr));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int popups = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = Owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE) ++popups;
    }
    return popups;
}

bool XDesktop::WaitForPopups(int count, int milliseconds) const {
    // Exact equality, so a count of 0 waits for pop-ups to close.
    for (const QDeadlineTimer deadline(milliseconds); Popups() != count; Pause(kPollInterval))
        if (deadline.hasExpired()) return false;
    return true;
}

xcb_window_t XDesktop::Focus() const {
    const auto reply = Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply ? reply->focus : 0;
}

std::vector<xcb_window_t> XDesktop::Stacking() const { return WindowList("_NET_CLIENT_LIST_STACKING"); }

QRect XDesktop::Frame(xcb_window_t window) const {
    // The frame is the window's ancestor that is a child of the root window.
    for (;;) {
        const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        // Climbs until the parent is the root; a window the server no longer knows ends the loop
        // and leaves the geometry query to fail.
        if (!tree || tree->parent == tree->root) break;
        window = tree->parent;
    }
    const auto geometry = Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) return {};
    // The border lies on both sides: 400x300 with border 1 gives 402x302.
    const int border = 2 * geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
}

// Geometry x and y are relative to the parent frame, so the origin is translated to root
// coordinates instead.
QRect XDesktop::Client(xcb_window_t window) const {
    const auto geometry = Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    const auto origin = Owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr));
    if (!geometry || !origin) return {};
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

QSize XDesktop::ScreenSize() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    return {screen->width_in_pixels, screen->height_in_pixels};
}

xcb_window_t XDesktop::OpenOtherWindow(const QString& title) {
    // A plain 400x300 window on the root, with no event mask.
    const xcb_window_t window = xcb_generate_id(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const QByteArray name = title.toUtf8();
    // Format 8, so the length is the UTF-8 byte count.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                        name.size(), name.constData());
    xcb_map_window(connection_, window);
    // Sends the buffered requests now so openbox can manage the window while the wait below polls.
    xcb_flush(connection_);
    // The window stays created even when 0 is returned.
    if (!WaitForWindow(title) || !Activate(window)) return 0;
    return window;
}

bool XDesktop::Xdotool(const QStringList& arguments) const {
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash or a nonzero exit all count as failure.
    return xdotool.waitForFinished(kStartTimeout) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

bool XDesktop::Activate(xcb_window_t window) const {
    // --sync makes xdotool return only once the window is active.
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

bool XDesktop::TypeLine(const QString& text) const {
    // Types 30 ms per character; Return is sent only if typing succeeded.
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

void XDesktop::KillServer() {
    // Kill rather than terminate, so the server gets no clean shutdown; connection_ stays open but
    // later requests on it fail.
    server_.kill();
    server_.waitForFinished(kStartTimeout);
}

}  // namespace fragolin::test
