// German number words and ordinals, reading numbers from words, and the article test.
#include "analysis/word_forms.hpp"

#include <limits>

namespace fragolin {
namespace {

// Words are compared on their first 24 characters only.
constexpr std::size_t kWordLength = 24;
// The highest value with a word in kNumberWords; it and its negative bound the range NumberToWords
// spells out.
constexpr int64_t kLargestSmall = 12;

std::string_view FirstWordCharacters(std::string_view word) { return word.substr(0, kWordLength); }

// Optional sign and decimal digits whose value fits a 32-bit integer.
bool ParseInt32(std::string_view text, int32_t& value) {
    // Accepts "+7" and "-0"; a lone sign, an empty text or any other character fails. The limit is
    // 2147483648 for a negative number, so "-2147483648" fits while "2147483648" fails. Checking
    // after each digit stops the int64 from growing past the limit.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                   : int64_t{std::numeric_limits<int32_t>::max()};
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Only 1, 3 and 8 have their own ordinals; every other word just gets "te", so 2 gives "zweite"
// and 7 gives "siebente".
std::string OrdinalOfSmall(int64_t value, std::string text) {
    switch (value) {
        case 1: return "erste";
        case 3: return "dritte";
        case 8: return "achte";
        default: return text + "te";
    }
}

}  // namespace

// 13 with ordinal set gives "13."; -5 reads the word at index 5 and gives "minus fünf".
std::string NumberToWords(int64_t value, bool ordinal) {
    const bool small = value >= -kLargestSmall && value <= kLargestSmall;
    if (!small) return std::to_string(value) + (ordinal ? "." : "");
    std::string text(kNumberWords[static_cast<std::size_t>(value < 0 ? -value : value)]);
    if (value < 0) text = "minus " + text;
    return ordinal ? OrdinalOfSmall(value, std::move(text)) : text;
}

// Digits are tried before words, and words must match in case: "07" gives 7, "sieben" gives 7,
// "Sieben" gives kNoNumber.
int32_t WordToNumber(std::string_view word) {
    word = FirstWordCharacters(word);
    int32_t value = 0;
    if (ParseInt32(word, value)) return value;
    for (std::size_t i = 0; i < kNumberWords.size(); ++i) {
        if (word == kNumberWords[i]) return static_cast<int32_t>(i);
    }
    return kNoNumber;
}

// Besides the fixed list, a word of at most five characters counts when "ein" starts it or follows
// its first letter: "einen", "keine" and "deine" qualify, while "meinen" has six characters and
// does not.
bool IsArticle(std::string_view word) {
    word = FirstWordCharacters(word);
    for (std::string_view article : kArticles) {
        if (word == article) return true;
    }
    if (word.size() > 5) return false;
    return word.substr(0, 3) == "ein" || (word.size() >= 4 && word.substr(1, 3) == "ein");
}

}  // namespace fragolin
