// The end-to-end terminal dialog: the built program, fed the whole corpus as one dialog
// through a pipe (the questions, then the statements) with its output read from a pipe,
// in a directory whose answer file has learned the given number of pairs and whose
// question list gives the program questions to ask (and answers to learn). Reports the
// replies per CPU second of the program; a short run takes only the first lines of each
// file. FRAGOLIN_BENCH_PROGRAM names another build to measure instead; a build that knows
// the option --dir is told to keep its files in the directory it runs in.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::bench {
namespace {

// How many of the corpus questions the program has to ask.
constexpr std::size_t kListedQuestions = 500;

std::string Program() {
    const char* other = std::getenv("FRAGOLIN_BENCH_PROGRAM");
    return other != nullptr ? other : FRAGOLIN_BINARY;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Writes the partner's name and the lines as the input of one dialog (UTF-8).
void WriteInput(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string input = "Hans\n";
    for (const std::string& line : lines) input += Cp1252ToUtf8(line) + "\n";
    std::ofstream(file, std::ios::binary) << input;
}

// Runs the program with the arguments in the directory, its input read from the file, and
// reads all it prints (kept in `output` when given); false when it failed. The program is
// started directly, so no shell's time counts.
bool RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& dir,
                const std::filesystem::path& input, std::string* output = nullptr) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    const std::string program = Program();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[65536];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        if (output != nullptr) output->append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The arguments of a dialog: in the terminal, with a fixed seed, and with its files in the
// directory it runs in, also where the program would keep them elsewhere by default. Older
// builds lack --dir and always use the directory they run in.
std::vector<std::string> DialogArguments(const std::filesystem::path& dir) {
    std::vector<std::string> arguments{"--console", "--seed", "1"};
    std::string help;
    if (RunProgram({"--help"}, dir, "/dev/null", &help) && help.find("--dir") != std::string::npos) {
        arguments.insert(arguments.end(), {"--dir", "."});
    }
    return arguments;
}

void BM_TerminalDialog(benchmark::State& state) {
    test::TempDir inputs;
    std::vector<std::string> questions = CorpusLines("questions.txt");
    std::vector<std::string> statements = CorpusLines("statements.txt");
    if (state.range(1) > 0) {
        questions.resize(std::min(questions.size(), static_cast<std::size_t>(state.range(1))));
        statements.resize(std::min(statements.size(), static_cast<std::size_t>(state.range(1))));
    }
    std::vector<std::string> corpus = questions;
    corpus.insert(corpus.end(), statements.begin(), statements.end());
    WriteInput(inputs.path() / "corpus", corpus);
    double cpuSeconds = 0;
    const std::string learned = LearnedPairsContent(state.range(0));
    std::string questionList;
    for (std::size_t i = 0; i < std::min(kListedQuestions, questions.size()); ++i) questionList += questions[i] + "\r\n";
    const std::vector<std::string> arguments = DialogArguments(inputs.path());
    for (auto _ : state) {
        test::TempDir work;
        std::ofstream(work.path() / "plaudo.ant", std::ios::binary) << learned;
        std::ofstream(work.path() / "plaudo.frg", std::ios::binary) << questionList;
        const double cpuBefore = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!RunProgram(arguments, work.path(), inputs.path() / "corpus")) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpuSeconds += ChildrenCpuSeconds() - cpuBefore;
    }
    const auto replies = static_cast<double>(state.iterations() * corpus.size());
    state.counters["replies_per_cpu_s"] = cpuSeconds > 0 ? replies / cpuSeconds : 0;
}

// Arguments: the pairs learned before, and how many lines of each corpus file (0: all).
BENCHMARK(BM_TerminalDialog)->Args({0, 0})->Args({1000, 0})->Args({4000, 0})->Args({10000, 0})->Args({100000, 0})->Args({0, 50})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fragolin::bench
