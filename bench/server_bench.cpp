// The web server under load on 127.0.0.1, each figure with the server in a process of
// its own (forked before any thread starts) so that its memory is measured apart from
// the clients':
// - a turn against a static GET / through the same server, at the median and the 99th
//   percentile, with 1 and with 100 clients on kept-alive connections, and turns per second;
// - what 10,000 idle kept-alive connections cost in memory, and their effect on the
//   99th percentile of 100 active clients;
// - a new client's GET / while 100 connections send one header line every two seconds;
// - the server's peak memory growth while it refuses a 64 MB body sent in chunks, plain
//   and gzip-encoded;
// and the peak memory with many dialogs open over a large answer file.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/corpus.hpp"
#include "support/server_fixture.hpp"

namespace fragolin::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Lines with a number of their own: a partner who repeats himself is sent away.
constexpr const char* kLines[] = {
    "Was ist %d plus 4?", "Ich mag %d Kekse.", "Bist du %d Jahre alt?", "Wer war Goethe %d?",
    "Das Wetter ist heute %d Grad warm.", "Kannst du %d rechnen?", "Warum ist der Himmel %d blau?",
};

std::string LineOf(int turn) {
    char line[64];
    std::snprintf(line, sizeof line, kLines[turn % std::size(kLines)], turn);
    return line;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bench process may hold as many sockets as the system allows.
void RaiseOpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The server in a child process, over a data directory in memory (tmpfs), so that the
// disk's flush time does not hide the server's own cost. Ends with SIGTERM.
class ServerProcess {
public:
    explicit ServerProcess(HttpLimits http = {}, std::size_t dialogs = 1000) {
        RaiseOpenFileLimit();
        int pipeFds[2];
        if (pipe(pipeFds) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeFds[0]);
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &stop, nullptr);
            {
                WebServerConfig config = ServerConfig();
                config.http = http;
                DialogLimits limits;
                limits.dialogsPerClient = limits.dialogs = dialogs;
                TestServer server(limits, config, "/dev/shm");
                const int port = server.Port();
                if (write(pipeFds[1], &port, sizeof port) != sizeof port) _exit(1);
                int signal = 0;
                sigwait(&stop, &signal);
            }
            _exit(0);
        }
        close(pipeFds[1]);
        if (read(pipeFds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(pipeFds[0]);
    }
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    // From /proc: "VmRSS" (now) or "VmHWM" (the peak), in MB.
    double MemoryMB(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Latencies {
    std::vector<double> page;  // ms per static GET /
    std::vector<double> turn;  // ms per turn
    double turnSeconds = 0;    // the wall time of the turn phase
    int failures = 0;          // requests not answered with 200
};

// Each client, on its own kept-alive connection, first fetches the page, then starts a
// dialog and says its lines; all clients at once.
Latencies MeasureClients(int port, int clients, int requests, const std::string& partnerPrefix = "Gast") {
    std::vector<Latencies> measured(static_cast<std::size_t>(clients));
    std::atomic<int> ready = 0;
    std::atomic<int> pagesDone = 0;
    Clock::time_point turnsStart;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Latencies& own = measured[static_cast<std::size_t>(c)];
            HttpConnection page(port);
            ApiClient browser(port);
            ++ready;
            while (ready < clients) std::this_thread::yield();
            for (int i = 0; i < requests; ++i) {
                const Clock::time_point start = Clock::now();
                const std::optional<HttpReply> reply = page.Request("GET", "/");
                own.page.push_back(MillisecondsSince(start));
                if (!reply || reply->status != 200) ++own.failures;
            }
            browser.Start(partnerPrefix + std::to_string(c));
            if (++pagesDone == clients) turnsStart = Clock::now();
            while (pagesDone < clients) std::this_thread::yield();
            for (int i = 0; i < requests; ++i) {
                const Clock::time_point start = Clock::now();
                const int status = browser.Say(LineOf(i + c)).status;
                own.turn.push_back(MillisecondsSince(start));
                if (status != 200) ++own.failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    Latencies all;
    all.turnSeconds = std::chrono::duration<double>(Clock::now() - turnsStart).count();
    for (const Latencies& own : measured) {
        all.page.insert(all.page.end(), own.page.begin(), own.page.end());
        all.turn.insert(all.turn.end(), own.turn.begin(), own.turn.end());
        all.failures += own.failures;
    }
    return all;
}

void ReportLatencies(benchmark::State& state, const Latencies& latencies, const std::string& prefix = "") {
    const double pageP50 = Percentile(latencies.page, 0.50);
    const double pageP99 = Percentile(latencies.page, 0.99);
    const double turnP50 = Percentile(latencies.turn, 0.50);
    const double turnP99 = Percentile(latencies.turn, 0.99);
    state.counters[prefix + "page_p50_ms"] = pageP50;
    state.counters[prefix + "page_p99_ms"] = pageP99;
    state.counters[prefix + "turn_p50_ms"] = turnP50;
    state.counters[prefix + "turn_p99_ms"] = turnP99;
    state.counters[prefix + "turn_to_page_p50"] = turnP50 / pageP50;
    state.counters[prefix + "turn_to_page_p99"] = turnP99 / pageP99;
    state.counters[prefix + "turns_per_s"] = static_cast<double>(latencies.turn.size()) / latencies.turnSeconds;
    state.counters[prefix + "failures"] = latencies.failures;
}

void BM_TurnAgainstPage(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int requests = static_cast<int>(state.range(1));
    Latencies latencies;
    for (auto _ : state) {
        ServerProcess server;
        latencies = MeasureClients(server.Port(), clients, requests);
    }
    ReportLatencies(state, latencies);
}
BENCHMARK(BM_TurnAgainstPage)->Args({1, 400})->Args({100, 40})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 100 active clients, without and then with the idle connections open; the idle ones
// each fetched one file and keep their connection.
void BM_IdleConnections(benchmark::State& state) {
    const int idleCount = static_cast<int>(state.range(0));
    constexpr int kActive = 100;
    constexpr int kRequests = 20;
    HttpLimits http;
    http.connections = static_cast<std::size_t>(idleCount) + 2 * kActive;
    http.deadlines.head = std::chrono::minutes(10);  // idle for the whole measurement
    for (auto _ : state) {
        ServerProcess server(http, 2 * kActive);
        const Latencies without = MeasureClients(server.Port(), kActive, kRequests);
        const double before = server.MemoryMB("VmRSS");
        std::vector<HttpConnection> idle;
        idle.reserve(static_cast<std::size_t>(idleCount));
        for (int i = 0; i < idleCount; ++i) {
            idle.emplace_back(server.Port());
            idle.back().Request("GET", "/chat.css");
        }
        state.counters["idle_MB"] = server.MemoryMB("VmRSS") - before;
        const Latencies with = MeasureClients(server.Port(), kActive, kRequests, "Besuch");
        ReportLatencies(state, without, "without_");
        ReportLatencies(state, with, "with_");
        state.counters["p99_with_to_without"] =
            Percentile(with.turn, 0.99) / Percentile(without.turn, 0.99);
        state.counters["idle_open"] = static_cast<double>(std::ranges::count_if(idle, [](HttpConnection& c) {
            return !c.ClosedWithin(milliseconds(0));
        }));
    }
}
BENCHMARK(BM_IdleConnections)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Slow clients that send one header line every two seconds (and come back when the
// server closes them), while a new client asks for the page ten times a second.
void BM_SlowHeaders(benchmark::State& state) {
    const int slowCount = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state) {
        ServerProcess server;
        std::vector<HttpConnection> slow;
        for (int i = 0; i < slowCount; ++i) {
            slow.emplace_back(server.Port());
            slow.back().Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }
        std::atomic<bool> dripping = true;
        std::thread drip([&] {
            while (dripping) {
                for (HttpConnection& connection : slow) {
                    if (!connection.Send("X-Langsam: 1\r\n")) {
                        connection = HttpConnection(server.Port());
                        connection.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
                    }
                }
                for (int step = 0; step < 20 && dripping; ++step) std::this_thread::sleep_for(milliseconds(100));
            }
        });
        for (int i = 0; i < 100; ++i) {
            const Clock::time_point start = Clock::now();
            HttpConnection fresh(server.Port(), seconds(5));
            const std::optional<HttpReply> page = fresh.Request("GET", "/");
            latencies.push_back(page && page->status == 200 ? MillisecondsSince(start) : 5000.0);
            std::this_thread::sleep_for(milliseconds(100));
        }
        dripping = false;
        drip.join();
    }
    state.counters["new_page_p50_ms"] = Percentile(latencies, 0.50);
    state.counters["new_page_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["new_page_max_ms"] = *std::ranges::max_element(latencies);
}
BENCHMARK(BM_SlowHeaders)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A body of 64 MB sent in chunks (no length), refused after the first 16 KiB; the
// server's peak memory is read before and after.
void BM_HugeChunkedBody(benchmark::State& state) {
    const bool gzip = state.range(0) != 0;
    constexpr std::size_t kBodyBytes = 64 << 20;
    const std::string chunk = [] {
        const std::string data(64 * 1024, '[');
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return size + data + "\r\n";
    }();
    for (auto _ : state) {
        ServerProcess server;
        ApiClient warm(server.Port());
        warm.Start("Anna");
        warm.Say("Hallo.");
        const double before = server.MemoryMB("VmHWM");
        HttpConnection attacker(server.Port());
        attacker.Send(std::string("POST /api/dialogs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n") +
                      (gzip ? "Content-Encoding: gzip\r\n" : "") + "Transfer-Encoding: chunked\r\n\r\n");
        std::size_t sent = 0;
        while (sent < kBodyBytes && attacker.Send(chunk)) sent += chunk.size();
        const std::optional<HttpReply> reply = attacker.Read();
        state.counters["status"] = reply ? reply->status : 0;
        state.counters["sent_MB"] = static_cast<double>(sent) / (1 << 20);
        state.counters["peak_growth_MB"] = server.MemoryMB("VmHWM") - before;
    }
}
BENCHMARK(BM_HugeChunkedBody)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The dialogs open at once, each having asked a question, over an answer file of
// 100,000 learned pairs.
void BM_ServerMemory(benchmark::State& state) {
    constexpr int64_t kLearnedPairs = 100000;
    for (auto _ : state) {
        TestServer server(DialogLimits{.dialogsPerClient = static_cast<std::size_t>(state.range(0))});
        std::ofstream(server.Dir() / "plaudo.ant", std::ios::binary) << bench::LearnedPairsContent(kLearnedPairs);
        std::vector<ApiClient> browsers;
        for (int64_t d = 0; d < state.range(0); ++d) {
            browsers.emplace_back(server.Port());
            browsers.back().Start("Gast" + std::to_string(d));
            browsers.back().Say("Wer hat dich programmiert?");
        }
        for (ApiClient& browser : browsers) browser.End();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ServerMemory)->Arg(1)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fragolin::test
