#include <clocale>

#include "app/options.hpp"
#include "app/terminal/terminal_front_end.hpp"
#ifdef FRAGOLIN_HAVE_QT
#include "app/windows/window_app.hpp"
#endif

int main(int argc, char** argv) {
    // System messages (strerror) in the user's language; characters always as UTF-8,
    // the encoding of our terminal output and of the line editor.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const fragolin::ParsedOptions parsed = fragolin::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
#ifdef FRAGOLIN_HAVE_QT
    if (!parsed.options.console && fragolin::DisplayAvailable())
        return fragolin::RunWindowDialog(argc, argv, parsed.options);
#endif
    return fragolin::RunTerminalDialog(parsed.options);
}
