#include "app/server/serve.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/server/dialogs.hpp"
#include "app/server/web_server.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

constexpr int kMaxPort = 65535;
constexpr timespec kWatchInterval{1, 0};

void Say(std::FILE* stream, std::string_view cp1252) {
    const std::string utf8 = Cp1252ToUtf8(cp1252) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

sigset_t EndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Each open dialog keeps its transcript open and locked, and the data directory and the
// question list's log open, so the server may need many more open files than the usual
// soft limit of 1024: it takes what the system allows.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::string UrlOf(const ListenAddress& address, int port) {
    const bool ipv6 = address.host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(port) + "/";
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    ListenAddress address{std::string(host), 0};
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (host.empty() || port.empty() || error != std::errc() || end != port.data() + port.size() ||
        address.port < 0 || address.port > kMaxPort) {
        return std::nullopt;
    }
    return address;
}

int RunServer(const Options& options, const std::filesystem::path& directory) {
    const ServeOptions& serve = *options.serve;
    const std::optional<ListenAddress> address = ParseListenAddress(serve.address);
    if (!address) {
        Say(stderr, "fragolin: --serve erwartet ADRESSE:PORT, zum Beispiel 127.0.0.1:8080.");
        return 2;
    }
    // The end signals are taken by the watch loop below; every thread blocks them,
    // which the threads started from here inherit.
    const sigset_t endSignals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a browser that went away is no reason to end
    RaiseOpenFileLimit();

    SystemClock clock;
    FileHandles handles = FileHandles::OfThisProcess(kReservedHandles);
    const DialogLimits limits{static_cast<std::size_t>(serve.dialogsPerClient), static_cast<std::size_t>(serve.dialogs),
                              std::chrono::minutes(serve.idleMinutes)};
    Dialogs dialogs(options.settings, clock, directory, limits, handles, options.seed);
    WebServerConfig config{serve.requestsPerMinute, serve.trustedProxies, serve.publicHosts, {}};
    config.http.connections = static_cast<std::size_t>(serve.connections);
    WebServer server(dialogs, handles, config);
    const std::optional<int> port = server.Bind(address->host, address->port);
    if (!port) {
        Say(stderr, "fragolin: Der Server kann nicht auf " + serve.address + " horchen.");
        return 1;
    }
    Say(stdout, "Fragolin wartet auf " + UrlOf(*address, *port) + " (Ende mit Strg-C).");

    // Ends idle dialogs once a second, and stops the server at an end signal: it stops
    // accepting, answers the requests in flight and closes every connection.
    std::atomic<bool> serving = true;
    std::thread watch([&] {
        while (serving) {
            if (sigtimedwait(&endSignals, nullptr, &kWatchInterval) > 0) {
                server.Stop();
                return;
            }
            dialogs.EndIdle(std::chrono::steady_clock::now());
        }
    });
    server.Run();
    serving = false;
    watch.join();
    const std::vector<std::string> failures = dialogs.EndAll();
    for (const std::string& failure : failures) Say(stderr, "fragolin: " + failure);
    Say(stdout, failures.empty() ? "Fragolin ist beendet, alle offenen Dialoge sind gespeichert."
                                 : "Fragolin ist beendet, aber nicht alle Dialoge konnten gespeichert werden.");
    return failures.empty() ? 0 : 1;
}

}  // namespace fragolin
