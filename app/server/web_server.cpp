/*
 * Turns HTTP requests into calls on Dialogs. Routes is plugged into HttpTransport, whose I/O
 * thread calls Route. Route checks the Host header, serves the built-in page files, matches the
 * API path and method and applies the per-client rate limit, and only then returns a Job for a
 * worker. There Answer reads the JSON body and calls Start, Turn, Replay or End on Dialogs. Each
 * API answer is a UTF-8 JSON object that Reply builds from a DialogReply whose texts are
 * Windows-1252. Bind tells the routes the listening host before the transport binds.
 */
#include "app/server/web_server.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/verb.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "app/server/chat_page.hpp"
#include "app/server/request_limiter.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

using nlohmann::json;
namespace http = boost::beast::http;
using Field = http::field;
using Verb = http::verb;

// 3650 days of 86400 seconds each.
constexpr std::string_view kKeyCookieLifetime = "315360000";  // ten years, in seconds
constexpr std::string_view kDialogsPath = "/api/dialogs";
// Dialog ids in paths are exactly 32 lower-case hex digits; IsDialogId and ApiTargetOf both rely
// on this length.
constexpr std::size_t kDialogIdLength = 32;

// The page loads nothing but its own script, style and icon, so a text that slipped
// into the page as markup could still run nothing.
constexpr std::string_view kPageSecurity =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string_view View(boost::beast::string_view text) { return {text.data(), text.size()}; }
boost::beast::string_view Beast(std::string_view text) { return {text.data(), text.size()}; }

// Each byte goes to std::tolower as unsigned char, so bytes above 0x7F never reach it as negative
// values.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// An address in the form the transport names its peers, or nothing for a name.
std::optional<boost::asio::ip::address> AddressOf(std::string_view text) {
    // The error_code form does not throw; a host name such as "example.org" fails to parse and
    // gives nothing.
    boost::system::error_code error;
    const boost::asio::ip::address address = boost::asio::ip::make_address(std::string(text), error);
    if (error) return std::nullopt;
    return address;
}

// The host of a Host header, without port and brackets, in lower case.
std::string HostName(std::string_view host) {
    // "[::1]:8080" gives "::1": the text between the brackets, whatever follows.
    if (host.starts_with('[')) return Lowered(host.substr(1, host.find(']') - 1));
    const std::size_t colon = host.find(':');
    // A colon is taken as the port separator only when it is the only one, so "Example.org:8080"
    // gives "example.org" while an unbracketed IPv6 address stays whole.
    if (colon != std::string_view::npos && host.find(':', colon + 1) == std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return Lowered(host);
}

// Splits the Cookie header at ';', drops leading blanks and returns the value of the first pair
// whose name is exactly name, since an '=' must follow it; gives an empty string when there is
// none.
std::string CookieValue(const HttpRequest& request, std::string_view name) {
    std::string_view rest = View(request[Field::cookie]);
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

HttpResponse Respond(int status, std::string body, std::string_view type) {
    // Version 11 is HTTP/1.1.
    HttpResponse response{static_cast<HttpStatus>(status), 11};
    response.set(Field::content_type, Beast(type));
    response.body() = std::move(body);
    return response;
}

// API answers are marked no-store, and a 503 also tells the client how many seconds to wait
// through Retry-After.
HttpResponse Json(int status, const json& body) {
    HttpResponse response = Respond(status, body.dump(), "application/json; charset=utf-8");
    response.set(Field::cache_control, "no-store");
    if (status == static_cast<int>(HttpStatus::service_unavailable)) {
        response.set(Field::retry_after, std::to_string(kRetryAfterSeconds));
    }
    return response;
}

HttpResponse Error(int status, std::string_view messageCp1252) {
    return Json(status, {{"error", Cp1252ToUtf8(messageCp1252)}});
}

HttpResponse Error(HttpStatus status, std::string_view messageCp1252) {
    return Error(static_cast<int>(status), messageCp1252);
}

// A 405 whose Allow header names the methods the address does take.
HttpResponse NotAllowed(std::string_view allowed) {
    HttpResponse response = Error(HttpStatus::method_not_allowed, "Diese Anfrage ist hier nicht erlaubt.");
    response.set(Field::allow, Beast(allowed));
    return response;
}

// A turn whose save failed still shows its lines beside the reason.
HttpResponse Reply(const DialogReply& reply) {
    const DialogUpdate& update = reply.update;
    json body = json::object();
    if (!reply.error.empty()) body["error"] = Cp1252ToUtf8(reply.error);
    // A failed turn with no lines sends only the error, plus id and names when set; otherwise the
    // full update goes along.
    if (reply.error.empty() || !update.lines.empty()) {
        body.update({
            {"lines", Utf8Lines(update.lines)},
            {"omittedLines", update.omittedLines},
            {"messages", Utf8Lines(update.messages)},
            {"statistics", Cp1252ToUtf8(update.statistics)},
            {"page", update.page ? json(Cp1252ToUtf8(*update.page)) : json(nullptr)},
            {"ended", update.ended},
        });
    }
    if (!reply.id.empty()) body["id"] = reply.id;
    if (!reply.partnerName.empty()) body["name"] = Cp1252ToUtf8(reply.partnerName);
    // botPrefix is sent only together with a non-empty partnerPrefix.
    if (!reply.partnerPrefix.empty()) {
        body["partnerPrefix"] = Cp1252ToUtf8(reply.partnerPrefix);
        body["botPrefix"] = Cp1252ToUtf8(reply.botPrefix);
    }
    // reply.status becomes the HTTP status as it stands.
    return Json(reply.status, body);
}

// The JSON object of a request body, or the answer that refuses it.
std::variant<json, HttpResponse> JsonBody(const HttpRequest& request) {
    // A form of another site cannot send this content type without the browser asking first.
    if (!View(request[Field::content_type]).starts_with("application/json")) {
        return Error(HttpStatus::unsupported_media_type, "Bitte als JSON senden (Content-Type: application/json).");
    }
    // With exceptions off, malformed JSON gives a discarded value instead of throwing; valid JSON
    // that is not an object, such as an array, is refused too.
    json body = json::parse(request.body(), nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return Error(HttpStatus::bad_request, "Die Anfrage ist kein gültiges JSON-Objekt."_w);
    }
    return body;
}

// The text of a field of the request's JSON object, or the answer that refuses it.
std::variant<std::string, HttpResponse> TextField(const HttpRequest& request, const char* field) {
    // A refusal from JsonBody is passed on unchanged.
    std::variant<json, HttpResponse> body = JsonBody(request);
    if (auto* refusal = std::get_if<HttpResponse>(&body)) return std::move(*refusal);
    const json& object = std::get<json>(body);
    const auto found = object.find(field);
    // A missing field and a value that is not a string, such as a number, both give a 400 naming
    // the field.
    if (found == object.end() || !found->is_string()) {
        return Error(HttpStatus::bad_request, "Das Feld \"" + std::string(field) + "\" mit einem Text fehlt.");
    }
    return found->get<std::string>();
}

struct StaticFile {
    std::string_view path;
    std::string_view (*content)();
    std::string_view type;
};

// Route compares paths exactly; /favicon.ico serves the same SVG as /fragolin.svg.
constexpr std::array kStaticFiles = {
    StaticFile{"/", ChatPageHtml, "text/html; charset=utf-8"},
    StaticFile{"/chat.css", ChatPageCss, "text/css; charset=utf-8"},
    StaticFile{"/chat.js", ChatPageScript, "text/javascript; charset=utf-8"},
    StaticFile{"/fragolin.svg", ChatPageIcon, "image/svg+xml"},
    StaticFile{"/favicon.ico", ChatPageIcon, "image/svg+xml"},
};

// Besides the content security policy, nosniff keeps the browser from guessing another content
// type, and no referrer is sent from the page.
HttpResponse Page(const StaticFile& file) {
    HttpResponse response = Respond(200, std::string(file.content()), file.type);
    response.set("Content-Security-Policy", Beast(kPageSecurity));
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    return response;
}

// Where an API request goes: the dialogs, one dialog, or a dialog's lines.
struct ApiTarget {
    enum Kind { Dialogs, Dialog, Lines } kind;
    std::string id;
};

// Upper-case digits are refused, so such a path ends in a 404.
bool IsDialogId(std::string_view text) {
    return text.size() == kDialogIdLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "/api/dialogs" gives Dialogs, "/api/dialogs/" plus 32 hex digits gives Dialog, and with "/lines"
// after it gives Lines; a shorter id, a trailing slash or any other tail gives nothing.
std::optional<ApiTarget> ApiTargetOf(std::string_view path) {
    if (path == kDialogsPath) return ApiTarget{ApiTarget::Dialogs, {}};
    if (!path.starts_with(std::string(kDialogsPath) + "/")) return std::nullopt;
    path.remove_prefix(kDialogsPath.size() + 1);
    const std::string_view id = path.substr(0, kDialogIdLength);
    if (!IsDialogId(id)) return std::nullopt;
    const std::string_view rest = path.substr(id.size());
    if (rest.empty()) return ApiTarget{ApiTarget::Dialog, std::string(id)};
    if (rest == "/lines") return ApiTarget{ApiTarget::Lines, std::string(id)};
    return std::nullopt;
}

// The methods a target takes, as the Allow header names them.
std::string_view AllowedMethods(ApiTarget::Kind kind) { return kind == ApiTarget::Dialog ? "GET, DELETE" : "POST"; }

// Dialogs and Lines take only POST; a single dialog takes GET or DELETE.
bool Allows(ApiTarget::Kind kind, Verb method) {
    return kind == ApiTarget::Dialog ? method == Verb::get || method == Verb::delete_ : method == Verb::post;
}

// HttpOnly keeps the page's script from reading the key and SameSite=Strict keeps it off requests
// from other sites. Secure is added only when a proxy reports https in X-Forwarded-Proto, so the
// cookie is not marked Secure over plain HTTP.
std::string KeyCookie(const HttpRequest& request, const std::string& partnerName, const std::string& key) {
    std::string cookie = KeyCookieName(partnerName) + "=" + key + "; Path=/; Max-Age=" +
                         std::string(kKeyCookieLifetime) + "; HttpOnly; SameSite=Strict";
    if (View(request["X-Forwarded-Proto"]) == "https") cookie += "; Secure";
    return cookie;
}

std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

}  // namespace

class WebServer::Routes final : public HttpRoutes {
public:
    Routes(Dialogs& dialogs, const WebServerConfig& config);

    std::variant<HttpResponse, Job> Route(HttpRequest request, const std::string& peer) override;
    HttpResponse Refusal(HttpStatus status) override;

    void ListenOn(const std::string& host) { listening_ = HostName(host); }

private:
    bool KnowsHost(const HttpRequest& request) const;
    std::string ClientOf(const HttpRequest& request, const std::string& peer) const;
    HttpResponse Answer(const HttpRequest& request, const ApiTarget& target, const std::string& client);
    HttpResponse StartDialog(const HttpRequest& request, const std::string& client);
    HttpResponse Turn(const HttpRequest& request, const std::string& id);

    Dialogs& dialogs_;
    RequestLimiter limiter_;
    std::vector<std::string> trustedProxies_;
    std::vector<std::string> publicHosts_;
    std::string listening_;
};

// Proxies are stored in the address's to_string form so they compare equal to the peer text, and
// entries that are not addresses are dropped. Public hosts are reduced as HostName reduces Host
// headers.
WebServer::Routes::Routes(Dialogs& dialogs, const WebServerConfig& config)
    : dialogs_(dialogs), limiter_(config.requestsPerMinute) {
    for (const std::string& proxy : config.trustedProxies) {
        if (const auto address = AddressOf(proxy)) trustedProxies_.push_back(address->to_string());
    }
    for (const std::string& host : config.publicHosts) publicHosts_.push_back(HostName(host));
}

std::variant<HttpResponse, HttpRoutes::Job> WebServer::Routes::Route(HttpRequest request, const std::string& peer) {
    // A page of another site that reaches this server under a name of its own (DNS
    // rebinding) is not answered.
    if (!KnowsHost(request)) {
        return Error(HttpStatus::misdirected_request, "Unter diesem Namen antwortet der Server nicht.");
    }
    const std::string_view target = View(request.target());
    // The query string is cut off before matching, so "/?x=1" serves the page.
    const std::string_view path = target.substr(0, target.find('?'));
    // The page's own files are served to everyone, also past the rate limit, so that a
    // reloaded page can say in its own words why its request was refused.
    for (const StaticFile& file : kStaticFiles) {
        // Static files are answered on the I/O thread itself; any method other than GET gets a 405
        // that allows GET.
        if (file.path == path) return request.method() == Verb::get ? Page(file) : NotAllowed("GET");
    }
    const std::optional<ApiTarget> api = ApiTargetOf(path);
    if (!api) return Error(HttpStatus::not_found, "Diese Adresse gibt es hier nicht.");
    if (!Allows(api->kind, request.method())) return NotAllowed(AllowedMethods(api->kind));
    // The client is found only after the path and method checks, so unknown addresses and wrong
    // methods do not use up the allowance.
    std::string client = ClientOf(request, peer);
    if (!limiter_.Admit(client, Now())) {
        return Error(HttpStatus::too_many_requests, "Zu viele Anfragen von deiner Adresse. Bitte warte einen Moment.");
    }
    // The request is moved into the job, which calls Answer later on a worker; the limiter has
    // already counted it.
    return [this, request = std::move(request), target = *api, client = std::move(client)] {
        return Answer(request, target, client);
    };
}

// Maps the statuses the transport refuses with to German messages; any other status gets a general
// one.
HttpResponse WebServer::Routes::Refusal(HttpStatus status) {
    switch (status) {
    case HttpStatus::payload_too_large: return Error(status, "Die Anfrage ist zu groß."_w);
    case HttpStatus::request_header_fields_too_large: return Error(status, "Die Kopfzeilen der Anfrage sind zu lang.");
    case HttpStatus::unsupported_media_type: return Error(status, "Bitte den Inhalt unkomprimiert senden.");
    case HttpStatus::service_unavailable:
        return Error(status, "Der Server ist gerade ausgelastet. Bitte versuche es gleich noch einmal.");
    default: return Error(status, "Die Anfrage kann nicht bearbeitet werden.");
    }
}

bool WebServer::Routes::KnowsHost(const HttpRequest& request) const {
    const std::string host = HostName(View(request[Field::host]));
    if (!publicHosts_.empty()) return std::ranges::find(publicHosts_, host) != publicHosts_.end();
    if (host == "localhost" || host == listening_) return true;
    const std::optional<boost::asio::ip::address> address = AddressOf(host);
    return address && address->is_loopback();
}

// Behind a trusted reverse proxy, the client is the one the proxy names last.
std::string WebServer::Routes::ClientOf(const HttpRequest& request, const std::string& peer) const {
    if (std::ranges::find(trustedProxies_, peer) == trustedProxies_.end()) return peer;
    const std::string_view forwarded = View(request["X-Forwarded-For"]);
    std::string_view last = forwarded.substr(forwarded.rfind(',') + 1);
    while (last.starts_with(' ')) last.remove_prefix(1);
    while (last.ends_with(' ')) last.remove_suffix(1);
    return last.empty() ? peer : std::string(last);
}

HttpResponse WebServer::Routes::Answer(const HttpRequest& request, const ApiTarget& target, const std::string& client) {
    switch (target.kind) {
    case ApiTarget::Dialogs: return StartDialog(request, client);
    case ApiTarget::Lines: return Turn(request, target.id);
    case ApiTarget::Dialog:
        // Allows lets only GET and DELETE reach here: GET replays the dialog, DELETE ends it.
        return Reply(request.method() == Verb::get ? dialogs_.Replay(target.id, Now()) : dialogs_.End(target.id));
    }
    // Reached only for a kind outside the enum.
    return Refusal(HttpStatus::not_found);
}

HttpResponse WebServer::Routes::StartDialog(const HttpRequest& request, const std::string& client) {
    std::variant<std::string, HttpResponse> name = TextField(request, "name");
    if (auto* refusal = std::get_if<HttpResponse>(&name)) return std::move(*refusal);
    // Start gets the key cookie through a callback instead of a value read here, so the cookie is
    // looked up under KeyCookieName of whatever name Start passes.
    const DialogReply reply = dialogs_.Start(
        std::get<std::string>(name),
        [&](const std::string& partnerName) { return CookieValue(request, KeyCookieName(partnerName)); }, client,
        Now());
    HttpResponse response = Reply(reply);
    // Set-Cookie goes out only when a name was newly claimed, and is named after
    // reply.partnerName.
    if (!reply.newKey.empty()) response.set(Field::set_cookie, KeyCookie(request, reply.partnerName, reply.newKey));
    return response;
}

HttpResponse WebServer::Routes::Turn(const HttpRequest& request, const std::string& id) {
    std::variant<std::string, HttpResponse> line = TextField(request, "line");
    if (auto* refusal = std::get_if<HttpResponse>(&line)) return std::move(*refusal);
    return Reply(dialogs_.Turn(id, std::get<std::string>(line), Now()));
}

WebServer::WebServer(Dialogs& dialogs, FileHandles& handles, WebServerConfig config)
    : routes_(std::make_unique<Routes>(dialogs, config)),
      transport_(std::make_unique<HttpTransport>(*routes_, handles, config.http)) {}

WebServer::~WebServer() = default;

std::optional<int> WebServer::Bind(const std::string& host, int port) {
    // The host is recorded before binding, so KnowsHost accepts it as soon as connections can
    // arrive.
    routes_->ListenOn(host);
    return transport_->Bind(host, port);
}

void WebServer::Run() { transport_->Run(); }

void WebServer::Stop() { transport_->Stop(); }

}  // namespace fragolin
