// Cost of the question preparation and the word split on long inputs: a
// megabyte of text, words of ten thousand letters, fillers, operators, commas.
// The ranges grow the input; the fitted complexity should read O(N).
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/input_preparation.hpp"
#include "analysis/word_split.hpp"

namespace fragolin {
namespace {

// A question of about `size` characters built by repeating a piece of text.
std::string QuestionOf(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size() + 1);
    while (text.size() < size) text += piece;
    // The text grows by whole pieces, so it reaches at least `size` and may pass it by less than
    // one piece; the trailing "?" makes every input a question. For example, "1-2*3/4+" (8
    // characters) at size 1024 gives exactly 1024 characters plus "?".
    return text + "?";
}

void RunPreparation(benchmark::State& state, const std::string& piece) {
    const std::string input = QuestionOf(piece, static_cast<std::size_t>(state.range(0)));
    DialogState s;
    for (auto _ : state) {
        // PrepareInput gets the state non-const, so a fresh TurnState and the line reset on each
        // iteration make every timed run start from the same input.
        TurnState t;
        s.InputLine = input;
        PrepareInput(s, t);
        benchmark::DoNotOptimize(s.InputLine.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

void RunSplit(benchmark::State& state, const std::string& piece) {
    const std::string input = QuestionOf(piece, static_cast<std::size_t>(state.range(0)));
    DialogState s;
    for (auto _ : state) {
        TurnState t;
        // LastChar is set to the input's final '?' before each split.
        t.LastChar = '?';
        s.InputLine = input;
        // The answer is emptied so each split starts from nothing left by the last one.
        s.Answer.clear();
        SplitWords(s, t);
        benchmark::DoNotOptimize(t.WordCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_PrepareText(benchmark::State& state) { RunPreparation(state, "na gut. was ist 3+4-2, wie viel? "); }
void BM_PrepareOperators(benchmark::State& state) { RunPreparation(state, "1-2*3/4+"); }
void BM_PrepareLongWord(benchmark::State& state) { RunPreparation(state, "x"); }
void BM_SplitFillers(benchmark::State& state) { RunSplit(state, "denn auch nicht "); }
void BM_SplitBlanks(benchmark::State& state) { RunSplit(state, " "); }
void BM_SplitLongWord(benchmark::State& state) { RunSplit(state, "x"); }
void BM_SplitManyWords(benchmark::State& state) { RunSplit(state, "wie geht es dir, heute "); }

constexpr int64_t kSmall = 1 << 10;
constexpr int64_t kMegabyte = 1 << 20;
constexpr int64_t kLongWord = 10000;

// Multiplier 8 from 1 KiB to 1 MiB gives the sizes 1024, 8192, 65536, 524288 and 1048576, and
// Complexity() fits the times against these N.
BENCHMARK(BM_PrepareText)->RangeMultiplier(8)->Range(kSmall, kMegabyte)->Complexity();
BENCHMARK(BM_PrepareOperators)->RangeMultiplier(8)->Range(kSmall, kMegabyte)->Complexity();
// The long words run at two fixed sizes only, with no complexity fit.
BENCHMARK(BM_PrepareLongWord)->Arg(kLongWord)->Arg(kMegabyte);
BENCHMARK(BM_SplitFillers)->RangeMultiplier(8)->Range(kSmall, kMegabyte)->Complexity();
BENCHMARK(BM_SplitBlanks)->RangeMultiplier(8)->Range(kSmall, kMegabyte)->Complexity();
BENCHMARK(BM_SplitLongWord)->Arg(kLongWord)->Arg(kMegabyte);
BENCHMARK(BM_SplitManyWords)->Arg(kMegabyte);

}  // namespace
}  // namespace fragolin
