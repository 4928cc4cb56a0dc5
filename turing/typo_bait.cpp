// Echoing word slots, sometimes with the longest word misspelt: the bait of the
// reverse Turing test. A partner who corrects the typo later is a human, one
// who copies it is a machine.
#include "turing/typo_bait.hpp"

#include <algorithm>
#include <string>

namespace fragolin {
namespace {

// A typo is planted only in an echo of at least this many slots ...
constexpr int kBaitSlots = 4;
// ... into a word of at least this many characters ...
constexpr std::size_t kBaitWordLength = 5;
// ... and only when the drawn real lies above this value.
constexpr double kNoTypoChance = 0.4;

// The first of the longest words with at least five characters; 0 when none.
int ChooseCandidate(const TurnState& t, int first, int last) {
    int candidate = 0;
    std::size_t longest = kBaitWordLength - 1;
    for (int j = first; j <= last; ++j) {
        if (t.Words[j].size() > longest) {
            longest = t.Words[j].size();
            candidate = j;
        }
    }
    return candidate;
}

// Swaps the characters at pos-1 and pos (1-based); when the character at pos
// equals one of the two before it, it is only dropped.
std::string Transpose(std::string word, std::size_t pos) {
    const char c = word[pos - 1];
    const bool repeatsBefore = c == word[pos - 2] || c == word[pos - 3];
    word.erase(pos - 1, 1);
    if (!repeatsBefore) word.insert(pos - 2, 1, c);
    return word;
}

// Replaces the character at pos (1-based) by the next key to its right on the
// key row; empty when the character is no key of the row that has a right neighbour.
std::string HitNeighbourKey(std::string word, std::size_t pos) {
    const std::size_t key = kKeyRow.find(word[pos - 1]);
    if (key == std::string_view::npos || key + 1 >= kKeyRow.size()) return {};
    word[pos - 1] = kKeyRow[key + 1];
    return word;
}

// Disarms the bait, then perhaps misspells the longest word of the range and arms it again.
void PlantTypo(DialogState& s, TurnState& t, RandomSource& random, int first, int last) {
    s.MisspeltWord.clear();
    const int slot = ChooseCandidate(t, first, last);
    if (slot == 0) return;
    if (random.Real() <= kNoTypoChance) return;
    const std::string& word = t.Words[slot];
    s.CorrectWord = word;
    const std::size_t pos = word.size() / 2 + 2;
    std::string misspelt = s.QuestionCount % 2 != 0 ? Transpose(word, pos) : HitNeighbourKey(word, pos);
    if (misspelt.empty()) return;
    t.Words.Set(slot, misspelt);
    s.MisspeltWord = std::move(misspelt);
}

}  // namespace

void EchoWords(DialogState& s, TurnState& t, RandomSource& random, int first, int last) {
    // Slots outside 1..50 hold nothing; keeping the loops inside them bounds the work.
    first = std::max(first, 1);
    last = std::min(last, kSlotCount);
    if (first > last) return;
    if (last - first >= kBaitSlots - 1) PlantTypo(s, t, random, first, last);
    for (int j = first; j <= last; ++j) {
        if (t.Words[j] != ",") AppendAnswer(s, " ");
        AppendAnswer(s, t.Words[j]);
    }
}

}  // namespace fragolin
