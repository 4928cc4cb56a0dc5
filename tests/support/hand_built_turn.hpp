#pragma once
// A turn built by hand for running a single rule: the slots as given, FirstWord and
// SecondWord copied from slots 1 and 2 as they stand.
#include <initializer_list>
#include <string_view>

#include "engine/turn_state.hpp"

namespace fragolin::test {

inline TurnState HandBuiltTurn(std::initializer_list<std::string_view> words) {
    TurnState t;
    for (std::string_view word : words) t.Words.Set(++t.WordCount, word);
    t.FirstWord = t.Words[1];
    t.SecondWord = t.Words[2];
    return t;
}

}  // namespace fragolin::test
