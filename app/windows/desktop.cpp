#include "app/windows/desktop.hpp"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace fragolin {

namespace {

// The window manager restacks a moment after it is asked to.
constexpr int kStackingCheckDelay = 500;

// The X11 side of the application; none under other window systems, where Qt still
// answers the question but has no connection.
QNativeInterface::QX11Application* X11() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() ? x11 : nullptr;
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window is the topmost one the window manager lists; without a window
// manager keeping the list, a raise is never refused.
bool OnTopOfTheStack(const QWidget& window) {
    QNativeInterface::QX11Application* x11 = X11();
    if (!x11) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t stacking = Atom(connection, "_NET_CLIENT_LIST_STACKING");
    if (stacking == XCB_ATOM_NONE) return true;
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, stacking, XCB_ATOM_WINDOW, 0, UINT32_MAX / 4),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) == 0) return true;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_window_t));
    return windows[count - 1] == window.winId();
}

void (*g_lost)() = nullptr;
QtMessageHandler g_qtMessages = nullptr;
// The loss is reported once; what the ending may still make Qt say about it is dropped.
bool g_lossReported = false;

// Xlib ends the process when this returns: lost never does.
int OnXlibIoError(Display*) {
    if (!std::exchange(g_lossReported, true)) g_lost();
    std::_Exit(EXIT_FAILURE);
}

// Qt reports the broken connection with a warning before it ends the process; any
// message while the connection is broken is taken as that report.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QNativeInterface::QX11Application* x11 = X11();
    if (x11 && xcb_connection_has_error(x11->connection())) {
        if (QThread::currentThread() == qApp->thread() && !std::exchange(g_lossReported, true)) g_lost();
        return;
    }
    g_qtMessages(type, context, message);
}

}  // namespace

void BringToFront(QWidget& window) {
    window.raise();
    QTimer::singleShot(kStackingCheckDelay, &window, [&window] {
        if (window.isVisible() && !OnTopOfTheStack(window)) QApplication::alert(&window);
    });
}

bool FramedForTheFirstTime(const QWidget& window, const QEvent& event, bool& seen) {
    const QEvent::Type type = event.type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
    if (seen || !window.windowHandle() || window.windowHandle()->frameMargins().isNull()) return false;
    seen = true;
    return true;
}

void OnDisplayLoss(void (*lost)()) {
    if (!X11()) return;
    g_lost = lost;
    XSetIOErrorHandler(&OnXlibIoError);
    g_qtMessages = qInstallMessageHandler(&OnQtMessage);
}

}  // namespace fragolin
