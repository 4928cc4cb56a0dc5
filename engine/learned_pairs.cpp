// The learned pairs in memory: lines as views, an index of the question keys for
// FindAnswer and an index of three-byte pieces for FindQuestionAbout.
#include "engine/learned_pairs.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "text/file_lines.hpp"
#include "text/text.hpp"

namespace fragolin {
namespace {

// Stored questions and keys are compared on their first 30 characters.
constexpr std::size_t kKeyLength = 30;
constexpr std::size_t kTrigramLength = 3;
constexpr std::size_t kNoPair = std::numeric_limits<std::size_t>::max();

std::string_view KeyPart(std::string_view text) { return text.substr(0, kKeyLength); }

uint32_t TrigramAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[pos + i])); };
    return byte(0) << 16 | byte(1) << 8 | byte(2);
}

}  // namespace

std::size_t LearnedPairs::KeyHash::operator()(std::string_view key) const {
    char upper[kKeyLength];
    const std::string_view part = KeyPart(key);
    std::transform(part.begin(), part.end(), upper, [](char c) { return UpperAZ(c); });
    return std::hash<std::string_view>{}(std::string_view(upper, part.size()));
}

bool LearnedPairs::KeyEqual::operator()(std::string_view a, std::string_view b) const {
    return std::ranges::equal(KeyPart(a), KeyPart(b), {}, [](char c) { return UpperAZ(c); },
                              [](char c) { return UpperAZ(c); });
}

void LearnedPairs::Clear() { *this = LearnedPairs(); }

void LearnedPairs::Append(std::string text) {
    if (lastLineOpen_) {
        // The open last line is split again together with what follows it.
        const std::string& held = texts_.back();
        const char* start = lines_.back().data();
        text.insert(0, start, static_cast<std::size_t>(held.data() + held.size() - start));
        lines_.pop_back();
    }
    if (text.empty()) return;
    texts_.push_back(std::move(text));
    const std::string& added = texts_.back();
    for (const LineRange& line : FindLines(added)) lines_.push_back(std::string_view(added).substr(line.start, line.length));
    lastLineOpen_ = added.back() != '\n';
    IndexClosedPairs();
}

bool LearnedPairs::EndsInsideLine() const {
    if (texts_.empty()) return false;
    const char last = texts_.back().back();
    return last != '\r' && last != '\n';
}

std::string_view LearnedPairs::AnswerOf(std::size_t pair) const {
    return 2 * pair + 1 < lines_.size() ? lines_[2 * pair + 1] : std::string_view();
}

void LearnedPairs::IndexClosedPairs() {
    const std::size_t closedLines = lines_.size() - (lastLineOpen_ ? 1 : 0);
    const std::size_t closedPairs = (closedLines + 1) / 2;
    // At most one distinct question per new pair: room for them at once, not by rehashing.
    questionIds_.reserve(questionIds_.size() + closedPairs - indexedPairs_);
    firstPairByKey_.reserve(firstPairByKey_.size() + closedPairs - indexedPairs_);
    for (; indexedPairs_ < closedPairs; ++indexedPairs_) IndexQuestion(indexedPairs_);
}

void LearnedPairs::IndexQuestion(std::size_t pair) {
    const std::string_view question = QuestionOf(pair);
    const auto id = static_cast<QuestionId>(firstPairOfQuestion_.size());
    if (!questionIds_.emplace(question, id).second) return;  // its first pair is indexed
    firstPairOfQuestion_.push_back(static_cast<PairIndex>(pair));
    firstPairByKey_.emplace(KeyPart(question), static_cast<PairIndex>(pair));
    for (std::size_t pos = 0; pos + kTrigramLength <= question.size(); ++pos) {
        std::vector<QuestionId>& holders = questionsByTrigram_[TrigramAt(question, pos)];
        if (holders.empty() || holders.back() != id) holders.push_back(id);
    }
}

FoundAnswer LearnedPairs::FindAnswer(std::string_view key) const {
    if (const auto it = firstPairByKey_.find(KeyPart(key)); it != firstPairByKey_.end()) {
        return {true, std::string(AnswerOf(it->second))};
    }
    const std::size_t last = PairCount() - 1;
    if (indexedPairs_ < PairCount() && KeyEqual()(QuestionOf(last), key)) {
        return {true, std::string(AnswerOf(last))};
    }
    return {};
}

FoundQuestion LearnedPairs::FindQuestionAbout(std::string_view word) const {
    FoundQuestion result;
    const std::size_t pair = FirstPairMentioning(word);
    if (pair != kNoPair) {
        result.found = true;
        result.question = QuestionOf(pair);
        result.answer = AnswerOf(pair);
        if (pair > 0) result.lastQuestion = QuestionOf(pair - 1);
        return result;
    }
    if (PairCount() > 0) {
        result.lastQuestion = QuestionOf(PairCount() - 1);
        result.answer = AnswerOf(PairCount() - 1);
    }
    return result;
}

std::size_t LearnedPairs::FirstPairMentioning(std::string_view word) const {
    if (word.empty()) return kNoPair;
    const std::size_t pair = FirstIndexedPairMentioning(word);
    if (pair != kNoPair) return pair;
    const std::size_t last = PairCount() - 1;
    if (indexedPairs_ < PairCount() && Contains(QuestionOf(last), word)) return last;
    return kNoPair;
}

// The candidates are the questions holding the word's rarest three bytes, in the
// order of their first pair; the first that holds the whole word is the answer.
// Words shorter than three bytes go through the distinct questions one by one.
std::size_t LearnedPairs::FirstIndexedPairMentioning(std::string_view word) const {
    if (word.size() < kTrigramLength) {
        for (const PairIndex pair : firstPairOfQuestion_) {
            if (Contains(QuestionOf(pair), word)) return pair;
        }
        return kNoPair;
    }
    const std::vector<QuestionId>* rarest = nullptr;
    for (std::size_t pos = 0; pos + kTrigramLength <= word.size(); ++pos) {
        const auto it = questionsByTrigram_.find(TrigramAt(word, pos));
        if (it == questionsByTrigram_.end()) return kNoPair;
        if (rarest == nullptr || it->second.size() < rarest->size()) rarest = &it->second;
    }
    for (const QuestionId id : *rarest) {
        const PairIndex pair = firstPairOfQuestion_[id];
        if (Contains(QuestionOf(pair), word)) return pair;
    }
    return kNoPair;
}

}  // namespace fragolin
