#pragma once
// Hand-built turns for tests of single cascade steps.
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "text/text.hpp"
#include "core/turn_state.hpp"

namespace fragolin::test {

// A turn built by hand for running a single rule: the slots as given, FirstWord and
// SecondWord copied from slots 1 and 2 as they stand.
inline TurnState HandBuiltTurn(std::initializer_list<std::string_view> words) {
    TurnState t;
    for (std::string_view word : words) t.Words.Set(++t.WordCount, word);
    t.FirstWord = t.Words[1];
    t.SecondWord = t.Words[2];
    return t;
}

// A turn whose slots are the blank-separated words, with FirstWord (first letter
// a to z in upper case) and SecondWord copied as the word split leaves them.
inline TurnState TurnWithSlots(std::string_view words) {
    TurnState t;
    std::istringstream in{std::string(words)};
    for (std::string word; in >> word;) t.Words.Set(++t.WordCount, word);
    t.FirstWord = t.Words[1];
    if (!t.FirstWord.empty()) t.FirstWord[0] = UpperAZ(t.FirstWord[0]);
    t.SecondWord = t.Words[2];
    return t;
}

// The slots 1 to WordCount joined by blanks.
inline std::string SlotText(const TurnState& t) {
    std::string text;
    for (int j = 1; j <= t.WordCount; ++j) text += (j > 1 ? " " : "") + t.Words[j];
    return text;
}

}  // namespace fragolin::test
