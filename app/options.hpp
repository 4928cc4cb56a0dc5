#pragma once
// Command-line options.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/settings.hpp"

namespace fragolin {

// The web server (--serve) and the limits it sets each client.
struct ServeOptions {
    std::string address = "127.0.0.1:8080";
    int idleMinutes = 30;           // an idle dialog ends after this long
    int dialogsPerClient = 10;      // open dialogs per client address
    int requestsPerMinute = 120;    // requests per client address
};

enum class ColorChoice { Auto, Always, Never };

struct Options {
    bool console = false;
    bool trace = false;  // the terminal names the rule of every reply
    std::optional<ServeOptions> serve;
    std::optional<uint64_t> seed;
    Settings settings;
    std::optional<std::filesystem::path> directory;  // --dir: where all files live
    bool history = true;      // keep the typed lines of a terminal dialog across dialogs
    bool statistics = true;   // show the statistics line after every turn
    ColorChoice color = ColorChoice::Auto;
    bool openPages = false;   // open requested pages with xdg-open, besides printing them
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;  // set when the program should end at once (help, version, error)
};

ParsedOptions ParseOptions(int argc, char** argv);

// Where a dialog started from a terminal or not keeps its files.
enum class DialogPlace { Terminal, Windows };

// The directory for all files: --dir when given; otherwise the working directory,
// except for windows started without a terminal (the desktop entry starts them in the
// home directory, full of unrelated text files), which use XdgDataDirectory().
std::filesystem::path DataDirectory(const Options& options, DialogPlace place);

// $XDG_DATA_HOME/fragolin, or ~/.local/share/fragolin when that is unset or not absolute.
std::filesystem::path XdgDataDirectory();

}  // namespace fragolin
