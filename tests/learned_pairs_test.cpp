// The indexed pairs answer exactly as a walk over the pairs from the top does, however
// the text arrives in pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/learned_pairs.hpp"
#include "text/file_lines.hpp"
#include "text/text.hpp"

namespace fragolin::test {
namespace {

// The walk over the pairs of the whole text, the way the file is defined to be read.
class PairWalk {
public:
    // Each line is kept as a view into the given text, so that text must outlive the walk;
    // FindLines decides where lines end, as LearnedPairs is meant to.
    explicit PairWalk(std::string_view text) {
        for (const LineRange& line : FindLines(text)) lines_.push_back(text.substr(line.start, line.length));
    }

    // Questions sit on even indices and answers on the odd line after them. Both sides are
    // compared on their first 30 characters after UpperAZ, and the first matching question wins;
    // with no match the default FoundAnswer has found false.
    FoundAnswer FindAnswer(std::string_view key) const {
        for (std::size_t i = 0; i < lines_.size(); i += 2) {
            if (UpperAZ(lines_[i].substr(0, 30)) == UpperAZ(key.substr(0, 30))) return {true, Answer(i)};
        }
        return {};
    }

    // While passing questions that do not contain the word, lastQuestion and answer follow the
    // latest one, so a miss reports the last question and its answer. For lines Q0 A0 Q1 A1 with
    // the word only in Q1, the result is found, question Q1, answer A1, lastQuestion Q0.
    FoundQuestion FindQuestionAbout(std::string_view word) const {
        FoundQuestion result;
        for (std::size_t i = 0; i < lines_.size(); i += 2) {
            if (Contains(lines_[i], word)) {
                result.found = true;
                result.question = lines_[i];
                result.answer = Answer(i);
                return result;
            }
            result.lastQuestion = lines_[i];
            result.answer = Answer(i);
        }
        return result;
    }

    const std::vector<std::string_view>& Lines() const { return lines_; }

private:
    // A question on the last line of an odd count of lines has no answer line, and it gets an
    // empty answer.
    std::string Answer(std::size_t question) const {
        return question + 1 < lines_.size() ? std::string(lines_[question + 1]) : std::string();
    }
    std::vector<std::string_view> lines_;
};

// Lines built from a few pieces that overlap, with every kind of line end.
std::string RandomText(std::mt19937& random) {
    const std::vector<std::string> pieces = {"Ele", "fant", "Tee", "tee", "x", "Wie ", "wIE ", "?", "Elefant"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\r\n"};
    std::string text;
    for (int line = 0; line < 40; ++line) {
        const int count = static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        text += ends[random() % ends.size()];
    }
    return text;
}

// Every line of the text is also used as a key, so each question and each answer line is looked
// up. The words include parts of pieces, a mixed-case form and the empty word. ASSERT stops at the
// first mismatch and prints the key.
void ExpectSameAnswers(const LearnedPairs& pairs, std::string_view text) {
    const PairWalk walk(text);
    std::vector<std::string> keys = {"", "zzz", "WIE ELEFANT", "Wie Tee?"};
    for (std::string_view line : walk.Lines()) keys.emplace_back(line);
    for (const std::string& key : keys) {
        const FoundAnswer expected = walk.FindAnswer(key);
        const FoundAnswer found = pairs.FindAnswer(key);
        ASSERT_EQ(found.found, expected.found) << testing::PrintToString(key);
        ASSERT_EQ(found.answer, expected.answer) << testing::PrintToString(key);
    }
    for (std::string_view word : {"Elefant", "fant", "Tee", "ee", "e", "x", "Wie Tee", "teeE", "zzz", ""}) {
        const FoundQuestion expected = walk.FindQuestionAbout(word);
        const FoundQuestion found = pairs.FindQuestionAbout(word);
        ASSERT_EQ(found.found, expected.found) << word;
        ASSERT_EQ(found.question, expected.question) << word;
        ASSERT_EQ(found.answer, expected.answer) << word;
        ASSERT_EQ(found.lastQuestion, expected.lastQuestion) << word;
    }
}

// The fixed seed makes every round repeatable. Pieces of 1 to 24 bytes can cut between "\r" and
// "\n". After each Append the answers are checked against a walk over the prefix taken so far, and
// std::min keeps taken at the text size when the last piece is short.
TEST(LearnedPairsTest, TextInAnyPiecesAnswersLikeTheWalkOverTheWholeText) {
    std::mt19937 random(12);
    for (int round = 0; round < 30; ++round) {
        const std::string text = RandomText(random);
        LearnedPairs pairs;
        std::size_t taken = 0;
        while (taken < text.size()) {
            const std::size_t piece = 1 + random() % 24;
            pairs.Append(text.substr(taken, piece));
            taken = std::min(text.size(), taken + piece);
            ExpectSameAnswers(pairs, std::string_view(text).substr(0, taken));
        }
    }
}

TEST(LearnedPairsTest, NothingHeldFindsNothing) {
    const LearnedPairs pairs;
    EXPECT_FALSE(pairs.FindAnswer("Wer?").found);
    const FoundQuestion about = pairs.FindQuestionAbout("Wer");
    EXPECT_FALSE(about.found);
    EXPECT_EQ(about.lastQuestion, "");
    EXPECT_EQ(about.answer, "");
}

}  // namespace
}  // namespace fragolin::test
