#include "app/windows/window_app.hpp"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "text/line_file.hpp"
#include "app/windows/main_window.hpp"
#include "app/windows/browser_window.hpp"

namespace fragolin {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool UnixSocketReachable(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return reachable;
}

// Qt speaks to a Wayland compositor only through its Wayland platform plugin,
// which comes in a package of its own; without it Qt tries X11 instead.
bool WaylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

bool WaylandReachable() {
    const std::string display = Environment("WAYLAND_DISPLAY");
    if (display.empty()) return false;
    if (display.front() == '/') return UnixSocketReachable(display);
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && UnixSocketReachable(runtime + "/" + display);
}

// Connects the way the toolkit will, authorisation included.
bool X11Reachable() {
    if (Environment("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

}  // namespace

bool DisplayAvailable() {
    return !Environment("QT_QPA_PLATFORM").empty() || X11Reachable() ||
           (WaylandPluginInstalled() && WaylandReachable());
}

int RunWindowDialog(int argc, char** argv, const Options& options) {
    // Chromium refuses to start its page processes as root with its sandbox on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fragolin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fragolin"));

    SystemClock clock;
    SeededRandom random(options.seed ? *options.seed : ClockSeed());
    MainWindow mainWindow(options.settings, clock, random, std::filesystem::current_path());
    // A partner who is already in a dialog elsewhere is told so, and the name is asked again.
    for (;;) {
        try {
            if (!mainWindow.StartDialog()) return 0;
            break;
        } catch (const PartnerBusy& busy) {
            mainWindow.ShowMessage(busy.what());
        } catch (const FileError& error) {
            mainWindow.ShowMessage(std::string("Der Dialog kann nicht beginnen: ") + error.what());
            return 1;
        }
    }
    BrowserWindow browserWindow(mainWindow);
    mainWindow.AttachBrowser(browserWindow);
    mainWindow.show();
    QApplication::exec();
    return mainWindow.Shell().SaveFailed() ? 1 : 0;
}

}  // namespace fragolin
