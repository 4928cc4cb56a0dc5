// The windows program: started by fragolin (with fragolin's arguments) when a
// display can be reached.
#include "app/options.hpp"
#include "app/windows/window_app.hpp"

int main(int argc, char** argv) {
    const fragolin::ParsedOptions parsed = fragolin::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return fragolin::RunWindowDialog(argc, argv, parsed.options);
}
