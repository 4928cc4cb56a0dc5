// Long dialogs in the terminal: a few thousand German questions, and a few thousand statements,
// each file fed to the built program as one dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "text/text.hpp"
#include "support/program.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartner = "Hans";
constexpr const char* kPartnerPrefix = "Hans: ";
constexpr const char* kBotPrefix = "Fragolin: ";
constexpr const char* kSilentReply = "Fragolin: ...";  // how the transcript shows an empty reply
constexpr const char* kClosing = "Dialog wird als Datei Hans.txt gespeichert.";

// The lines of a corpus file in tests/data, as Windows-1252 text.
std::vector<std::string> Corpus(const char* name) {
    const fs::path file = fs::path(FRAGOLIN_TEST_DATA) / name;
    std::vector<std::string> lines = SplitLines(Utf8ToCp1252(Slurp(file)));
    if (lines.empty()) ADD_FAILURE() << "no corpus in " << file;
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// One turn as the output shows it: the partner's line and the line that follows it.
struct Turn {
    std::string input;
    std::string reply;
};

std::vector<Turn> TurnsOf(const std::vector<std::string>& output) {
    std::vector<Turn> turns;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (!output[i].starts_with(kPartnerPrefix)) continue;
        const std::string next = i + 1 < output.size() ? output[i + 1] : std::string();
        turns.push_back({output[i].substr(std::string(kPartnerPrefix).size()), next});
    }
    return turns;
}

// Feeds the partner's name and the corpus as one dialog, checks that the program ended
// normally and cleanly, and returns the turns it held.
std::vector<Turn> RunCorpus(Program& program, const std::vector<std::string>& corpus) {
    EXPECT_TRUE(program.Feed(Cp1252ToUtf8(std::string(kPartner) + "\n" + Joined(corpus))))
        << "the dialog ended before it had read every line";
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Err(), "");
    const std::vector<std::string> output = program.OutLines();
    EXPECT_NE(std::find(output.begin(), output.end(), kClosing), output.end());
    EXPECT_TRUE(fs::exists(program.Work() / "Hans.txt"));
    return TurnsOf(output);
}

// A statement gets no reply text only when its topic word has one or two letters; this
// looks for any such word.
bool HasShortWord(const std::string& line) {
    std::size_t letters = 0;
    for (const char c : line + " ") {
        if (c == ' ' || c == ',' || c == '.' || c == '!' || c == ':' || c == ';') {
            if (letters > 0 && letters <= 2) return true;
            letters = 0;
        } else {
            ++letters;
        }
    }
    return false;
}

// Every line read got a reply: the line after the partner's is the bot's.
void ExpectEveryLineAnswered(const std::vector<Turn>& turns, const std::vector<std::string>& corpus,
                             bool emptyReplyAllowed) {
    ASSERT_LE(turns.size(), corpus.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        ASSERT_EQ(turns[i].input, corpus[i]) << "turn " << i + 1;
        ASSERT_TRUE(turns[i].reply.starts_with(kBotPrefix)) << turns[i].input << "\n -> " << turns[i].reply;
        if (turns[i].reply == kSilentReply) {
            EXPECT_TRUE(emptyReplyAllowed && HasShortWord(turns[i].input)) << turns[i].input;
        }
        EXPECT_GT(turns[i].reply.size(), std::string(kBotPrefix).size()) << turns[i].input;
    }
}

// Writes a file in the program's code page and line ends, as the program writes its own.
void WriteProgramFile(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

TEST(LongRunTest, EveryQuestionGetsAReply) {
    const std::vector<std::string> questions = Corpus("questions.txt");
    Program program({"--console", "--seed", "5"});
    // An earlier partner, so the questions about whom the bot knows have a name to give.
    WriteProgramFile(program.Work() / "Anna.txt", {"Anna: Hallo.", "Fragolin: Hallo Anna."});
    const std::vector<Turn> turns = RunCorpus(program, questions);
    EXPECT_EQ(turns.size(), questions.size());  // no question ends the dialog
    ExpectEveryLineAnswered(turns, questions, false);
}

TEST(LongRunTest, EveryStatementGetsAReplyUntilTheFarewell) {
    const std::vector<std::string> statements = Corpus("statements.txt");
    const std::vector<std::string> questions = Corpus("questions.txt");
    Program program({"--console", "--seed", "5"});
    // A list of questions for the bot to ask, so that statements also answer them, are learned
    // and lead to quizzes on what was learned.
    std::vector<std::string> toAsk;
    for (std::size_t i = 0; i < questions.size(); i += 10) toAsk.push_back(questions[i]);
    WriteProgramFile(program.Work() / "plaudo.frg", toAsk);
    const std::vector<Turn> turns = RunCorpus(program, statements);
    // The corpus says goodbye in its last line only and never repeats itself, so the dialog
    // reads it all; a statement whose topic word is too short gets an empty reply.
    EXPECT_EQ(turns.size(), statements.size());
    ExpectEveryLineAnswered(turns, statements, true);
    EXPECT_GT(Slurp(program.Work() / "plaudo.ant").size(), 1000u);  // answers were learned
}

}  // namespace
}  // namespace fragolin::test
