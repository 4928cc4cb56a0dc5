// Reply latency of the web server: many dialogs at once on 127.0.0.1, each turn one
// HTTP request; reports the median and the 99th percentile. And the peak memory of the
// server with many dialogs open over a large answer file (one size per process).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/corpus.hpp"
#include "support/server_fixture.hpp"

namespace fragolin::test {
namespace {

constexpr int kClientThreads = 16;
constexpr int kTurns = 50;
constexpr const char* kLines[] = {
    "Was ist 3 plus 4?", "Ich mag Kekse.", "Wie alt bist du?", "Wer war Goethe?",
    "Das Wetter ist heute gut.", "Kannst du rechnen?", "Warum ist der Himmel blau?",
};

double Percentile(std::vector<double>& values, double share) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void BM_ReplyLatency(benchmark::State& state) {
    const int dialogs = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state) {
        TestServer server(DialogLimits{.dialogsPerClient = static_cast<std::size_t>(dialogs)});
        std::vector<std::vector<double>> measured(kClientThreads);
        std::vector<std::thread> clients;
        for (int c = 0; c < std::min(kClientThreads, dialogs); ++c) {
            clients.emplace_back([&, c] {
                std::vector<ApiClient> browsers;
                for (int d = c; d < dialogs; d += kClientThreads) {
                    browsers.emplace_back(server.Port());
                    browsers.back().Start("Gast" + std::to_string(d));
                }
                for (int turn = 0; turn < kTurns; ++turn) {
                    for (ApiClient& browser : browsers) {
                        const auto start = std::chrono::steady_clock::now();
                        browser.Say(kLines[(turn + c) % std::size(kLines)]);
                        measured[c].push_back(
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    }
                }
                for (ApiClient& browser : browsers) browser.End();
            });
        }
        for (std::thread& client : clients) client.join();
        for (const std::vector<double>& part : measured) latencies.insert(latencies.end(), part.begin(), part.end());
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["turns"] = static_cast<double>(latencies.size());
}
BENCHMARK(BM_ReplyLatency)->Arg(1)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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
