// The built program as a web server on 127.0.0.1, under the attacks a server on the open
// internet meets: bodies past the limit in every coding, slow clients, hostile names,
// forged addresses, full tables, failing disks, and SIGTERM in the middle of it all.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "app/server/file_handles.hpp"
#include "app/server/http_transport.hpp"
#include "support/program.hpp"
#include "support/server_fixture.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The program serving at a free port, with the options given after --serve.
class ServerProgram {
public:
    explicit ServerProgram(std::vector<std::string> options = {}, const ProgramSetup& setup = {})
        : program_(WithServe(std::move(options)), false, setup) {
        if (!program_.WaitForOutput("/ (Ende")) return;
        const std::string out = program_.Out();
        port_ = std::stoi(out.substr(out.find(':', out.find("127.0.0.1")) + 1));
    }

    // Sends SIGTERM and waits up to ten seconds only when no test has called Terminate, so a
    // program a test already stopped is not signalled again. The exit status is dropped here.
    ~ServerProgram() {
        if (!ended_) Terminate(seconds(10));
    }

    int Port() const { return port_; }
    Program& Process() { return program_; }

    // The exit status after SIGTERM, or nothing when the program has not ended in time.
    std::optional<int> Terminate(milliseconds within) {
        // Set before signalling, so the destructor also skips the program when this wait times
        // out.
        ended_ = true;
        program_.Signal(SIGTERM);
        return program_.WaitAtMost(within);
    }

    // Posts a JSON body holding only the name to /api/dialogs. The caller's extra headers are
    // appended after Content-Type, so a test can add a forwarded address or a cookie to the same
    // request.
    std::optional<HttpReply> StartDialog(HttpConnection& connection, const std::string& name,
                                         const HttpHeaders& extra = {}) {
        HttpHeaders headers = {{"Content-Type", "application/json"}};
        headers.insert(headers.end(), extra.begin(), extra.end());
        return connection.Request("POST", "/api/dialogs", headers, json{{"name", name}}.dump());
    }

private:
    // Port 0 asks the system for any free port. The constructor reads which one was chosen from
    // the program's output.
    static std::vector<std::string> WithServe(std::vector<std::string> options) {
        options.insert(options.begin(), {"--serve", "127.0.0.1:0"});
        return options;
    }

    Program program_;
    // Stays 0 when the listening line never appeared, which the handle-table test checks before
    // going on.
    int port_ = 0;
    bool ended_ = false;
};

// Parses without exceptions and reads the "error" field, giving "" when the object has no such
// field.
std::string ErrorOf(const HttpReply& reply) { return json::parse(reply.body, nullptr, false).value("error", ""); }

// Compares whole lines, so a transcript line only matches when it is exactly equal, not when it
// merely contains the text.
bool Holds(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Reads <partnerName>.txt in the program's working directory. When ReadLines yields no value, the
// result is an empty list, so Holds fails instead of the test stopping.
std::vector<std::string> TranscriptOf(Program& program, std::string_view partnerName) {
    return ReadLines(program.Work(), std::string(partnerName) + ".txt").value_or(std::vector<std::string>{});
}

// Frames one HTTP/1.1 chunk: the size in lowercase hex, CRLF, the data, CRLF. For 4096 bytes the
// size line is "1000\r\n".
std::string Chunk(std::string_view data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

// Sends the head, then the body in chunks until the server answers or a mebibyte went out.
std::optional<HttpReply> SendChunkedUntilRefused(HttpConnection& connection, const std::string& head) {
    connection.Send(head);
    // The body is never completed, so only its growing size can end the request.
    const std::string chunk = Chunk(std::string(4096, '['));
    // At most 256 chunks of 4096 bytes, one mebibyte in all. The loop stops early as soon as Send
    // reports a failure.
    for (int sent = 0; sent < 256 && connection.Send(chunk); ++sent) {
    }
    return connection.Read();
}

// The path /nichts alone would give 404. Expecting 413 there shows that the size limit on a
// chunked body with no Content-Length is applied whatever the target is.
TEST(ServerProgramTest, BodiesPastTheLimitAreRefusedInEveryCoding) {
    ServerProgram server;
    const std::string chunked = "Transfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n";
    for (const char* path : {"/nichts", "/api/dialogs"}) {
        SCOPED_TRACE(path);
        HttpConnection connection(server.Port());
        const std::optional<HttpReply> reply = SendChunkedUntilRefused(
            connection, "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + chunked);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 413);
        EXPECT_EQ(ErrorOf(*reply), Cp1252ToUtf8("Die Anfrage ist zu groß."_w));
    }
    // A compressed body is never unpacked: refused before it is read, small or large.
    const std::string name = json{{"name", "Anna"}}.dump();
    // The small gzip body gets 415 and the oversized one 413: an encoding that is not taken is
    // refused, and past the limit the size decides.
    const struct {
        const char* what;
        HttpHeaders headers;
        std::string body;
        int status;
    } compressed[] = {
        {"small gzip body", {{"Content-Encoding", "gzip"}, {"Content-Type", "application/json"}}, name, 415},
        {"gzip body past the limit",
         {{"Content-Encoding", "gzip"}, {"Content-Type", "application/json"}},
         std::string(kMaxBodyBytes + 1, 'x'),
         413},
    };
    for (const auto& request : compressed) {
        SCOPED_TRACE(request.what);
        HttpConnection connection(server.Port());
        const std::optional<HttpReply> reply = connection.Request("POST", "/api/dialogs", request.headers, request.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, request.status);
    }
    // Neither compressed request created a transcript, and afterwards the name Anna is still free
    // for a normal start.
    EXPECT_FALSE(std::filesystem::exists(server.Process().Work() / "Anna.txt"));
    HttpConnection after(server.Port());
    EXPECT_EQ(server.StartDialog(after, "Anna")->status, 201);
}

// A slow client holds nothing but its connection: others are served meanwhile, and the
// server closes it when its head or body is not complete in time.
TEST(ServerProgramTest, SlowHeadsAndSlowBodiesAreClosedWhileOthersAreServed) {
    ServerProgram server;
    std::vector<HttpConnection> slowHeads;
    std::vector<HttpConnection> slowBodies;
    // Forty heads without the closing blank line, and five bodies that promise 100 bytes but send
    // one.
    for (int i = 0; i < 40; ++i) {
        slowHeads.emplace_back(server.Port());
        slowHeads.back().Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    for (int i = 0; i < 5; ++i) {
        slowBodies.emplace_back(server.Port());
        slowBodies.back().Send("POST /api/dialogs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               "Content-Length: 100\r\n\r\n{");
    }
    std::atomic<bool> dripping = true;
    // Each slow connection gets a byte or a header every 500 ms, so it never falls silent. The
    // server must close it because the head or body is not complete in time, not because bytes
    // stop coming.
    std::thread drip([&] {
        while (dripping) {
            for (HttpConnection& connection : slowHeads) connection.Send("X-Langsam: 1\r\n");
            for (HttpConnection& connection : slowBodies) connection.Send(" ");
            std::this_thread::sleep_for(milliseconds(500));
        }
    });
    // This client waits at most two seconds, so it fails if the hanging connections block the
    // server.
    HttpConnection other(server.Port(), seconds(2));
    const std::optional<HttpReply> page = other.Request("GET", "/");
    EXPECT_TRUE(page && page->status == 200);
    for (HttpConnection& connection : slowHeads) EXPECT_TRUE(connection.ClosedWithin(seconds(10)));
    for (HttpConnection& connection : slowBodies) EXPECT_TRUE(connection.ClosedWithin(seconds(10)));
    // Dripping stops only after the close checks, so the closes above cannot come from the clients
    // going quiet.
    dripping = false;
    drip.join();
}

TEST(ServerProgramTest, SigtermWithSlowConnectionsOpenSavesEveryDialogAtOnce) {
    ServerProgram server;
    ApiClient anna(server.Port());
    ApiClient berta(server.Port());
    ASSERT_EQ(anna.Start("Anna").status, 201);
    ASSERT_EQ(berta.Start("Berta").status, 201);
    anna.Say("Ich mag Kekse.");
    berta.Say(Cp1252ToUtf8("Ich mag Käse."_w));
    std::vector<HttpConnection> slow;
    for (int i = 0; i < 10; ++i) {
        slow.emplace_back(server.Port());
        // Even numbers leave a GET head unfinished; odd numbers promise a 50-byte body and send
        // one byte.
        slow.back().Send(i % 2 == 0 ? "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    : "POST /api/dialogs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 50\r\n\r\n{");
    }
    // A completed request leaves this connection open and idle during the shutdown.
    HttpConnection idle(server.Port());
    ASSERT_EQ(idle.Request("GET", "/chat.css")->status, 200);
    // Well before the slow clients' deadlines: the server waits on none of them.
    EXPECT_EQ(server.Terminate(seconds(4)), 0);
    // The four-second wait above plus one second here stays under the deadlines that close slow
    // clients in the test before.
    for (HttpConnection& connection : slow) EXPECT_TRUE(connection.ClosedWithin(seconds(1)));
    // Turns said before SIGTERM must be in each transcript.
    EXPECT_TRUE(Holds(TranscriptOf(server.Process(), "Anna"), "Anna: Ich mag Kekse."));
    EXPECT_TRUE(Holds(TranscriptOf(server.Process(), "Berta"), "Berta: Ich mag Käse."_w));
}

TEST(ServerProgramTest, OnlyKnownHostNamesAreAnswered) {
    const struct {
        std::vector<std::string> options;
        const char* host;
        int status;
    } cases[] = {
        {{}, "127.0.0.1", 200},
        {{}, "localhost:8080", 200},
        {{}, "[::1]:8080", 200},
        {{}, "angreifer.example", 421},
        {{}, "angreifer.example:8080", 421},
        {{"--public-host", "fragolin.example.org"}, "FRAGOLIN.example.org:443", 200},
        {{"--public-host", "fragolin.example.org"}, "127.0.0.1", 421},
    };
    for (const auto& request : cases) {
        SCOPED_TRACE(request.host);
        // Each case starts its own program because the options differ from case to case.
        ServerProgram server(request.options);
        HttpConnection connection(server.Port());
        const std::optional<HttpReply> reply = connection.Request("GET", "/", {{"Host", request.host}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, request.status);
        if (request.status == 421) {
            EXPECT_EQ(ErrorOf(*reply), "Unter diesem Namen antwortet der Server nicht.");
        }
    }
}

// X-Forwarded-For names the client only when a trusted proxy sends it.
TEST(ServerProgramTest, AForgedForwardedAddressDoesNotMakeANewClient) {
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted proxy" : "no proxy");
        // One open dialog per client. The second start decides whether the forwarded address made
        // a new client.
        std::vector<std::string> options = {"--client-dialogs", "1"};
        if (trusted) options.insert(options.end(), {"--trusted-proxy", "127.0.0.1"});
        ServerProgram server(options);
        HttpConnection connection(server.Port());
        EXPECT_EQ(server.StartDialog(connection, "Anna", {{"X-Forwarded-For", "203.0.113.1"}})->status, 201);
        // Without a trusted proxy, both requests count for the one socket address, so the second
        // start gets 429.
        EXPECT_EQ(server.StartDialog(connection, "Berta", {{"X-Forwarded-For", "203.0.113.2"}})->status,
                  trusted ? 201 : 429);
    }
}

TEST(ServerProgramTest, ConnectionsPastTheCapAreToldToComeBack) {
    // Two kept-open connections fill the cap, so a third is answered with 503 and Retry-After and
    // then closed.
    ServerProgram server({"--max-connections", "2"});
    HttpConnection first(server.Port());
    HttpConnection second(server.Port());
    // Completing a request on each connection makes sure both are accepted and held before the
    // third connects.
    ASSERT_EQ(first.Request("GET", "/chat.css")->status, 200);
    ASSERT_EQ(second.Request("GET", "/chat.css")->status, 200);
    HttpConnection third(server.Port());
    const std::optional<HttpReply> refused = third.Request("GET", "/");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->Header("retry-after"), std::to_string(kRetryAfterSeconds));
    EXPECT_EQ(ErrorOf(*refused), "Der Server ist gerade ausgelastet. Bitte versuche es gleich noch einmal.");
    EXPECT_TRUE(third.ClosedWithin(seconds(3)));
    EXPECT_EQ(first.Request("GET", "/chat.css")->status, 200);
}

// With a small table of file handles, new dialogs are refused before the open ones
// lose the handles their turns need.
TEST(ServerProgramTest, AFullHandleTableRefusesNewDialogsAndKeepsTheOpenOnesWorking) {
    ProgramSetup setup;
    // Lowers the limit on open files to 96 for the started program, so a few dozen dialogs fill
    // its table.
    setup.beforeExec = [] {
        const rlimit small{96, 96};
        setrlimit(RLIMIT_NOFILE, &small);
    };
    ServerProgram server({"--client-dialogs", "100"}, setup);
    // With so few handles the program might not get as far as listening; the port would then still
    // be 0.
    ASSERT_NE(server.Port(), 0);
    ApiClient anna(server.Port());
    ASSERT_EQ(anna.Start("Anna").status, 201);
    HttpConnection connection(server.Port());
    std::optional<HttpReply> refused;
    // Up to forty starts on one connection, stopping at the first reply that is not 201.
    for (int i = 0; i < 40 && !refused; ++i) {
        std::optional<HttpReply> reply = server.StartDialog(connection, "Gast" + std::to_string(i));
        ASSERT_TRUE(reply);
        if (reply->status != 201) refused = reply;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(ErrorOf(*refused),
              Cp1252ToUtf8("Der Server führt gerade so viele Dialoge, wie er kann. Bitte versuche es gleich noch einmal."_w));
    // Anna's dialog, opened before the table filled, still gets every turn. Ending it frees
    // handles, so Carl can start afterwards.
    for (int turn = 0; turn < 5; ++turn) EXPECT_EQ(anna.Say("Was ist 3 plus 4?").status, 200);
    EXPECT_EQ(anna.End().status, 200);
    EXPECT_EQ(server.StartDialog(connection, "Carl")->status, 201);
    EXPECT_EQ(server.Terminate(seconds(10)), 0);
}

// A turn whose transcript cannot be saved says so with the file's name, and so does
// the end of the server.
TEST(ServerProgramTest, AFailingSaveIsAnsweredWithTheReasonNamingTheFile) {
    ProgramSetup setup;
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    setup.beforeExec = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
    };
    ServerProgram server({}, setup);
    ApiClient anna(server.Port());
    ASSERT_EQ(anna.Start("Anna").status, 201);
    ApiClient::Reply failed;
    // Each turn adds at least 900 bytes, so by the fifth turn the transcript passes the 4096-byte
    // limit (5 × 900 = 4500). The loop stops at the first 500.
    for (int turn = 0; turn < 10 && failed.status != 500; ++turn) failed = anna.Say(std::string(900, 'a'));
    ASSERT_EQ(failed.status, 500);
    EXPECT_NE(failed.body.value("error", "").find("Anna.txt"), std::string::npos) << failed.body.dump();
    // The final save fails too, so the program ends with status 1 and names the file on stderr.
    EXPECT_EQ(server.Terminate(seconds(10)), 1);
    EXPECT_NE(server.Process().Err().find("Anna.txt"), std::string::npos) << server.Process().Err();
}

TEST(ServerProgramTest, AnIdleTimeBeyondAWeekIsRefused) {
    // 10081 is one past a week of minutes (7 × 24 × 60 = 10080); 2147483647 is the largest 32-bit
    // int. Both must be refused with exit status 2 before the server starts.
    for (const char* minutes : {"10081", "2147483647"}) {
        Program program({"--serve", "127.0.0.1:0", "--idle-minutes", minutes});
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_NE(program.Err().find("--idle-minutes erwartet eine ganze Zahl von 1 bis 10080 (eine Woche)."),
                  std::string::npos)
            << program.Err();
    }
}

}  // namespace
}  // namespace fragolin::test
