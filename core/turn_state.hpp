#pragma once
// The working record of one call of ComposeReply: created empty at every call.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fragolin {

inline constexpr std::size_t kWordLength = 24;
inline constexpr int kSlotCount = 50;
inline constexpr int kMaxSplitWords = 49;

// Every copy into a word slot or word field goes through this cut.
inline std::string CutWord(std::string_view text) {
    return std::string(text.substr(0, kWordLength));
}

// Word slots numbered 1..50. Reading outside gives an empty word; writing
// outside changes nothing (and trips an assertion in debug builds).
class WordSlots {
public:
    const std::string& operator[](int slot) const {
        static const std::string kEmpty;
        return InRange(slot) ? slots_[slot - 1] : kEmpty;
    }
    void Set(int slot, std::string_view text) {
        assert(InRange(slot));
        if (InRange(slot)) slots_[slot - 1] = CutWord(text);
    }
    static bool InRange(int slot) { return slot >= 1 && slot <= kSlotCount; }

private:
    std::array<std::string, kSlotCount> slots_{};
};

struct TurnState {
    WordSlots Words;
    int WordCount = 0;
    std::string FirstWord;
    std::string SecondWord;
    std::string FirstWordEnding;
    char LastChar = 0;
    int InputLength = 0;

    // Sentence markers: slot numbers, 0 meaning none.
    int NounPos = 0;
    int NothingPos = 0;
    int NeverPos = 0;
    int CommaPos = 0;
    bool Negated = false;
    std::string EmphasisWord;
    bool SaysToday = false;
    bool SaysTomorrow = false;
    bool FormalAddress = false;
    bool NameMentioned = false;
    bool SaysIch = false;
    bool SentenceUnshifted = false;

    // Links between rule groups.
    int OrPos = 0;
    bool QuestionWordFilled = false;
    int NounPhrasePos = 0;

    // Arithmetic.
    int OperandPos = 0;
    int LastOperandPos = 0;
    int64_t RunningValue = 0;
    double RootArgument = 0.0;
    bool Approximate = false;
};

}  // namespace fragolin
