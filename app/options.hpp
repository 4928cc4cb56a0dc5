#pragma once
// Command-line options.
#include <cstdint>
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

struct Options {
    bool console = false;
    bool trace = false;  // the terminal names the rule of every reply
    std::optional<ServeOptions> serve;
    std::optional<uint64_t> seed;
    Settings settings;
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;  // set when the program should end at once (help, version, error)
};

ParsedOptions ParseOptions(int argc, char** argv);

}  // namespace fragolin
