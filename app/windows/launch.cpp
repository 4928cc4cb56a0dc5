#include "app/windows/launch.hpp"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "text/text.hpp"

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
    DIR* platforms = opendir(FRAGOLIN_QT_PLATFORM_PLUGINS);
    if (!platforms) return false;
    bool found = false;
    while (const dirent* entry = readdir(platforms)) {
        if (std::string_view(entry->d_name).starts_with("libqwayland")) found = true;
    }
    closedir(platforms);
    return found;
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

// Next to this program in the build tree; in the library directory for programs
// once installed.
std::filesystem::path WindowsProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path directory = self.parent_path();
    for (const char* candidate : {"fragolin-windows", FRAGOLIN_INSTALLED_WINDOWS_PROGRAM}) {
        const std::filesystem::path program = directory / candidate;
        if (access(program.c_str(), X_OK) == 0) return program;
    }
    return {};
}

}  // namespace

bool DisplayAvailable() {
    return !Environment("QT_QPA_PLATFORM").empty() || X11Reachable() ||
           (WaylandPluginInstalled() && WaylandReachable());
}

void StartWindowsProgram(char** argv) {
    const std::filesystem::path program = WindowsProgram();
    if (program.empty() || !DisplayAvailable()) return;
    execv(program.c_str(), argv);
    // The path is UTF-8 already; only our own words need converting.
    const std::string problem = Cp1252ToUtf8("fragolin: Die Fenster lassen sich nicht öffnen ("_w) + program.string() +
                                ": " + std::strerror(errno) + Cp1252ToUtf8("); der Dialog läuft im Terminal.\n"_w);
    std::fputs(problem.c_str(), stderr);
}

}  // namespace fragolin
