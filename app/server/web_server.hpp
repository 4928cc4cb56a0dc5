#pragma once
// The HTTP side of the server: the chat page and the JSON API over the open dialogs.
#include <memory>
#include <optional>
#include <string>

#include "app/server/dialogs.hpp"

namespace fragolin {

class WebServer {
public:
    WebServer(Dialogs& dialogs, int requestsPerMinute);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds to the address (port 0: any free port). The port bound, or nothing.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves requests until Stop is called.
    void Run();
    // Safe from any thread; Run returns once requests in flight are answered.
    void Stop();

private:
    struct Routes;
    std::unique_ptr<Routes> routes_;
};

// The largest request body taken, in bytes.
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

}  // namespace fragolin
