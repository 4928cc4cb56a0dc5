#pragma once
// What the fuzz targets share: the checks that abort on a broken property, a silent
// front end that checks every turn, a scratch working directory and the input split.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dialog_shell.hpp"
#include "shell/front_end.hpp"

namespace fragolin::fuzz {

// Prints what broke and aborts, so that the fuzzer keeps the input as a finding.
[[noreturn]] void Fail(std::string_view property, std::string_view detail);
void Require(bool holds, std::string_view property, std::string_view detail = {});

// A reply holds no control byte and none of the five bytes Windows-1252 leaves undefined.
void RequireStorableReply(std::string_view reply);

// The front end of a dialog nobody watches. It keeps the transcript, and the question
// list as it stood when the last line of the running dialog was added (the end of a
// dialog saves the list and then clears it).
class SilentFrontEnd final : public FrontEnd {
public:
    explicit SilentFrontEnd(std::string name) : name_(std::move(name)) {}
    void Watch(const DialogShell& shell);

    std::optional<std::string> AskPartnerName(std::string_view, std::string_view) override;
    void ShowMessage(std::string_view message) override { messages.emplace_back(message); }
    void LoadTranscript(const EarlierTranscript& earlier) override;
    void AppendTranscriptLine(std::string_view line) override;
    void HideBrowser() override {}
    void Navigate(std::string_view) override {}
    void SetStatistics(std::string_view) override {}
    void Close() override {}

    std::vector<std::string> transcript;
    std::vector<std::string> messages;
    std::vector<std::string> questionList;

private:
    const DialogShell* shell_ = nullptr;
    std::string name_;
    bool asked_ = false;
};

// A directory of this process under the system's temporary directory, emptied
// for every run and removed at exit.
class ScratchDirectory {
public:
    static const std::filesystem::path& Path();
    // Removes everything in it.
    static void Clear();
    // Writes raw bytes to a file in it.
    static void Put(std::string_view name, std::string_view bytes);
};

// The fuzz input as lines, split at LF (a CR before it stays in the line).
std::vector<std::string> SplitInput(const uint8_t* data, std::size_t size);

// A seed that changes with every byte of the input.
uint64_t SeedOf(const uint8_t* data, std::size_t size);

// Runs a dialog in the scratch directory with the first line as the partner's name
// (a name the shell refuses, or an empty one, becomes "Hans") and the other lines
// as turns, at most maxTurns of them, checking every property on the way. Replies are
// checked for unstorable bytes when strictReplies is set (the files were clean).
void RunCheckedDialog(const std::vector<std::string>& lines, uint64_t seed, std::size_t maxTurns,
                      bool strictReplies);

}  // namespace fragolin::fuzz
