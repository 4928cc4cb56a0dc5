#pragma once
// Golden dialogs: whole dialogs kept in tests/golden/NAME/ as the files the program
// writes. A folder holds
//   input.txt   the dialogs, UTF-8: a line "--- Partner [YYYY-MM-DD HH:MM]" starts a dialog
//               (at that time; 18 December 2026, 14:05 by default), every other line is
//               one turn of it (typed as on a terminal), "--- end" closes the dialog;
//   seed        the seed of the random generator, or "highest" for a source that always
//               draws the highest value (the last entry of every phrase table);
//   start/      files the working directory holds before the first dialog (optional);
//   expected/   every file of the working directory after the last dialog, byte for byte.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.hpp"
#include "shell/dialog_shell.hpp"
#include "support/fakes.hpp"
#include "text/text.hpp"

namespace fragolin::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file of a folder by name, with its bytes.
inline std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

// A front end that shows nothing; the files are what a golden dialog keeps.
class GoldenFrontEnd final : public FrontEnd {
public:
    explicit GoldenFrontEnd(std::string name) : name_(std::move(name)) {}
    std::optional<std::string> AskPartnerName(std::string_view, std::string_view) override { return name_; }
    void ShowMessage(std::string_view) override {}
    void LoadTranscript(const EarlierTranscript&) override {}
    void AppendTranscriptLine(std::string_view) override {}
    void HideBrowser() override {}
    void Navigate(std::string_view) override {}
    void SetStatistics(std::string_view) override {}
    void Close() override {}

private:
    std::string name_;
};

// "--- Hans 2026-12-24 09:30": the partner and the time of a dialog.
struct DialogHeader {
    std::string partner;
    LocalDateTime now{2026, 12, 18, 14, 5, 0};
};

inline std::optional<DialogHeader> ParseHeader(const std::string& line) {
    if (line.rfind("--- ", 0) != 0) return std::nullopt;
    std::istringstream words(line.substr(4));
    DialogHeader header;
    words >> header.partner;
    std::string date, time;
    if (words >> date >> time) {
        std::sscanf(date.c_str(), "%d-%d-%d", &header.now.Year, &header.now.Month, &header.now.Day);
        std::sscanf(time.c_str(), "%d:%d", &header.now.Hour, &header.now.Minute);
    }
    return header;
}

inline std::unique_ptr<RandomSource> GoldenRandom(const std::filesystem::path& seedFile) {
    std::string seed = ReadBytes(seedFile);
    if (seed.rfind("highest", 0) == 0) {
        auto highest = std::make_unique<ScriptedRandom>();
        highest->SetFallback(std::numeric_limits<int>::max(), 0.999999);
        return highest;
    }
    return std::make_unique<SeededRandom>(std::stoull(seed));
}

// Runs the dialogs of a golden folder in workDir (empty at the start).
inline void RunGoldenDialogs(const std::filesystem::path& golden, const std::filesystem::path& workDir) {
    for (const auto& [name, bytes] : FilesIn(golden / "start")) {
        std::ofstream(workDir / name, std::ios::binary) << bytes;
    }
    const std::unique_ptr<RandomSource> random = GoldenRandom(golden / "seed");
    const Settings settings;
    FixedClock clock;
    std::unique_ptr<GoldenFrontEnd> ui;
    std::unique_ptr<DialogShell> shell;
    std::istringstream input(ReadBytes(golden / "input.txt"));
    for (std::string line; std::getline(input, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::optional<DialogHeader> header = ParseHeader(line)) {
            if (shell) shell->End();
            shell.reset();
            if (header->partner == "end") continue;
            clock.Set(header->now);
            ui = std::make_unique<GoldenFrontEnd>(Utf8ToCp1252(header->partner));
            shell = std::make_unique<DialogShell>(*ui, settings, clock, *random, workDir);
            shell->Start();
        } else if (shell) {
            shell->Turn(Utf8ToCp1252(line));
        }
    }
    if (shell) shell->End();
}

}  // namespace fragolin::test
