#pragma once
// Line editing at a terminal, by libedit.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/terminal/line_reader.hpp"

namespace fragolin {

class LineEditor final : public LineReader {
public:
    // endWakeFd turns readable, and endRaised() true, when a signal ends the dialog.
    LineEditor(int endWakeFd, bool (*endRaised)());
    ~LineEditor() override;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // The prompt may hold escape sequences (colours) between two '\1'; they take no room.
    std::optional<std::string> Read(std::string_view prompt) override;
    void StartDialog(const std::optional<std::filesystem::path>& historyFile) override;
    void EndDialog() override;
    bool LineOnScreen() const override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace fragolin
