#pragma once
// Command-line options.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.hpp"

namespace fragolin {

// The longest idle time of a dialog: a week.
inline constexpr int kMaxIdleMinutes = 7 * 24 * 60;

// The web server (--serve) and the limits it sets each client and itself.
struct ServeOptions {
    std::string address = "127.0.0.1:8080";
    int idleMinutes = 30;           // an idle dialog ends after this long
    int dialogsPerClient = 10;      // open dialogs per client address
    int requestsPerMinute = 120;    // requests per client address
    int connections = 4096;         // open connections at once
    int dialogs = 1000;             // open dialogs at once
    std::vector<std::string> trustedProxies;  // addresses whose X-Forwarded-For counts
    std::vector<std::string> publicHosts;     // names the server answers to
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
