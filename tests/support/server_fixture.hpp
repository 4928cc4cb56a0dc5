/*
 * Runs a WebServer over a Dialogs object in a thread of its own and drives it through ApiClient,
 * which turns each API call into JSON over an HttpConnection. TestServer's members are built in
 * declaration order, so the temporary directory, settings, clock and handles exist before Dialogs
 * and WebServer take them; the destructor stops the server and joins the thread before any member
 * is destroyed. ApiClient keeps the dialog id from Start and the cookies it is given, so Say,
 * Replay and End act on that dialog.
 */
#pragma once
// The web server in-process on 127.0.0.1 at a free port, over a data directory of its
// own, with a fixed clock and seeded chance; and a small client that speaks its API.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/server/dialogs.hpp"
#include "app/server/web_server.hpp"
#include "support/fakes.hpp"
#include "support/http_client.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {

// Far above what a test sends in a minute, so the rate limit does not come into play unless a test
// asks for a lower one.
inline constexpr int kUnlimitedRequests = 1'000'000;

inline WebServerConfig ServerConfig(int requestsPerMinute = kUnlimitedRequests,
                                    std::vector<std::string> trustedProxies = {}) {
    WebServerConfig config;
    config.requestsPerMinute = requestsPerMinute;
    config.trustedProxies = std::move(trustedProxies);
    return config;
}

class TestServer {
public:
    // parent: where the data directory is made (the system's temporary directory by default).
    explicit TestServer(DialogLimits limits = {}, int requestsPerMinute = kUnlimitedRequests,
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : TestServer(limits, ServerConfig(requestsPerMinute), parent) {}
    TestServer(DialogLimits limits, WebServerConfig config,
               const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : dir_(parent),
          handles_(FileHandles::OfThisProcess(kReservedHandles)),
          dialogs_(settings_, clock_, dir_.path(), limits, handles_, 1),
          server_(dialogs_, handles_, std::move(config)) {
        // Port 0 lets the system pick a free port; binding before the thread starts means Port()
        // is known once the constructor returns, and a failed bind leaves it 0.
        port_ = server_.Bind("127.0.0.1", 0).value_or(0);
        thread_ = std::thread([this] { server_.Run(); });
    }
    ~TestServer() {
        server_.Stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return port_; }
    Dialogs& OpenDialogs() { return dialogs_; }
    const std::filesystem::path& Dir() const { return dir_.path(); }

private:
    // Declaration order is construction order: Dialogs and WebServer are built from the members
    // above them.
    TempDir dir_;
    Settings settings_;
    FixedClock clock_;
    FileHandles handles_;
    Dialogs dialogs_;
    WebServer server_;
    int port_ = 0;
    std::thread thread_;
};

// One browser: it keeps its connection and the cookies the server sets.
class ApiClient {
public:
    explicit ApiClient(int port) : http_(port) {}

    struct Reply {
        int status = 0;
        nlohmann::json body;
        std::string setCookie;
    };

    Reply Start(const std::string& name) {
        Reply reply = Send("POST", "/api/dialogs", nlohmann::json{{"name", name}}.dump(), kJson);
        // Only the name=value part before the first ';' is kept, and cookies from successive
        // Starts are joined with "; "; "sid=1; Path=/" adds "sid=1".
        if (!reply.setCookie.empty()) cookies_ += (cookies_.empty() ? "" : "; ") + reply.setCookie.substr(0, reply.setCookie.find(';'));
        // Say, Replay and End build their paths from this id, so they need a successful Start
        // first.
        if (reply.body.contains("id")) id_ = reply.body["id"].get<std::string>();
        return reply;
    }
    Reply Say(const std::string& line) {
        return Send("POST", DialogPath() + "/lines", nlohmann::json{{"line", line}}.dump(), kJson);
    }
    Reply Replay() { return Send("GET", DialogPath()); }
    Reply End() { return Send("DELETE", DialogPath()); }
    Reply PostRaw(const std::string& path, const std::string& body, const char* type) {
        return Send("POST", path, body, type);
    }

    const std::string& Id() const { return id_; }
    const std::string& Cookies() const { return cookies_; }
    void SetForwardedFor(std::string address) { forwardedFor_ = std::move(address); }
    // Another tab of the same browser: the same cookies.
    void TakeCookiesOf(const ApiClient& other) { cookies_ = other.cookies_; }

private:
    static constexpr const char* kJson = "application/json";

    std::string DialogPath() const { return "/api/dialogs/" + id_; }

    // Like a browser, it opens a new connection when the server has closed the old one.
    Reply Send(std::string_view method, const std::string& path, std::string_view body = {}, const char* type = nullptr) {
        HttpHeaders headers;
        if (type != nullptr) headers.emplace_back("Content-Type", type);
        if (!cookies_.empty()) headers.emplace_back("Cookie", cookies_);
        if (!forwardedFor_.empty()) headers.emplace_back("X-Forwarded-For", forwardedFor_);
        const std::string request = RequestText(method, path, http_.Port(), headers, body);
        // When the old connection is closed a fresh one replaces it; the request reaches the
        // server through the resend below once this Read returns nothing.
        if (!http_.Send(request)) http_ = HttpConnection(http_.Port());
        std::optional<HttpReply> answer = http_.Read();
        // A failed Read, after a close or a timeout, gets one resend on a new connection; a second
        // failure returns status 0 and an empty body.
        if (!answer) {
            http_ = HttpConnection(http_.Port());
            if (http_.Send(request)) answer = http_.Read();
        }
        Reply reply;
        if (!answer) return reply;
        reply.status = answer->status;
        // With exceptions off, a body that is not JSON, such as an empty one, yields a discarded
        // value instead of throwing.
        reply.body = nlohmann::json::parse(answer->body, nullptr, false);
        reply.setCookie = answer->Header("set-cookie");
        return reply;
    }

    HttpConnection http_;
    std::string id_;
    std::string cookies_;
    std::string forwardedFor_;
};

}  // namespace fragolin::test
