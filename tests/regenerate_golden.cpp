// Writes the expected files of the golden dialogs named on the command line (folders
// of tests/golden) anew, from what the program does now.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/golden_dialog.hpp"
#include "support/temp_dir.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    for (int i = 1; i < argc; ++i) {
        const fs::path golden = argv[i];
        fragolin::test::TempDir work;
        fragolin::test::RunGoldenDialogs(golden, work.path());
        fs::remove_all(golden / "expected");
        fs::create_directories(golden / "expected");
        for (const auto& [name, bytes] : fragolin::test::FilesIn(work.path())) {
            std::ofstream(golden / "expected" / name, std::ios::binary) << bytes;
        }
        std::printf("%s\n", golden.c_str());
    }
    return 0;
}
