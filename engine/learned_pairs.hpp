#pragma once
// The pairs of the question-answer file held in memory, indexed for both lookups.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

namespace fragolin {

struct FoundAnswer {
    bool found = false;
    std::string answer;
};

struct FoundQuestion {
    bool found = false;
    std::string question;
    std::string answer;
    std::string lastQuestion;
};

// The lines of the file as views into the text they came in, read pair by pair from
// the top: question, answer; an odd last line is a question with an empty answer. Both
// lookups give what a walk over the pairs from the top would give, without the walk.
class LearnedPairs {
public:
    // Forgets everything held.
    void Clear();
    // Takes in text that follows what is held: the continuation of the file.
    void Append(std::string text);

    // The answer of the first pair whose question equals the key on the first 30
    // characters, with the case of a to z ignored.
    FoundAnswer FindAnswer(std::string_view key) const;
    // The first pair whose question contains the word (case-sensitive); failing that,
    // the last pair's question as lastQuestion with its answer. When found,
    // lastQuestion is the question of the pair before.
    FoundQuestion FindQuestionAbout(std::string_view word) const;

    std::size_t LineCount() const { return lines_.size(); }
    // True when the text held ends inside a line, without a line end.
    bool EndsInsideLine() const;

private:
    // The comparison of FindAnswer: first 30 characters, a to z upper-cased.
    struct KeyHash {
        std::size_t operator()(std::string_view key) const;
    };
    struct KeyEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using PairIndex = uint32_t;
    using QuestionId = uint32_t;

    std::size_t PairCount() const { return (lines_.size() + 1) / 2; }
    std::string_view QuestionOf(std::size_t pair) const { return lines_[2 * pair]; }
    std::string_view AnswerOf(std::size_t pair) const;
    std::size_t FirstPairMentioning(std::string_view word) const;
    std::size_t FirstIndexedPairMentioning(std::string_view word) const;
    void IndexClosedPairs();
    void IndexQuestion(std::size_t pair);

    // The texts taken in, in order; a deque never moves them, so views stay valid.
    std::deque<std::string> texts_;
    std::vector<std::string_view> lines_;
    // The last line has no line feed yet: more text may lengthen it (or end it with
    // CR LF), so it is left out of the indexes until it is closed.
    bool lastLineOpen_ = false;
    std::size_t indexedPairs_ = 0;

    absl::flat_hash_map<std::string_view, PairIndex, KeyHash, KeyEqual> firstPairByKey_;
    // Each distinct question once, numbered in the order of its first pair.
    absl::flat_hash_map<std::string_view, QuestionId> questionIds_;
    std::vector<PairIndex> firstPairOfQuestion_;
    // For each three bytes, the distinct questions holding them, in ascending order.
    absl::flat_hash_map<uint32_t, std::vector<QuestionId>> questionsByTrigram_;
};

}  // namespace fragolin
