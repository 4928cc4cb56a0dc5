// Many partners at once: 200 dialogs open side by side on 127.0.0.1, 50 turns each.
// Afterwards every line is in its partner's transcript and every learned pair in the
// answer file, and no request failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/phrases.hpp"
#include "support/server_fixture.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

constexpr int kDialogs = 200;
constexpr int kTurns = 50;
constexpr int kClientThreads = 16;
constexpr int kQuestions = 60;

std::string PartnerName(int dialog) { return "Gast" + std::to_string(dialog); }

// A statement that answers the bot's pending question, unique in the whole run.
std::string LineOf(int dialog, int turn) {
    return "Gast" + std::to_string(dialog) + " sagt zum " + std::to_string(turn) + ". Mal: Grüße aus Köln."_w;
}

// A reply that takes the partner's statement as the answer to the bot's question
// starts with an acknowledgement and two blanks.
bool TookAnswer(std::string reply) {
    for (const std::string_view prefix : {"Fragolin: ", "Wie gesagt: "}) {
        if (reply.starts_with(prefix)) reply.erase(0, prefix.size());
    }
    return std::ranges::any_of(kAcknowledgements, [&](std::string_view acknowledgement) {
        return reply.starts_with(std::string(acknowledgement) + "  ");
    });
}

struct Outcome {
    std::vector<std::string> learned;  // partner lines taken as answers (Windows-1252)
    int failures = 0;
};

// In memory (tmpfs) where there is one: the files keep every guarantee there, and the
// disk's flush time, which the benchmark measures, does not set the test's length.
std::filesystem::path FastTemporaryDirectory() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path();
}

TEST(ServerLoadTest, TwoHundredDialogsAtOnceLoseNothing) {
    TestServer server(DialogLimits{.dialogsPerClient = kDialogs}, kUnlimitedRequests, FastTemporaryDirectory());
    std::vector<std::string> questions;
    for (int i = 1; i <= kQuestions; ++i) questions.push_back("Was denkst du über Thema "_w + std::to_string(i) + "?");
    WriteLinesReplacing(server.Dir(), "plaudo.frg", questions);

    std::vector<Outcome> outcomes(kClientThreads);
    std::vector<std::thread> clients;
    std::atomic<int> opened = 0;
    for (int c = 0; c < kClientThreads; ++c) {
        clients.emplace_back([&, c] {
            Outcome& outcome = outcomes[c];
            std::vector<ApiClient> browsers;
            for (int d = c; d < kDialogs; d += kClientThreads) {
                browsers.emplace_back(server.Port());
                if (browsers.back().Start(Cp1252ToUtf8(PartnerName(d))).status != 201) ++outcome.failures;
                ++opened;
            }
            while (opened < kDialogs) std::this_thread::yield();  // all open before the first turn
            for (int turn = 1; turn <= kTurns; ++turn) {
                for (std::size_t b = 0; b < browsers.size(); ++b) {
                    const std::string line = LineOf(c + static_cast<int>(b) * kClientThreads, turn);
                    const ApiClient::Reply reply = browsers[b].Say(Cp1252ToUtf8(line));
                    if (reply.status != 200) {
                        ++outcome.failures;
                        continue;
                    }
                    const std::string answer = Utf8ToCp1252(reply.body["lines"].back().get<std::string>());
                    if (TookAnswer(answer)) outcome.learned.push_back(line);
                }
            }
            for (ApiClient& browser : browsers) {
                if (browser.End().status != 200) ++outcome.failures;
            }
        });
    }
    for (std::thread& client : clients) client.join();

    std::vector<std::string> learned;
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.failures, 0);
        learned.insert(learned.end(), outcome.learned.begin(), outcome.learned.end());
    }
    ASSERT_FALSE(learned.empty());

    for (int d = 0; d < kDialogs; ++d) {
        const std::vector<std::string> transcript =
            ReadLines(server.Dir(), PartnerName(d) + ".txt").value_or(std::vector<std::string>{});
        auto next = transcript.begin();
        for (int turn = 1; turn <= kTurns; ++turn) {
            next = std::find(next, transcript.end(), PartnerName(d) + ": " + LineOf(d, turn));
            ASSERT_NE(next, transcript.end()) << PartnerName(d) << " turn " << turn;
        }
    }

    // Pairs of lines: a question of the list, then the partner's answer.
    const std::vector<std::string> pairs = ReadLines(server.Dir(), "plaudo.ant").value_or(std::vector<std::string>{});
    std::map<std::string, std::string> questionOf;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) questionOf[pairs[i + 1]] = pairs[i];
    for (const std::string& line : learned) {
        const auto found = questionOf.find(line);
        ASSERT_NE(found, questionOf.end()) << line;
        EXPECT_TRUE(std::ranges::find(questions, found->second) != questions.end()) << Cp1252ToUtf8(found->second);
    }
}

}  // namespace
}  // namespace fragolin::test
