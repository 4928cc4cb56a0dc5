// A dialog start and end through the dialog shell with an earlier transcript of 1 MB,
// 10 MB and 100 MB, and the peak memory of the process. Run one size per process for a
// peak that belongs to that size (scripts/bench does).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.hpp"
#include "shell/dialog_shell.hpp"
#include "shell/front_end.hpp"
#include "shell/screen_tail.hpp"
#include "text/earlier_transcript.hpp"
#include "text/windows1252.hpp"
#include "support/fakes.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::bench {
namespace {

// A front end without a screen: it names the partner and, like the terminal at 24 rows
// of 80 columns, keeps only the lines of the earlier transcript that fit on the screen.
class QuietFrontEnd final : public FrontEnd {
public:
    std::optional<std::string> AskPartnerName(std::string_view, std::string_view) override { return "Hans"; }
    void ShowMessage(std::string_view) override {}
    void LoadTranscript(const EarlierTranscript& earlier) override {
        constexpr std::size_t kRows = 16;
        constexpr std::size_t kColumns = 80;
        const ScreenTail tail = LastScreenful(earlier, kRows, kColumns);
        for (std::size_t i = tail.first; i < tail.lines.size(); ++i) screen_.push_back(tail.lines[i]);
    }
    void AppendTranscriptLine(std::string_view line) override { screen_.emplace_back(line); }
    void HideBrowser() override {}
    void Navigate(std::string_view) override {}
    void SetStatistics(std::string_view) override {}
    void Close() override {}

private:
    std::vector<std::string> screen_;
};

// Written turn by turn, so that the peak memory is the dialog's own.
void WriteTranscript(const std::filesystem::path& file, int64_t bytes) {
    const std::string turn =
        "Hans: Ich erzähle dir jetzt etwas über das Wetter in München.\r\n"_w
        "Fragolin: Warum erzählst du mir etwas über das Wetter in München?\r\n"_w;
    std::ofstream out(file, std::ios::binary);
    for (int64_t written = 0; written < bytes; written += static_cast<int64_t>(turn.size())) out << turn;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_DialogStartAndEnd(benchmark::State& state) {
    const int64_t bytes = state.range(0) << 20;
    test::TempDir dir;
    WriteTranscript(dir.path() / "Hans.txt", bytes);
    test::FixedClock clock;
    SeededRandom random(1);
    Settings settings;
    for (auto _ : state) {
        QuietFrontEnd ui;
        DialogShell shell(ui, settings, clock, random, dir.path());
        shell.Start();
        shell.Turn("Wie geht es dir?");
        shell.End();
    }
    state.counters["transcript_MB"] = static_cast<double>(state.range(0));
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_DialogStartAndEnd)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fragolin::bench
