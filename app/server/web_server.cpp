#include "app/server/web_server.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string_view>

#include "app/server/chat_page.hpp"
#include "app/server/request_limiter.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

using nlohmann::json;

// Workers serve one connection each at a time; a browser keeps its connection open
// for a moment after a request, so there are more workers than processor cores.
constexpr std::size_t kWorkers = 32;
constexpr time_t kKeepAliveSeconds = 2;
constexpr std::string_view kKeyCookieLifetime = "315360000";  // ten years, in seconds
constexpr std::string_view kDialogPath = R"(/api/dialogs/([0-9a-f]{32}))";

// The page loads nothing but its own script and style, so a text that slipped into
// the page as markup could still run nothing.
constexpr std::string_view kPageSecurity =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// httplib listens with a backlog of five; the kernel drops connections beyond that
// when many browsers connect at the same moment, so the backlog is widened once bound.
class HttpServer final : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

bool IsLoopback(std::string_view address) {
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

// Behind a reverse proxy on the same machine, the client is the one the proxy names.
std::string ClientAddress(const httplib::Request& request) {
    if (!IsLoopback(request.remote_addr) || !request.has_header("X-Forwarded-For")) return request.remote_addr;
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    std::string last = forwarded.substr(forwarded.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? request.remote_addr : last;
}

std::string CookieValue(const httplib::Request& request, std::string_view name) {
    const std::string header = request.get_header_value("Cookie");
    std::string_view rest = header;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        while (pair.starts_with(' ')) pair.remove_prefix(1);
        if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=') {
            return std::string(pair.substr(name.size() + 1));
        }
    }
    return {};
}

json Utf8Lines(const std::vector<std::string>& lines) {
    json array = json::array();
    for (const std::string& line : lines) array.push_back(Cp1252ToUtf8(line));
    return array;
}

void SendJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

void SendError(httplib::Response& response, int status, std::string_view messageCp1252) {
    SendJson(response, status, {{"error", Cp1252ToUtf8(messageCp1252)}});
}

void SendReply(httplib::Response& response, const DialogReply& reply) {
    if (!reply.error.empty()) return SendError(response, reply.status, reply.error);
    const DialogUpdate& update = reply.update;
    json body = {
        {"lines", Utf8Lines(update.lines)},
        {"omittedLines", update.omittedLines},
        {"messages", Utf8Lines(update.messages)},
        {"statistics", Cp1252ToUtf8(update.statistics)},
        {"page", update.page ? json(Cp1252ToUtf8(*update.page)) : json(nullptr)},
        {"ended", update.ended},
    };
    if (!reply.id.empty()) body["id"] = reply.id;
    if (!reply.partnerName.empty()) body["name"] = Cp1252ToUtf8(reply.partnerName);
    if (!reply.partnerPrefix.empty()) {
        body["partnerPrefix"] = Cp1252ToUtf8(reply.partnerPrefix);
        body["botPrefix"] = Cp1252ToUtf8(reply.botPrefix);
    }
    SendJson(response, reply.status, body);
}

// The JSON object of a request body, or nothing (and the error sent).
std::optional<json> JsonBody(const httplib::Request& request, httplib::Response& response) {
    // A form of another site cannot send this content type without the browser asking first.
    if (!request.get_header_value("Content-Type").starts_with("application/json")) {
        SendError(response, 415, "Bitte als JSON senden (Content-Type: application/json).");
        return std::nullopt;
    }
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        SendError(response, 400, "Die Anfrage ist kein gültiges JSON-Objekt."_w);
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> TextField(const json& body, const char* field, httplib::Response& response) {
    const auto found = body.find(field);
    if (found == body.end() || !found->is_string()) {
        SendError(response, 400, "Das Feld \"" + std::string(field) + "\" mit einem Text fehlt.");
        return std::nullopt;
    }
    return found->get<std::string>();
}

void SendPage(httplib::Response& response, std::string_view content, const char* type) {
    response.set_header("Content-Security-Policy", std::string(kPageSecurity));
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content(std::string(content), type);
}

std::string KeyCookie(const httplib::Request& request, const std::string& partnerName, const std::string& key) {
    std::string cookie = KeyCookieName(partnerName) + "=" + key + "; Path=/; Max-Age=" +
                         std::string(kKeyCookieLifetime) + "; HttpOnly; SameSite=Strict";
    if (request.get_header_value("X-Forwarded-Proto") == "https") cookie += "; Secure";
    return cookie;
}

std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

}  // namespace

struct WebServer::Routes {
    Routes(Dialogs& dialogs, int requestsPerMinute) : dialogs(dialogs), limiter(requestsPerMinute) {}

    void Install();
    void StartDialog(const httplib::Request& request, httplib::Response& response);
    void Turn(const httplib::Request& request, httplib::Response& response);

    Dialogs& dialogs;
    RequestLimiter limiter;
    HttpServer http;
};

void WebServer::Routes::Install() {
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (limiter.Admit(ClientAddress(request), Now())) return httplib::Server::HandlerResponse::Unhandled;
        SendError(response, 429, "Zu viele Anfragen von deiner Adresse. Bitte warte einen Moment.");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        switch (response.status) {
        case 413: return SendError(response, 413, "Die Anfrage ist zu groß."_w);
        case 404: return SendError(response, 404, "Diese Adresse gibt es hier nicht.");
        default: return SendError(response, response.status, "Die Anfrage kann nicht bearbeitet werden.");
        }
    });
    http.Get("/", [](const httplib::Request&, httplib::Response& response) {
        SendPage(response, ChatPageHtml(), "text/html; charset=utf-8");
    });
    http.Get("/chat.css", [](const httplib::Request&, httplib::Response& response) {
        SendPage(response, ChatPageCss(), "text/css; charset=utf-8");
    });
    http.Get("/chat.js", [](const httplib::Request&, httplib::Response& response) {
        SendPage(response, ChatPageScript(), "text/javascript; charset=utf-8");
    });
    http.Post("/api/dialogs", [this](const httplib::Request& request, httplib::Response& response) {
        StartDialog(request, response);
    });
    http.Post(std::string(kDialogPath) + "/lines", [this](const httplib::Request& request, httplib::Response& response) {
        Turn(request, response);
    });
    http.Get(std::string(kDialogPath), [this](const httplib::Request& request, httplib::Response& response) {
        SendReply(response, dialogs.Replay(request.matches[1], Now()));
    });
    http.Delete(std::string(kDialogPath), [this](const httplib::Request& request, httplib::Response& response) {
        SendReply(response, dialogs.End(request.matches[1]));
    });
}

void WebServer::Routes::StartDialog(const httplib::Request& request, httplib::Response& response) {
    const std::optional<json> body = JsonBody(request, response);
    if (!body) return;
    const std::optional<std::string> name = TextField(*body, "name", response);
    if (!name) return;
    const DialogReply reply = dialogs.Start(
        *name, [&](const std::string& partnerName) { return CookieValue(request, KeyCookieName(partnerName)); },
        ClientAddress(request), Now());
    if (!reply.newKey.empty()) response.set_header("Set-Cookie", KeyCookie(request, reply.partnerName, reply.newKey));
    SendReply(response, reply);
}

void WebServer::Routes::Turn(const httplib::Request& request, httplib::Response& response) {
    const std::optional<json> body = JsonBody(request, response);
    if (!body) return;
    const std::optional<std::string> line = TextField(*body, "line", response);
    if (!line) return;
    SendReply(response, dialogs.Turn(request.matches[1], *line, Now()));
}

WebServer::WebServer(Dialogs& dialogs, int requestsPerMinute)
    : routes_(std::make_unique<Routes>(dialogs, requestsPerMinute)) {
    routes_->Install();
}

WebServer::~WebServer() = default;

std::optional<int> WebServer::Bind(const std::string& host, int port) {
    httplib::Server& http = routes_->http;
    const int bound = port == 0 ? http.bind_to_any_port(host) : http.bind_to_port(host, port) ? port : -1;
    if (bound <= 0) return std::nullopt;
    routes_->http.WidenBacklog();
    return bound;
}

void WebServer::Run() { routes_->http.listen_after_bind(); }

void WebServer::Stop() { routes_->http.stop(); }

}  // namespace fragolin
