/*
 * Assembles raw HTTP/1.1 request text and exchanges it over one loopback TCP connection per
 * HttpConnection. RequestText builds the bytes. Send pushes them until all are written. Read
 * gathers received chunks in pending_ until a whole head and its Content-Length body are buffered,
 * then cuts that answer off the front so the next Read starts at the following one. A refused
 * connect leaves fd_ at -1, and every later call reports failure through that instead of throwing.
 */
#pragma once
// A small HTTP/1.1 client on a plain socket to 127.0.0.1: it sends exactly the bytes it
// is given (slowly, in pieces, or malformed when a test wants that) and reads answers
// that carry a Content-Length, as the server's all do.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fragolin::test {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// status holds the three characters after the first space of the status line, read as a number; it
// stays 0 when they are not digits.
struct HttpReply {
    int status = 0;
    HttpHeaders headers;  // names in lower case
    std::string body;

    // Linear search with an exact match, so callers pass the lower-case name; returns the first
    // match, or an empty string when the header is absent, which looks the same as an empty value.
    std::string Header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key == name) return value;
        }
        return {};
    }
};

// The bytes of a request; Host names 127.0.0.1 and the port unless headers name one.
inline std::string RequestText(std::string_view method, std::string_view target, int port,
                               const HttpHeaders& headers = {}, std::string_view body = {}) {
    std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
    // The match is case-sensitive: a header given as "host" does not stop the default Host line
    // from being added as well.
    const bool hasHost = std::ranges::any_of(headers, [](const auto& header) { return header.first == "Host"; });
    if (!hasHost) text += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
    // POST always gets a length, even "Content-Length: 0" for an empty body, so the server need
    // not wait for one; other methods get a length only when a body is given.
    if (!body.empty() || method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + std::string(body);
}

class HttpConnection {
public:
    explicit HttpConnection(int port, std::chrono::milliseconds timeout = std::chrono::seconds(30))
        : port_(port), timeout_(timeout) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On a failed connect Close sets fd_ to -1, so Open() is false and Send and Read fail at
        // once.
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Close();
        const int on = 1;
        // Without Nagle's delay each piece a test sends leaves immediately, so the server sees it
        // as written.
        if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~HttpConnection() { Close(); }
    // The moved-from object is left with fd_ -1, so its destructor closes nothing.
    HttpConnection(HttpConnection&& other) noexcept
        : port_(other.port_), timeout_(other.timeout_), fd_(std::exchange(other.fd_, -1)),
          pending_(std::move(other.pending_)) {}
    // Swapping hands the old socket to other, whose destructor closes it; assigning a fresh
    // HttpConnection therefore drops the previous connection.
    HttpConnection& operator=(HttpConnection&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(pending_, other.pending_);
        port_ = other.port_;
        timeout_ = other.timeout_;
        return *this;
    }

    bool Open() const { return fd_ >= 0; }
    int Port() const { return port_; }

    // False when the server closed the connection first.
    bool Send(std::string_view bytes) {
        while (!bytes.empty() && fd_ >= 0) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE;
            // a partial send loops on the remaining bytes.
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return fd_ >= 0;
    }

    // The next answer, or nothing when the connection closed or the time ran out.
    std::optional<HttpReply> Read() {
        std::size_t headEnd = 0;
        // Bytes left in pending_ by an earlier Read, such as a second answer that arrived with the
        // first, are parsed before anything new is received.
        while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
            if (!Receive()) return std::nullopt;
        }
        HttpReply reply = ParseHead(std::string_view(pending_).substr(0, headEnd));
        // A missing or unreadable Content-Length gives 0, so the answer ends at the blank line.
        // Example: headEnd 60 and length 12 need 76 buffered bytes.
        const std::size_t length = std::strtoul(reply.Header("content-length").c_str(), nullptr, 10);
        while (pending_.size() < headEnd + 4 + length) {
            if (!Receive()) return std::nullopt;
        }
        reply.body = pending_.substr(headEnd + 4, length);
        pending_.erase(0, headEnd + 4 + length);
        return reply;
    }

    std::optional<HttpReply> Request(std::string_view method, std::string_view target, const HttpHeaders& headers = {},
                                     std::string_view body = {}) {
        if (!Send(RequestText(method, target, port_, headers, body))) return std::nullopt;
        return Read();
    }

    // True when the server closes the connection within the time (what it sends first
    // is thrown away).
    bool ClosedWithin(std::chrono::milliseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            // Polls in 50 ms slices so the deadline is checked while nothing arrives; data
            // received is discarded, and only recv returning 0 or an error counts as closed.
            if (!WaitReadable(std::chrono::milliseconds(50))) continue;
            char scratch[4096];
            const ssize_t received = recv(fd_, scratch, sizeof scratch, 0);
            if (received <= 0) return true;
        }
        return false;
    }

    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    bool WaitReadable(std::chrono::milliseconds time) const {
        pollfd wait{fd_, POLLIN, 0};
        return poll(&wait, 1, static_cast<int>(time.count())) > 0;
    }

    bool Receive() {
        // Each wait may take the whole timeout_, so a Read whose bytes trickle in can last several
        // timeouts.
        if (fd_ < 0 || !WaitReadable(timeout_)) return false;
        char chunk[16384];
        const ssize_t received = recv(fd_, chunk, sizeof chunk, 0);
        if (received <= 0) return false;
        pending_.append(chunk, static_cast<std::size_t>(received));
        return true;
    }

    static HttpReply ParseHead(std::string_view head) {
        HttpReply reply;
        const std::size_t lineEnd = head.find("\r\n");
        const std::string_view statusLine = head.substr(0, lineEnd);
        // "HTTP/1.1 404 Not Found" gives 404: three characters after the first space.
        reply.status = std::atoi(std::string(statusLine.substr(statusLine.find(' ') + 1, 3)).c_str());
        std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
        while (!rest.empty()) {
            const std::size_t end = rest.find("\r\n");
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string name(line.substr(0, colon));
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string_view value = line.substr(colon + 1);
            while (value.starts_with(' ')) value.remove_prefix(1);
            reply.headers.emplace_back(std::move(name), std::string(value));
        }
        return reply;
    }

    int port_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    std::string pending_;  // received, not yet taken
};

}  // namespace fragolin::test
