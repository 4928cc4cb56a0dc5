#pragma once
// fragolin --serve: the chat page and its API for many partners at once.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.hpp"

namespace fragolin {

struct ListenAddress {
    std::string host;
    int port = 0;
};

// "127.0.0.1:8080", "[::1]:8080" or "0.0.0.0:0" (0: any free port); nothing when malformed.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// Serves until SIGTERM, SIGINT or SIGHUP, then ends and saves every open dialog.
// Returns the exit status.
int RunServer(const Options& options, const std::filesystem::path& directory);

}  // namespace fragolin
