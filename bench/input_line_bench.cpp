// Cost of reading one very long input line through the built program (standard input
// not a terminal): a name, then a line of N bytes without a line end before the last.
// The ranges grow the line up to 50 MB; the fitted complexity should read O(N).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A directory of its own under the system's temporary directory, removed afterwards.
struct ScratchDirectory {
    ScratchDirectory() {
        path = fs::temp_directory_path() / ("fragolin-bench-" + std::to_string(std::random_device()()));
        fs::create_directories(path);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Runs the program in the directory with the file as standard input; seconds taken.
double RunProgram(const fs::path& directory, const fs::path& input) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || chdir(directory.c_str()) != 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execl(FRAGOLIN_BINARY, FRAGOLIN_BINARY, "--console", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReadLongLine(benchmark::State& state) {
    const ScratchDirectory scratch;
    const fs::path input = scratch.path / "input";
    {
        std::ofstream out(input, std::ios::binary);
        out << "Hans\n" << std::string(static_cast<std::size_t>(state.range(0)), 'a') << ".\n";
    }
    const fs::path work = scratch.path / "work";
    for (auto _ : state) {
        fs::remove_all(work);
        fs::create_directories(work);
        state.SetIterationTime(RunProgram(work, input));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ReadLongLine)->RangeMultiplier(2)->Range(1 << 21, 50 << 20)->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
