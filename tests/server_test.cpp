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

std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

std::vector<std::string> Lines(const json& body) { return body.at("lines").get<std::vector<std::string>>(); }

std::vector<std::string> TranscriptOf(const TestServer& server, std::string_view partnerName) {
    return ReadLines(server.Dir(), std::string(partnerName) + ".txt").value_or(std::vector<std::string>{});
}

bool Holds(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ServerPageTest, IsGermanAndLoadsNothingFromElsewhere) {
    EXPECT_NE(ChatPageHtml().find("<html lang=\"de\">"), std::string_view::npos);
    EXPECT_NE(ChatPageHtml().find("name=\"viewport\""), std::string_view::npos);
    for (const std::string_view file : {ChatPageHtml(), ChatPageCss(), ChatPageScript()}) {
        EXPECT_EQ(file.find("://"), std::string_view::npos);  // no outside fonts, scripts or styles
        EXPECT_EQ(file.find("innerHTML"), std::string_view::npos);
    }
}

TEST(ServerPageTest, IsServedWithAPolicyThatRunsOnlyItsOwnScript) {
    TestServer server;
    httplib::Client http("127.0.0.1", server.Port());
    const httplib::Result page = http.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, ChatPageHtml());
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(http.Get("/chat.js")->body, ChatPageScript());
}

TEST(ServerApiTest, StartGreetsTheNewPartnerAndGivesAnHttpOnlyKey) {
    TestServer server;
    ApiClient browser(server.Port());
    const ApiClient::Reply started = browser.Start(Utf8("Jürgen"_w));
    ASSERT_EQ(started.status, 201);
    EXPECT_EQ(started.body["id"].get<std::string>().size(), 32u);
    EXPECT_EQ(Lines(started.body).front(), Utf8("Hallo Jürgen. Ich bin Fragolin, Konrads intelligentes Programm."_w));
    EXPECT_EQ(started.body["partnerPrefix"], Utf8("Jürgen: "_w));
    EXPECT_EQ(started.body["ended"], false);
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
    const ApiClient::Reply bye = browser.Say(Utf8("Tschüss"_w));
    EXPECT_EQ(bye.body["ended"], true);
    EXPECT_EQ(bye.body["messages"], json::array({"Dialog wird als Datei Anna.txt gespeichert."}));
    const std::vector<std::string> transcript = TranscriptOf(server, "Anna");
    EXPECT_TRUE(Holds(transcript, "Anna: Ich mag Kekse."));
    EXPECT_EQ(transcript.back(), "Fragolin: Tschüss!"_w);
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
    EXPECT_EQ(browser.End().status, 404);
}

TEST(ServerApiTest, ReplayShowsTheTranscriptSoFarToAReloadedPage) {
    TestServer server;
    ApiClient browser(server.Port());
    const ApiClient::Reply started = browser.Start("Anna");
    const ApiClient::Reply said = browser.Say("Ich mag Kekse.");
    const ApiClient::Reply replay = browser.Replay();
    ASSERT_EQ(replay.status, 200);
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

    ApiClient stranger(server.Port());
    const ApiClient::Reply refused = stranger.Start("Anna");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body["error"], "Den Namen Anna benutzt schon jemand anderes. Bitte gib einen anderen Namen ein.");
    EXPECT_FALSE(refused.body.contains("lines"));

    const ApiClient::Reply again = first.Start("Anna");
    ASSERT_EQ(again.status, 201);
    EXPECT_TRUE(Holds(Lines(again.body), "Anna: Mein Geheimnis ist blau."));
    EXPECT_TRUE(again.setCookie.empty());  // the key stays what it was
}

TEST(ServerPrivacyTest, ANameWithATranscriptButNoKeyIsNotHandedOut) {
    TestServer server;
    WriteLinesReplacing(server.Dir(), "Hans.txt", {"Hans: aus dem Terminal"});
    ApiClient browser(server.Port());
    EXPECT_EQ(browser.Start("Hans").status, 409);
    EXPECT_EQ(ReadLines(server.Dir(), "Hans.txt"), std::vector<std::string>{"Hans: aus dem Terminal"});
}

TEST(ServerPrivacyTest, TheDataDirectoryKeepsOnlyTheKeysHash) {
    TestServer server;
    ApiClient browser(server.Port());
    browser.Start("Anna");
    const std::string key = browser.Cookies().substr(browser.Cookies().find('=') + 1);
    ASSERT_EQ(key.size(), 64u);
    const std::string file = Slurp(server.Dir() / std::string(kKeyFileName));
    EXPECT_EQ(file.find(key), std::string::npos);
    EXPECT_NE(file.find(Sha256Hex(key) + " Anna"), std::string::npos);
}

TEST(ServerPrivacyTest, AForgedKeyIsRefused) {
    TestServer server;
    ApiClient owner(server.Port());
    owner.Start("Anna");
    owner.End();
    httplib::Client forger("127.0.0.1", server.Port());
    const httplib::Result result =
        forger.Post("/api/dialogs", {{"Cookie", KeyCookieName("Anna") + "=" + std::string(64, '0')}},
                    R"({"name":"Anna"})", "application/json");
    EXPECT_EQ(result->status, 409);
}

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
        const ApiClient::Reply reply = browser.PostRaw(request.path, request.body, request.type);
        EXPECT_EQ(reply.status, request.status);
        EXPECT_EQ(reply.body.value("error", ""), request.error);
    }
    EXPECT_EQ(browser.Say("Hallo.").status, 200);  // the dialog goes on
}

TEST(ServerLimitsTest, OpenDialogsPerClientAddressAreLimited) {
    TestServer server(DialogLimits{.dialogsPerClient = 2});
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    ApiClient carl(server.Port());
    anna.Start("Anna");
    berta.Start("Berta");
    const ApiClient::Reply refused = carl.Start("Carl");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "Von deiner Adresse aus sind schon 2 Dialoge offen. Bitte beende erst einen davon.");
    anna.End();
    EXPECT_EQ(carl.Start("Carl").status, 201);
}

TEST(ServerLimitsTest, ClientsBehindALocalProxyAreCountedByTheirForwardedAddress) {
    TestServer server(DialogLimits{.dialogsPerClient = 1});
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    anna.SetForwardedFor("203.0.113.1");
    berta.SetForwardedFor("198.51.100.7, 203.0.113.2");
    EXPECT_EQ(anna.Start("Anna").status, 201);
    EXPECT_EQ(berta.Start("Berta").status, 201);
}

TEST(ServerLimitsTest, RequestsPerClientAddressAreLimited) {
    TestServer server({}, 3);
    ApiClient browser(server.Port());
    browser.Start("Anna");
    browser.Say("Eins.");
    browser.Say("Zwei.");
    const ApiClient::Reply refused = browser.Say("Drei.");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "Zu viele Anfragen von deiner Adresse. Bitte warte einen Moment.");
}

TEST(RequestLimiterTest, AllowanceRefillsOverTheMinute) {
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
    server.OpenDialogs().EndIdle(now + std::chrono::minutes(29));
    EXPECT_EQ(server.OpenDialogs().OpenCount(), 1u);
    server.OpenDialogs().EndIdle(now + std::chrono::minutes(31));
    EXPECT_EQ(server.OpenDialogs().OpenCount(), 0u);
    EXPECT_TRUE(Holds(TranscriptOf(server, "Anna"), "Anna: Ich mag Kekse."));
    EXPECT_EQ(browser.Say("Noch da?").status, 404);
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
    secondTab.TakeCookiesOf(firstTab);
    const ApiClient::Reply refused = secondTab.Start("Anna");
    EXPECT_EQ(refused.status, 409);
    EXPECT_TRUE(refused.body["error"].get<std::string>().starts_with("Mit diesem Partner"));
    EXPECT_EQ(firstTab.Say("Ich bin noch da.").status, 200);
    firstTab.End();
    EXPECT_TRUE(Holds(TranscriptOf(server, "Anna"), "Anna: Ich bin noch da."));
    EXPECT_EQ(secondTab.Start("Anna").status, 201);  // once the first has ended
}

TEST(ServeOptionsTest, ListenAddressesAreParsed) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, int>> address;
    };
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

TEST(ServerProgramTest, SigtermEndsAndSavesEveryOpenDialog) {
    Program program({"--serve", "127.0.0.1:0"});
    ASSERT_TRUE(program.WaitForOutput("/ (Ende"));
    const std::string out = program.Out();
    const std::size_t colon = out.find(':', out.find("127.0.0.1"));
    ApiClient anna(std::stoi(out.substr(colon + 1)));
    ApiClient berta(std::stoi(out.substr(colon + 1)));
    ASSERT_EQ(anna.Start("Anna").status, 201);
    ASSERT_EQ(berta.Start("Berta").status, 201);
    anna.Say("Ich mag Kekse.");
    berta.Say(Utf8("Ich mag Käse."_w));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_TRUE(Holds(ReadLines(program.Work(), "Anna.txt").value_or(std::vector<std::string>{}), "Anna: Ich mag Kekse."));
    EXPECT_TRUE(Holds(ReadLines(program.Work(), "Berta.txt").value_or(std::vector<std::string>{}),
                      "Berta: Ich mag Käse."_w));
}

}  // namespace
}  // namespace fragolin::test
