// How long the program takes from its start to its end when it has nothing to
// do: `fragolin --version`, and `fragolin --console` whose input is closed at
// once (it asks for the name and ends). A C++ program that only prints one line
// is the yardstick; "x_minimal" is each start's time as a multiple of it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Runs the program once with standard input and output on /dev/null; its time in seconds.
double RunOnce(std::vector<char*> argv) {
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&files);
    return std::chrono::duration<double>(end - start).count();
}

double g_minimalSeconds = 0;

// Measures the start; the yardstick runs first and leaves its mean time for the others.
void MeasureStart(benchmark::State& state, std::vector<char*> argv, bool yardstick) {
    double total = 0;
    for (auto _ : state) total += RunOnce(argv);
    const double mean = total / static_cast<double>(state.iterations());
    if (yardstick) g_minimalSeconds = mean;
    if (g_minimalSeconds > 0) state.counters["x_minimal"] = mean / g_minimalSeconds;
}

char kMinimal[] = FRAGOLIN_MINIMAL_PROGRAM;
char kFragolin[] = FRAGOLIN_BINARY;
char kVersion[] = "--version";
char kConsole[] = "--console";

void BM_MinimalProgram(benchmark::State& state) { MeasureStart(state, {kMinimal}, true); }
void BM_FragolinVersion(benchmark::State& state) { MeasureStart(state, {kFragolin, kVersion}, false); }
void BM_FragolinConsoleClosedInput(benchmark::State& state) {
    MeasureStart(state, {kFragolin, kConsole}, false);
}

// In this order: the yardstick first.
BENCHMARK(BM_MinimalProgram)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragolinVersion)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragolinConsoleClosedInput)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
