#pragma once
// Command-line options.
#include <cstdint>
#include <optional>
#include <string>

#include "core/settings.hpp"

namespace fragolin {

struct Options {
    bool console = false;
    bool trace = false;  // the terminal names the rule of every reply
    std::optional<uint64_t> seed;
    Settings settings;
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;  // set when the program should end at once (help, version, error)
};

ParsedOptions ParseOptions(int argc, char** argv);

}  // namespace fragolin
