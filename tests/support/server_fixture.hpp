#pragma once
// The web server in-process on 127.0.0.1 at a free port, over a data directory of its
// own, with a fixed clock and seeded chance; and a small client that speaks its API.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/server/dialogs.hpp"
#include "app/server/web_server.hpp"
#include "support/fakes.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {

inline constexpr int kUnlimitedRequests = 1'000'000;

class TestServer {
public:
    // parent: where the data directory is made (the system's temporary directory by default).
    explicit TestServer(DialogLimits limits = {}, int requestsPerMinute = kUnlimitedRequests,
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : dir_(parent), dialogs_(settings_, clock_, dir_.path(), limits, 1), server_(dialogs_, requestsPerMinute) {
        port_ = server_.Bind("127.0.0.1", 0).value_or(0);
        thread_ = std::thread([this] { server_.Run(); });
        WaitUntilServing();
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
    void WaitUntilServing() const {
        httplib::Client client("127.0.0.1", port_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.Get("/chat.css") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TempDir dir_;
    Settings settings_;
    FixedClock clock_;
    Dialogs dialogs_;
    WebServer server_;
    int port_ = 0;
    std::thread thread_;
};

// One browser: it keeps the cookies the server sets.
class ApiClient {
public:
    explicit ApiClient(int port) : http_("127.0.0.1", port) { http_.set_read_timeout(std::chrono::seconds(30)); }

    struct Reply {
        int status = 0;
        nlohmann::json body;
        std::string setCookie;
    };

    Reply Start(const std::string& name) {
        Reply reply = Send(http_.Post("/api/dialogs", WithCookies(), nlohmann::json{{"name", name}}.dump(), kJson));
        if (!reply.setCookie.empty()) cookies_ += (cookies_.empty() ? "" : "; ") + reply.setCookie.substr(0, reply.setCookie.find(';'));
        if (reply.body.contains("id")) id_ = reply.body["id"].get<std::string>();
        return reply;
    }
    Reply Say(const std::string& line) {
        return Send(http_.Post(DialogPath() + "/lines", WithCookies(), nlohmann::json{{"line", line}}.dump(), kJson));
    }
    Reply Replay() { return Send(http_.Get(DialogPath(), WithCookies())); }
    Reply End() { return Send(http_.Delete(DialogPath(), WithCookies())); }
    Reply PostRaw(const std::string& path, const std::string& body, const char* type) {
        return Send(http_.Post(path, WithCookies(), body, type));
    }

    const std::string& Id() const { return id_; }
    const std::string& Cookies() const { return cookies_; }
    void SetForwardedFor(std::string address) { forwardedFor_ = std::move(address); }
    // Another tab of the same browser: the same cookies.
    void TakeCookiesOf(const ApiClient& other) { cookies_ = other.cookies_; }

private:
    static constexpr const char* kJson = "application/json";

    std::string DialogPath() const { return "/api/dialogs/" + id_; }
    httplib::Headers WithCookies() const {
        httplib::Headers headers;
        if (!cookies_.empty()) headers.emplace("Cookie", cookies_);
        if (!forwardedFor_.empty()) headers.emplace("X-Forwarded-For", forwardedFor_);
        return headers;
    }
    static Reply Send(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.status = result->status;
        reply.body = nlohmann::json::parse(result->body, nullptr, false);
        reply.setCookie = result->get_header_value("Set-Cookie");
        return reply;
    }

    httplib::Client http_;
    std::string id_;
    std::string cookies_;
    std::string forwardedFor_;
};

}  // namespace fragolin::test
