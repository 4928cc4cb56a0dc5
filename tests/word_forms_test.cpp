// German number words, ordinals, reading numbers and the article test.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "analysis/word_forms.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// One expected rendering: the number, whether the ordinal form is asked for, and the exact text
// NumberToWords must return.
struct NumberCase { int64_t value; bool ordinal; const char* text; };

// Words are expected only for the small numbers listed here, such as zwölf and zwölfte, while 13,
// 50 and 100 come back as digits, with a period for ordinals. Negative ordinals put "minus" before
// the cardinal stem plus "te", so -1 gives "minus einste". The int64 limits check that the most
// negative value still renders; "-9223372036854775808." is the longest text at 21 characters.
constexpr NumberCase kNumbers[] = {
    {0, false, "null"},   {1, false, "eins"},   {5, false, "fünf"_w},
    {12, false, "zwölf"_w}, {13, false, "13"},    {-13, false, "-13"},
    {-5, false, "minus fünf"_w}, {-12, false, "minus zwölf"_w},
    {10, false, "zehn"},  {50, false, "50"},    {100, false, "100"},
    {1, true, "erste"},   {3, true, "dritte"},  {8, true, "achte"},
    {0, true, "nullte"},  {2, true, "zweite"},  {4, true, "vierte"},
    {7, true, "siebente"}, {11, true, "elfte"}, {12, true, "zwölfte"_w},
    {13, true, "13."},    {100, true, "100."},
    {-1, true, "minus einste"}, {-3, true, "minus dreite"}, {-8, true, "minus achtte"},
    {-13, true, "-13."},
    {std::numeric_limits<int64_t>::max(), false, "9223372036854775807"},
    {std::numeric_limits<int64_t>::min(), false, "-9223372036854775808"},
    {std::numeric_limits<int64_t>::min(), true, "-9223372036854775808."},
};

TEST(NumberToWordsTest, WordsOrdinalsAndDigits) {
    for (const auto& c : kNumbers) {
        const std::string text = NumberToWords(c.value, c.ordinal);
        EXPECT_EQ(text, c.text) << c.value << (c.ordinal ? " ordinal" : "");
        // Every text must fit in 24 characters, the word length used by the word slots.
        EXPECT_LE(text.size(), 24u);
    }
}

// The ordinal has no case ending, so callers append one themselves: "dritte" plus "n Mal" gives
// "dritten Mal".
TEST(NumberToWordsTest, CallersBuildCaseEndingsByAppending) {
    EXPECT_EQ(NumberToWords(3, true) + "n Mal", "dritten Mal");
    EXPECT_EQ(NumberToWords(2, true) + " Frage", "zweite Frage");
}

// A word and the value WordToNumber must give, kNoNumber where it rejects the word.
struct WordCase { const char* word; int32_t value; };

// Only lowercase number words up to zwölf are read, so "Sieben" and "dreizehn" are rejected. Digit
// strings may carry one sign and leading zeros but must fit int32: 2147483647 and -2147483648 are
// accepted, one step further is not. Any blank, trailing period or hex prefix rejects the word.
constexpr WordCase kWords[] = {
    {"7", 7}, {"sieben", 7}, {"Sieben", kNoNumber}, {"dreizehn", kNoNumber},
    {"12345678901", kNoNumber}, {"null", 0}, {"zwölf"_w, 12}, {"Zwölf"_w, kNoNumber},
    {"-13", -13}, {"-5", -5}, {"+5", 5}, {"007", 7}, {"-0", 0},
    {"2147483647", 2147483647}, {"2147483648", kNoNumber},
    {"-2147483648", std::numeric_limits<int32_t>::min()}, {"-2147483649", kNoNumber},
    {"000000000000000000000042", 42},
    {"", kNoNumber}, {"-", kNoNumber}, {"+", kNoNumber}, {"--1", kNoNumber},
    {"0x10", kNoNumber}, {" 5", kNoNumber}, {"5 ", kNoNumber}, {"5.", kNoNumber},
    {"drei.", kNoNumber}, {"eins ", kNoNumber},
};

TEST(WordToNumberTest, DigitsAndNumberWords) {
    for (const auto& c : kWords) EXPECT_EQ(WordToNumber(c.word), c.value) << '"' << c.word << '"';
}

TEST(WordToNumberTest, OnlyTheFirst24CharactersCount) {
    // 23 zeros and "1" fill the 24 characters that are read, so the trailing "x" is ignored and
    // the value is 1.
    EXPECT_EQ(WordToNumber(std::string(23, '0') + "1" + "x"), 1);
    // 24 zeros use up the characters that are read, so "999" is never seen and the result is 0.
    EXPECT_EQ(WordToNumber(std::string(24, '0') + "999"), 0);
}

struct ArticleCase { const char* word; bool article; };

// Comparison is exact and case-sensitive, so "Der" and "Eine" fail. Short words holding "ein",
// such as Bein, Wein and nein, count as articles, while the longer "keinen" and "meinen" do not.
constexpr ArticleCase kArticleCases[] = {
    {"der", true}, {"die", true}, {"das", true}, {"alle", true}, {"diese", true},
    {"dieser", true}, {"ein", true}, {"eine", true}, {"einer", true}, {"einen", true},
    {"eins", true}, {"kein", true}, {"keine", true}, {"mein", true}, {"nein", true},
    {"Bein", true}, {"Wein", true}, {"keinen", false}, {"meinen", false},
    {"Eine", false}, {"jener", false}, {"", false}, {"Der", false}, {"xei", false},
    {"ei", false}, {"diesem", false},
};

TEST(IsArticleTest, ArticlesAndShortWordsWithEin) {
    for (const auto& c : kArticleCases) EXPECT_EQ(IsArticle(c.word), c.article) << '"' << c.word << '"';
}

}  // namespace
}  // namespace fragolin::test
