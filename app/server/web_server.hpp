#pragma once
// The HTTP side of the server: the chat page and the JSON API over the open dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/server/dialogs.hpp"
#include "app/server/file_handles.hpp"
#include "app/server/http_transport.hpp"

namespace fragolin {

struct WebServerConfig {
    int requestsPerMinute = 120;
    // Addresses whose X-Forwarded-For names the client (none: the header counts nowhere).
    std::vector<std::string> trustedProxies;
    // The names the server answers to in the Host header; none: the loopback names and
    // addresses and the listening address.
    std::vector<std::string> publicHosts;
    HttpLimits http;
};

class WebServer {
public:
    WebServer(Dialogs& dialogs, FileHandles& handles, WebServerConfig config);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds to the address (port 0: any free port). The port bound, or nothing.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves requests until Stop is called and the requests in flight are answered.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    class Routes;
    std::unique_ptr<Routes> routes_;
    std::unique_ptr<HttpTransport> transport_;
};

// How long a client is asked to wait when the server is full, in seconds.
inline constexpr int kRetryAfterSeconds = 30;

}  // namespace fragolin
