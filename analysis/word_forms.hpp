/*
 * Lists the German number words, indexed by their value from 0 to 12, and the fixed articles that
 * IsArticle checks before its "ein" rule; WordToNumber returns kNoNumber when a word is neither
 * digits nor one of these words.
 */
#pragma once
// German number words and the article test.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include "text/windows1252.hpp"

namespace fragolin {

inline constexpr std::array<std::string_view, 13> kNumberWords = {
    "null", "eins", "zwei", "drei", "vier", "fünf"_w, "sechs",
    "sieben", "acht", "neun", "zehn", "elf", "zwölf"_w};

inline constexpr std::array<std::string_view, 6> kArticles = {
    "der", "die", "das", "alle", "diese", "dieser"};

inline constexpr int32_t kNoNumber = -13;

std::string NumberToWords(int64_t value, bool ordinal);
int32_t WordToNumber(std::string_view word);
bool IsArticle(std::string_view word);

}  // namespace fragolin
