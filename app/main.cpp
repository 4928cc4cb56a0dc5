#include "app/options.hpp"
#include "app/terminal/terminal_front_end.hpp"
#ifdef FRAGOLIN_HAVE_WINDOWS
#include "app/windows/launch.hpp"
#endif

int main(int argc, char** argv) {
    const fragolin::ParsedOptions parsed = fragolin::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
#ifdef FRAGOLIN_HAVE_WINDOWS
    if (!parsed.options.console) fragolin::StartWindowsProgram(argv);
#endif
    return fragolin::RunTerminalDialog(parsed.options);
}
