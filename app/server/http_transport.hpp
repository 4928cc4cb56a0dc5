#pragma once
// The HTTP connections of the server, event-driven on Boost.Beast and Asio: one I/O
// thread serves every connection, so an idle or slow connection costs memory but no
// thread; work that touches files runs on a small pool of workers.
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/server/file_handles.hpp"

namespace fragolin {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;
using HttpStatus = boost::beast::http::status;

struct HttpDeadlines {
    // The request head, counted from the connection's start or from the previous
    // answer: an idle kept-alive connection is closed after this long, too.
    std::chrono::milliseconds head = std::chrono::seconds(5);
    std::chrono::milliseconds body = std::chrono::seconds(5);   // after the head
    std::chrono::milliseconds write = std::chrono::seconds(10); // the answer
    std::chrono::milliseconds stop = std::chrono::seconds(3);   // requests in flight at a stop
};

// The largest request body taken, in bytes.
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

struct HttpLimits {
    std::size_t connections = 4096;
    std::size_t headBytes = 8 * 1024;
    std::size_t bodyBytes = kMaxBodyBytes;
    std::size_t workers = 4;
    HttpDeadlines deadlines;
};

// What the server does with a request: an answer at once, or a job for a worker.
class HttpRoutes {
public:
    using Job = std::function<HttpResponse()>;
    virtual ~HttpRoutes() = default;
    // Runs on the I/O thread, so it must be quick. peer: the connection's address.
    virtual std::variant<HttpResponse, Job> Route(HttpRequest request, const std::string& peer) = 0;
    // The answer to a request refused before it reached the routes.
    virtual HttpResponse Refusal(HttpStatus status) = 0;
};

class HttpTransport {
public:
    // handles: each connection holds one while open.
    HttpTransport(HttpRoutes& routes, FileHandles& handles, HttpLimits limits);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Binds and listens (port 0: any free port). The port bound, or nothing.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves until Stop, then returns once every connection is closed and every job done.
    void Run();
    // Safe from any thread: stops accepting, closes the connections that are not being
    // answered, and gives the requests in flight the stop deadline to be answered.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fragolin
