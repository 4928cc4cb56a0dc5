// The lookups in the question-answer file with 1 k to 1 M learned pairs. Every lookup
// checks the file as the program does; the pairs are read once, before timing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/corpus.hpp"
#include "engine/answer_file.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::bench {
namespace {

// A directory whose plaudo.ant holds the given number of distinct pairs; made once.
const std::filesystem::path& DirectoryWithPairs(int64_t pairs) {
    static std::map<int64_t, std::unique_ptr<test::TempDir>> made;
    std::unique_ptr<test::TempDir>& dir = made[pairs];
    if (!dir) {
        dir = std::make_unique<test::TempDir>();
        std::ofstream(dir->path() / "plaudo.ant", std::ios::binary) << LearnedPairsContent(pairs);
    }
    return dir->path();
}

void BM_FindAnswer(benchmark::State& state) {
    AnswerFile file(DirectoryWithPairs(state.range(0)));
    const std::string key = LearnedQuestion(state.range(0) / 2);
    if (!file.FindAnswer(key).found) state.SkipWithError("the key is not in the file");
    for (auto _ : state) benchmark::DoNotOptimize(file.FindAnswer(key));
}

void BM_FindQuestionAbout(benchmark::State& state) {
    AnswerFile file(DirectoryWithPairs(state.range(0)));
    const std::string word = "Thema" + std::to_string(state.range(0) / 2);
    if (!file.FindQuestionAbout(word).found) state.SkipWithError("the word is not in the file");
    for (auto _ : state) benchmark::DoNotOptimize(file.FindQuestionAbout(word));
}

void BM_FindQuestionAboutNothing(benchmark::State& state) {
    AnswerFile file(DirectoryWithPairs(state.range(0)));
    if (file.FindQuestionAbout("Zebra").found) state.SkipWithError("the word is in the file");
    for (auto _ : state) benchmark::DoNotOptimize(file.FindQuestionAbout("Zebra"));
}

// The first lookup of a dialog reads the file whole.
void BM_ReadAnswerFile(benchmark::State& state) {
    const std::filesystem::path& dir = DirectoryWithPairs(state.range(0));
    for (auto _ : state) {
        AnswerFile file(dir);
        benchmark::DoNotOptimize(file.FindAnswer("Wer?"));
    }
}

BENCHMARK(BM_FindAnswer)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_FindQuestionAbout)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_FindQuestionAboutNothing)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_ReadAnswerFile)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fragolin::bench
