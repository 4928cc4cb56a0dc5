#pragma once
// Where the terminal dialog gets its lines: a pipe or file, or the line editor.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fragolin {

class LineReader {
public:
    virtual ~LineReader() = default;
    // The next line as typed (UTF-8; bytes that are not UTF-8 are left as they are),
    // without its line end; nothing at the end of input or after an end signal.
    virtual std::optional<std::string> Read(std::string_view prompt) = 0;
    // The name is known and the dialog's lines follow; their history, when kept, is in
    // this file.
    virtual void StartDialog(const std::optional<std::filesystem::path>& historyFile) { (void)historyFile; }
    // The dialog has ended (keeps the history).
    virtual void EndDialog() {}
    // True when the line just read stands on screen exactly as typed, prompt included.
    virtual bool LineOnScreen() const { return false; }
};

}  // namespace fragolin
