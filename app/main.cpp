#include "app/options.hpp"
#include "app/server/serve.hpp"
#include "app/terminal/terminal_front_end.hpp"
#ifdef FRAGOLIN_HAVE_QT
#include "app/windows/window_app.hpp"
#endif

int main(int argc, char** argv) {
    const fragolin::ParsedOptions parsed = fragolin::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    if (parsed.options.serve) return fragolin::RunServer(parsed.options, ".");
#ifdef FRAGOLIN_HAVE_QT
    if (!parsed.options.console && fragolin::DisplayAvailable())
        return fragolin::RunWindowDialog(argc, argv, parsed.options);
#endif
    return fragolin::RunTerminalDialog(parsed.options);
}
