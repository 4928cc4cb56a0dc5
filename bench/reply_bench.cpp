// Replies per second in-process: ComposeReply and the turn cycle's touch on the reply
// over the corpus, questions and statements each as one dialog, as the terminal holds them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "core/dialog_state.hpp"
#include "core/settings.hpp"
#include "engine/answer_file.hpp"
#include "engine/reply_engine.hpp"
#include "shell/dialog_shell.hpp"
#include "support/fakes.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::bench {
namespace {

void RunCorpus(benchmark::State& state, const char* corpusName) {
    const std::vector<std::string> corpus = CorpusLines(corpusName);
    test::TempDir dir;
    test::FixedClock clock;
    SeededRandom random(1);
    Settings settings;
    DialogState dialog = NewDialogState("Hans");
    ReplyEngine engine(dialog, settings, {clock, random, dir.path()});
    CreateAnswerFile(dir.path());
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == corpus.size()) {
            // A new dialog over the corpus, with what the last one learned.
            next = 0;
            dialog = NewDialogState("Hans");
        }
        dialog.InputLine = corpus[next++];
        engine.ComposeReply();
        PolishReply(dialog);
        benchmark::DoNotOptimize(dialog.Answer.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ComposeReplyQuestions(benchmark::State& state) { RunCorpus(state, "questions.txt"); }
void BM_ComposeReplyStatements(benchmark::State& state) { RunCorpus(state, "statements.txt"); }

BENCHMARK(BM_ComposeReplyQuestions);
BENCHMARK(BM_ComposeReplyStatements);

}  // namespace
}  // namespace fragolin::bench
