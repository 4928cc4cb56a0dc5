// The web server through its API, in-process on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/server/chat_page.hpp"
#include "app/server/partner_keys.hpp"
#include "app/server/request_limiter.hpp"
#include "app/server/serve.hpp"
#include "support/program.hpp"
#include "support/server_fixture.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using nlohmann::json;

// Converts Windows-1252 text into the UTF-8 that the API sends and receives.
std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

// at() throws when "lines" is missing, so a malformed reply fails the test instead of comparing as
// empty.
std::vector<std::string> Lines(const json& body) { return body.at("lines").get<std::vector<std::string>>(); }

// Reads <partnerName>.txt in the server's data directory, giving an empty list when ReadLines
// yields no value.
std::vector<std::string> TranscriptOf(const TestServer& server, std::string_view partnerName) {
    return ReadLines(server.Dir(), std::string(partnerName) + ".txt").value_or(std::vector<std::string>{});
}

bool Holds(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ServerPageTest, IsGermanAndLoadsNothingFromElsewhere) {
    // Checks the German language tag and a viewport meta tag.
    EXPECT_NE(ChatPageHtml().find("<html lang=\"de\">"), std::string_view::npos);
    EXPECT_NE(ChatPageHtml().find("name=\"viewport\""), std::string_view::npos);
    for (const std::string_view file : {ChatPageHtml(), ChatPageCss(), ChatPageScript()}) {
        // With no "://" in any of the three files, nothing is loaded from another origin. With no
        // innerHTML, no text is inserted into the page as markup.
        EXPECT_EQ(file.find("://"), std::string_view::npos);  // no outside fonts, scripts or styles
        EXPECT_EQ(file.find("innerHTML"), std::string_view::npos);
    }
}

TEST(ServerPageTest, IsServedWithAPolicyThatRunsOnlyItsOwnScript) {
    TestServer server;
    HttpConnection http(server.Port());
    const std::optional<HttpReply> page = http.Request("GET", "/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, ChatPageHtml());
    // The policy must allow scripts from the page's own origin only. chat.js is then checked to be
    // the script the page is built from.
    EXPECT_NE(page->Header("content-security-policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(http.Request("GET", "/chat.js")->body, ChatPageScript());
    const std::optional<HttpReply> icon = http.Request("GET", "/favicon.ico");
    EXPECT_EQ(icon->status, 200);
    // /favicon.ico is answered with the SVG icon and an SVG content type.
    EXPECT_EQ(icon->Header("content-type"), "image/svg+xml");
    EXPECT_EQ(icon->body, ChatPageIcon());
}

// A wrong method is told which ones the address takes.
TEST(ServerPageTest, AWrongMethodGets405WithTheAllowedOnes) {
    TestServer server;
    HttpConnection http(server.Port());
    // Each address is paired with the methods its Allow header must list. The dialog paths use a
    // 32-character id, the length ids have.
    const struct {
        const char* method;
        std::string target;
        const char* allowed;
    } cases[] = {
        {"PUT", "/", "GET"},
        {"POST", "/chat.js", "GET"},
        {"GET", "/api/dialogs", "POST"},
        {"PUT", "/api/dialogs/" + std::string(32, 'a'), "GET, DELETE"},
        {"GET", "/api/dialogs/" + std::string(32, 'a') + "/lines", "POST"},
    };
    for (const auto& request : cases) {
        SCOPED_TRACE(std::string(request.method) + " " + request.target);
        const std::optional<HttpReply> reply = http.Request(request.method, request.target);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 405);
        EXPECT_EQ(reply->Header("allow"), request.allowed);
        EXPECT_EQ(nlohmann::json::parse(reply->body)["error"], "Diese Anfrage ist hier nicht erlaubt.");
    }
    // An unknown path gets 404, not 405.
    EXPECT_EQ(http.Request("GET", "/nichts")->status, 404);
}

TEST(ServerApiTest, StartGreetsTheNewPartnerAndGivesAnHttpOnlyKey) {
    TestServer server;
    ApiClient browser(server.Port());
    // Jürgen checks that a non-ASCII name survives the round trip in the greeting, the prefix and
    // the cookie name.
    const ApiClient::Reply started = browser.Start(Utf8("Jürgen"_w));
    ASSERT_EQ(started.status, 201);
    EXPECT_EQ(started.body["id"].get<std::string>().size(), 32u);
    EXPECT_EQ(Lines(started.body).front(), Utf8("Hallo Jürgen. Ich bin Fragolin, Konrads intelligentes Programm."_w));
    EXPECT_EQ(started.body["partnerPrefix"], Utf8("Jürgen: "_w));
    EXPECT_EQ(started.body["ended"], false);
    // The key cookie must be hidden from scripts and not sent with requests from other sites. Its
    // name comes from KeyCookieName for the partner.
    EXPECT_NE(started.setCookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(started.setCookie.find("SameSite=Strict"), std::string::npos);
    EXPECT_TRUE(started.setCookie.starts_with(KeyCookieName("Jürgen"_w) + "="));
}

TEST(ServerApiTest, DialogIdsDiffer) {
    TestServer server;
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    anna.Start("Anna");
    berta.Start("Berta");
    EXPECT_NE(anna.Id(), berta.Id());
}

// One question raises "Fragen" to eins. "page" stays null for arithmetic, and a question about a
// person returns a Wikipedia address with the name percent-encoded.
TEST(ServerApiTest, TurnReturnsTheNewLinesTheStatisticsAndThePageToOpen) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    const ApiClient::Reply sum = browser.Say("Was ist 3 plus 4?");
    ASSERT_EQ(sum.status, 200);
    EXPECT_EQ(Lines(sum.body), (std::vector<std::string>{"Anna: Was ist 3 plus 4?", "Fragolin: 3 plus 4 ergibt sieben."}));
    EXPECT_EQ(sum.body["statistics"], "Fragen: eins,  Antworten: null,  Mensch: null,  Maschine: null");
    EXPECT_TRUE(sum.body["page"].is_null());
    const ApiClient::Reply who = browser.Say(Utf8("Wer war Gödel?"_w));
    EXPECT_EQ(Lines(who.body).front(), Utf8("Anna: Wer war Gödel?"_w));
    EXPECT_EQ(who.body["page"], "https://de.wikipedia.org/wiki/G%C3%B6del");
}

TEST(ServerApiTest, GoodbyeEndsTheDialogAndSavesItsTranscript) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    browser.Say("Ich mag Kekse.");
    // A goodbye ends the dialog within the turn. The reply reports the file name, and the
    // transcript closes with Fragolin's farewell.
    const ApiClient::Reply bye = browser.Say(Utf8("Tschüss"_w));
    EXPECT_EQ(bye.body["ended"], true);
    EXPECT_EQ(bye.body["messages"], json::array({"Dialog wird als Datei Anna.txt gespeichert."}));
    const std::vector<std::string> transcript = TranscriptOf(server, "Anna");
    EXPECT_TRUE(Holds(transcript, "Anna: Ich mag Kekse."));
    EXPECT_EQ(transcript.back(), "Fragolin: Tschüss!"_w);
    // After the end, the id is gone: a turn gets 404 and no dialog stays open.
    EXPECT_EQ(browser.Say("Hallo?").status, 404);
    EXPECT_EQ(server.OpenDialogs().OpenCount(), 0u);
}

TEST(ServerApiTest, EndRequestSavesLikeAGoodbye) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    browser.Say("Ich mag Kekse.");
    const ApiClient::Reply ended = browser.End();
    EXPECT_EQ(ended.status, 200);
    EXPECT_EQ(ended.body["ended"], true);
    EXPECT_TRUE(Holds(TranscriptOf(server, "Anna"), "Anna: Ich mag Kekse."));
    // Ending twice gets 404, because the first End already removed the dialog.
    EXPECT_EQ(browser.End().status, 404);
}

TEST(ServerApiTest, ReplayShowsTheTranscriptSoFarToAReloadedPage) {
    TestServer server;
    ApiClient browser(server.Port());
    const ApiClient::Reply started = browser.Start("Anna");
    const ApiClient::Reply said = browser.Say("Ich mag Kekse.");
    const ApiClient::Reply replay = browser.Replay();
    ASSERT_EQ(replay.status, 200);
    // The replay is the greeting followed by every line of each turn, in the order they were
    // returned.
    std::vector<std::string> expected = Lines(started.body);
    for (const std::string& line : Lines(said.body)) expected.push_back(line);
    EXPECT_EQ(Lines(replay.body), expected);
    EXPECT_EQ(replay.body["partnerPrefix"], "Anna: ");
}

TEST(ServerPrivacyTest, OnlyTheBrowserWithTheKeySeesAPartnersEarlierDialogs) {
    TestServer server;
    ApiClient first(server.Port());
    first.Start("Anna");
    first.Say("Mein Geheimnis ist blau.");
    first.End();

    // A browser without Anna's key gets 409 and no earlier lines, so nothing of her dialog leaks.
    ApiClient stranger(server.Port());
    const ApiClient::Reply refused = stranger.Start("Anna");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body["error"], "Den Namen Anna benutzt schon jemand anderes. Bitte gib einen anderen Namen ein.");
    EXPECT_FALSE(refused.body.contains("lines"));

    // The browser holding the key is let in and sees its earlier line. No new Set-Cookie is sent,
    // so the stored key stays valid.
    const ApiClient::Reply again = first.Start("Anna");
    ASSERT_EQ(again.status, 201);
    EXPECT_TRUE(Holds(Lines(again.body), "Anna: Mein Geheimnis ist blau."));
    EXPECT_TRUE(again.setCookie.empty());  // the key stays what it was
}

TEST(ServerPrivacyTest, ANameWithATranscriptButNoKeyIsNotHandedOut) {
    TestServer server;
    // A transcript written without a key entry gives no browser a claim to the name. The start is
    // refused and the file is left unchanged.
    WriteLinesReplacing(server.Dir(), "Hans.txt", {"Hans: aus dem Terminal"});
    ApiClient browser(server.Port());
    EXPECT_EQ(browser.Start("Hans").status, 409);
    EXPECT_EQ(ReadLines(server.Dir(), "Hans.txt"), std::vector<std::string>{"Hans: aus dem Terminal"});
}

TEST(ServerPrivacyTest, TheDataDirectoryKeepsOnlyTheKeysHash) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    // The key is the cookie value after the first '='; the test holds only this one cookie.
    const std::string key = browser.Cookies().substr(browser.Cookies().find('=') + 1);
    ASSERT_EQ(key.size(), 64u);
    const std::string file = Slurp(server.Dir() / std::string(kKeyFileName));
    // The key file holds the SHA-256 hex of the key followed by a space and the name, never the
    // key itself.
    EXPECT_EQ(file.find(key), std::string::npos);
    EXPECT_NE(file.find(Sha256Hex(key) + " Anna"), std::string::npos);
}

TEST(ServerPrivacyTest, AForgedKeyIsRefused) {
    TestServer server;
    ApiClient owner(server.Port());
    owner.Start("Anna");
    owner.End();
    HttpConnection forger(server.Port());
    // A cookie with the right name and length but a value the server never issued counts as no
    // key, so the name stays refused.
    const std::optional<HttpReply> result = forger.Request(
        "POST", "/api/dialogs",
        {{"Cookie", KeyCookieName("Anna") + "=" + std::string(64, '0')}, {"Content-Type", "application/json"}},
        R"({"name":"Anna"})");
    EXPECT_EQ(result->status, 409);
}

// One request that must be refused: a label for the trace, target, raw body, Content-Type,
// expected status and the exact German error.
struct RefusedRequest {
    const char* what;
    std::string path;
    std::string body;
    const char* type;
    int status;
    std::string error;
};

TEST(ServerLimitsTest, BadRequestsAreRefusedWithAGermanMessage) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    const std::string turn = "/api/dialogs/" + browser.Id() + "/lines";
    // All cases go to one open dialog. The same "line=Hallo" body gets 400 as JSON and 415 as a
    // form post, so the Content-Type is checked before the body is parsed.
    const std::vector<RefusedRequest> cases = {
        {"line too long", turn, json{{"line", std::string(kMaxLineCharacters + 1, 'a')}}.dump(), "application/json",
         413, Utf8("Die Zeile ist zu lang: höchstens 1000 Zeichen."_w)},
        {"body too large", turn, std::string(kMaxBodyBytes + 1, ' '), "application/json", 413,
         Utf8("Die Anfrage ist zu groß."_w)},
        {"not JSON", turn, "line=Hallo", "application/json", 400, Utf8("Die Anfrage ist kein gültiges JSON-Objekt."_w)},
        {"form post", turn, "line=Hallo", "application/x-www-form-urlencoded", 415,
         "Bitte als JSON senden (Content-Type: application/json)."},
        {"no line", turn, R"({"zeile":"Hallo"})", "application/json", 400,
         "Das Feld \"line\" mit einem Text fehlt."},
        {"unknown dialog", "/api/dialogs/" + std::string(32, '0') + "/lines", R"({"line":"Hallo"})",
         "application/json", 404, "Diesen Dialog gibt es nicht (mehr). Bitte beginne einen neuen."},
        {"name with a slash", "/api/dialogs", R"({"name":"a/b"})", "application/json", 422,
         Utf8("Der Name darf weder \"/\" noch \"\\\" enthalten. Das Gespräch wird unter deinem Namen als Datei "_w
              "gespeichert. Bitte gib einen anderen Namen ein."_w)},
        {"blank name", "/api/dialogs", R"({"name":"   "})", "application/json", 422, "Bitte gib deinen Namen ein."},
        {"name outside Windows-1252", "/api/dialogs", json{{"name", "\xC5\x81ukasz"}}.dump(), "application/json", 422,
         Utf8("Der Name enthält Zeichen, die nicht gespeichert werden können (U+0141 an Stelle 1). Möglich sind "_w
              "die Buchstaben westeuropäischer Sprachen wie ä, é oder ß. Das Gespräch wird unter deinem Namen "_w
              "als Datei gespeichert. Bitte gib einen anderen Namen ein."_w)},
    };
    for (const RefusedRequest& request : cases) {
        SCOPED_TRACE(request.what);
        // PostRaw sends the body and type exactly as given, so malformed JSON reaches the server
        // unchanged.
        const ApiClient::Reply reply = browser.PostRaw(request.path, request.body, request.type);
        EXPECT_EQ(reply.status, request.status);
        EXPECT_EQ(reply.body.value("error", ""), request.error);
    }
    EXPECT_EQ(browser.Say("Hallo.").status, 200);  // the dialog goes on
}

// The longest line allowed is counted in characters, not in the bytes of UTF-8.
TEST(ServerLimitsTest, ALineOfExactlyTheLongestLengthIsTaken) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    // The second line repeats a byte above 0x7F. UTF-8 encodes it in more than one byte, so its
    // byte length exceeds kMaxLineCharacters, yet it must be taken like the ASCII line.
    for (const std::string& line : {std::string(kMaxLineCharacters, 'a'), Utf8(std::string(kMaxLineCharacters, '\xE4'))}) {
        const ApiClient::Reply reply = browser.Say(line);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(Lines(reply.body).front(), "Anna: " + line);
    }
}

TEST(ServerLimitsTest, OpenDialogsPerClientAddressAreLimited) {
    TestServer server(DialogLimits{.dialogsPerClient = 2});
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    ApiClient carl(server.Port());
    anna.Start("Anna");
    berta.Start("Berta");
    const ApiClient::Reply refused = carl.Start("Carl");
    // With two dialogs open from the same address, the third start gets 429, and the message names
    // the count.
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "Von deiner Adresse aus sind schon 2 Dialoge offen. Bitte beende erst einen davon.");
    anna.End();
    // Ending one dialog frees a place for this address.
    EXPECT_EQ(carl.Start("Carl").status, 201);
}

TEST(ServerLimitsTest, ClientsBehindATrustedProxyAreCountedByTheirForwardedAddress) {
    TestServer server(DialogLimits{.dialogsPerClient = 1},
                      ServerConfig(kUnlimitedRequests, {"127.0.0.1"}));
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    anna.SetForwardedFor("203.0.113.1");
    berta.SetForwardedFor("198.51.100.7, 203.0.113.2");
    EXPECT_EQ(anna.Start("Anna").status, 201);
    EXPECT_EQ(berta.Start("Berta").status, 201);
}

// Without a trusted proxy the header is anyone's to write: it counts for nothing.
TEST(ServerLimitsTest, AForgedForwardedAddressCountsForNothing) {
    TestServer server(DialogLimits{.dialogsPerClient = 1});
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    anna.SetForwardedFor("203.0.113.1");
    berta.SetForwardedFor("203.0.113.2");
    EXPECT_EQ(anna.Start("Anna").status, 201);
    // Both starts come from the same socket address, so the second is over the limit of one.
    EXPECT_EQ(berta.Start("Berta").status, 429);
}

TEST(ServerLimitsTest, OpenDialogsOfAllClientsAreCappedWithRetryAfter) {
    // A cap of one dialog across all clients. The refusal is 503 with Retry-After instead of 429,
    // because the client did nothing wrong.
    TestServer server(DialogLimits{.dialogs = 1});
    ApiClient anna(server.Port());
    EXPECT_EQ(anna.Start("Anna").status, 201);
    HttpConnection berta(server.Port());
    const std::optional<HttpReply> refused =
        berta.Request("POST", "/api/dialogs", {{"Content-Type", "application/json"}}, R"({"name":"Berta"})");
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->Header("retry-after"), std::to_string(kRetryAfterSeconds));
    EXPECT_EQ(nlohmann::json::parse(refused->body)["error"],
              Utf8("Der Server führt gerade so viele Dialoge, wie er kann. Bitte versuche es gleich noch einmal."_w));
    anna.End();
    // Once Anna ends, the freed place goes to a fresh client.
    EXPECT_EQ(ApiClient(server.Port()).Start("Berta").status, 201);
}

// The page itself is still served at the limit, so a reloaded page shows the refusal
// of its request in its own words.
TEST(ServerLimitsTest, RequestsPerClientAddressAreLimitedButThePageIsServed) {
    // A limit of three requests: Start, "Eins." and "Zwei." use it up, so "Drei." is the fourth
    // and refused.
    TestServer server({}, 3);
    ApiClient browser(server.Port());
    browser.Start("Anna");
    browser.Say("Eins.");
    browser.Say("Zwei.");
    const ApiClient::Reply refused = browser.Say("Drei.");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "Zu viele Anfragen von deiner Adresse. Bitte warte einen Moment.");
    HttpConnection reload(server.Port());
    // The page and its static files are answered even past the limit. The API replay is not.
    for (const char* file : {"/", "/chat.css", "/chat.js", "/fragolin.svg"}) {
        EXPECT_EQ(reload.Request("GET", file)->status, 200) << file;
    }
    EXPECT_EQ(browser.Replay().status, 429);
}

TEST(RequestLimiterTest, AllowanceRefillsOverTheMinute) {
    // With 60 requests a minute, one more is allowed for each second that passes. 60 pass at one
    // instant, the 61st fails, half a second adds nothing, and a whole second adds one.
    RequestLimiter limiter(60);
    const RequestLimiter::Time start{};
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.Admit("a", start));
    EXPECT_FALSE(limiter.Admit("a", start));
    EXPECT_TRUE(limiter.Admit("b", start));  // each address has its own
    EXPECT_FALSE(limiter.Admit("a", start + std::chrono::milliseconds(500)));
    EXPECT_TRUE(limiter.Admit("a", start + std::chrono::seconds(1)));
}

TEST(ServerDialogsTest, AnIdleDialogEndsAndIsSaved) {
    TestServer server(DialogLimits{.idleTimeout = std::chrono::minutes(30)});
    ApiClient browser(server.Port());
    browser.Start("Anna");
    browser.Say("Ich mag Kekse.");
    const SteadyTime now = std::chrono::steady_clock::now();
    // 29 minutes after the last turn is under the 30-minute timeout, so the dialog stays. At 31
    // minutes it is ended and saved.
    server.OpenDialogs().EndIdle(now + std::chrono::minutes(29));
    EXPECT_EQ(server.OpenDialogs().OpenCount(), 1u);
    server.OpenDialogs().EndIdle(now + std::chrono::minutes(31));
    EXPECT_EQ(server.OpenDialogs().OpenCount(), 0u);
    EXPECT_TRUE(Holds(TranscriptOf(server, "Anna"), "Anna: Ich mag Kekse."));
    // An idle end removes the dialog, so the browser's next turn gets 404.
    EXPECT_EQ(browser.Say("Noch da?").status, 404);
}

// Each turn starts the idle time anew: a dialog is idle since its last turn.
TEST(ServerDialogsTest, ATurnRestartsTheIdleTime) {
    TestServer server(DialogLimits{.idleTimeout = std::chrono::minutes(30)});
    Dialogs& dialogs = server.OpenDialogs();
    const SteadyTime start = std::chrono::steady_clock::now();
    // Starts directly on Dialogs with explicit times, so the test needs no waiting.
    const DialogReply started = dialogs.Start("Anna", [](const std::string&) { return std::string(); }, "a", start);
    ASSERT_EQ(started.status, 201);
    EXPECT_EQ(dialogs.Turn(started.id, "Ich mag Kekse.", start + std::chrono::minutes(20)).status, 200);
    // The turn at 20 minutes restarts the clock. At 45 minutes the dialog has been idle 25 and
    // stays; at 51 it has been idle 31 and ends.
    dialogs.EndIdle(start + std::chrono::minutes(45));
    EXPECT_EQ(dialogs.OpenCount(), 1u);
    dialogs.EndIdle(start + std::chrono::minutes(51));
    EXPECT_EQ(dialogs.OpenCount(), 0u);
}

TEST(ServerDialogsTest, DialogsOfDifferentPartnersRunSideBySide) {
    TestServer server;
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    anna.Start("Anna");
    berta.Start("Berta");
    anna.Say("Ich bin Anna.");
    berta.Say("Ich bin Berta.");
    anna.Say("Was ist 2 plus 2?");
    anna.End();
    berta.End();
    const std::vector<std::string> annas = TranscriptOf(server, "Anna");
    const std::vector<std::string> bertas = TranscriptOf(server, "Berta");
    EXPECT_TRUE(Holds(annas, "Anna: Ich bin Anna."));
    EXPECT_TRUE(Holds(annas, "Fragolin: 2 plus 2 ergibt vier."));
    // Lines of one partner's dialog never appear in another partner's transcript.
    EXPECT_FALSE(Holds(annas, "Berta: Ich bin Berta."));
    EXPECT_TRUE(Holds(bertas, "Berta: Ich bin Berta."));
}

// Each dialog holds its own lock on its transcript, also within one process: a second
// dialog with the same partner is refused, and the first goes on unharmed.
TEST(ServerDialogsTest, ASecondOpenDialogWithTheSamePartnerIsRefused) {
    TestServer server;
    ApiClient firstTab(server.Port());
    firstTab.Start("Anna");
    ApiClient secondTab(server.Port());
    // The second tab shares Anna's key, so the refusal comes from the open dialog holding the
    // transcript, not from the key check.
    secondTab.TakeCookiesOf(firstTab);
    const ApiClient::Reply refused = secondTab.Start("Anna");
    EXPECT_EQ(refused.status, 409);
    EXPECT_TRUE(refused.body["error"].get<std::string>().starts_with("Mit diesem Partner"));
    EXPECT_EQ(firstTab.Say("Ich bin noch da.").status, 200);
    firstTab.End();
    EXPECT_TRUE(Holds(TranscriptOf(server, "Anna"), "Anna: Ich bin noch da."));
    // After the first tab ends, the same key may start again.
    EXPECT_EQ(secondTab.Start("Anna").status, 201);  // once the first has ended
}

TEST(ServeOptionsTest, ListenAddressesAreParsed) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, int>> address;
    };
    // The host may be a name, an IPv4 address or a bracketed IPv6 address, whose brackets are
    // dropped. Port 0 is taken. A missing host or port, a port above 65535 or trailing characters
    // give no address.
    const std::vector<Case> cases = {
        {"127.0.0.1:8080", std::pair<std::string, int>{"127.0.0.1", 8080}},
        {"0.0.0.0:0", std::pair<std::string, int>{"0.0.0.0", 0}},
        {"[::1]:9000", std::pair<std::string, int>{"::1", 9000}},
        {"localhost", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {":8080", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:80x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ListenAddress> parsed = ParseListenAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.address.has_value());
        if (parsed) {
            EXPECT_EQ(std::make_pair(parsed->host, parsed->port), *c.address);
        }
    }
}

}  // namespace
}  // namespace fragolin::test
