// Windows-1252 <-> UTF-8 conversion, letter case and the search helpers.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "text/text.hpp"

namespace fragolin::test {
namespace {

// Checks the Windows-1252 and UTF-8 converters against the C library's iconv table and by round
// trips, then the letter-case helpers and the search helpers. kUndefinedBytes holds the five bytes
// the tests treat as having no Windows-1252 character. IsUndefined lets the full-range loop skip
// them, and the question-mark test feeds exactly those bytes. Utf8Check is compared, for every way
// of cutting a text into three pieces, with the one-shot LooksLikeUtf8, so fed and whole checks
// must agree. Bytes builds strings from explicit byte values, and no test shares state with
// another.
constexpr unsigned char kUndefinedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// A linear scan over the five entries.
bool IsUndefined(unsigned char byte) {
    for (unsigned char u : kUndefinedBytes) {
        if (u == byte) return true;
    }
    return false;
}

// The C library's own Windows-1252 converter, as an independent reference.
std::optional<std::string> SystemCp1252ToUtf8(unsigned char byte) {
    // iconv_open returns (iconv_t)-1 when the system has no CP1252 converter; the reference is
    // then nullopt, and the caller skips the comparison but still checks the round trip.
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    // Eight bytes of room is more than any single Windows-1252 character needs in UTF-8, which is
    // at most three bytes.
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv moves outPtr past the written bytes, so the range from out to outPtr is exactly the
    // converted text; a return of -1, for a byte the system table rejects, gives nullopt.
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, outPtr);
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    std::string s;
    for (unsigned char b : bytes) s += static_cast<char>(b);
    return s;
}

TEST(TextConversionTest, EveryDefinedByteMatchesTheSystemTableAndRoundTrips) {
    // Starts at 1 because byte 0 has its own test below.
    for (int b = 1; b < 256; ++b) {
        if (IsUndefined(static_cast<unsigned char>(b))) continue;
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(byte);
        if (const auto reference = SystemCp1252ToUtf8(static_cast<unsigned char>(b))) {
            EXPECT_EQ(utf8, *reference) << "byte " << b;
        }
        // Each defined byte must come back unchanged, so the mapping is one-to-one on the defined
        // bytes.
        EXPECT_EQ(Utf8ToCp1252(utf8), byte) << "byte " << b;
    }
}

TEST(TextConversionTest, KnownCharactersOfTheUpperHalf) {
    EXPECT_EQ(Cp1252ToUtf8("€"_w), Bytes({0xE2, 0x82, 0xAC}));
    EXPECT_EQ(Cp1252ToUtf8("Jürgen"_w), "J" + Bytes({0xC3, 0xBC}) + "rgen");
    EXPECT_EQ(Cp1252ToUtf8("Ÿ"_w), Bytes({0xC5, 0xB8}));
    EXPECT_EQ(Cp1252ToUtf8("ß"_w), Bytes({0xC3, 0x9F}));
}

TEST(TextConversionTest, UndefinedBytesBecomeQuestionMarks) {
    for (unsigned char b : kUndefinedBytes) {
        // The letters around the byte show that only the undefined byte is replaced and its
        // neighbours stay; int{b} prints the byte as a number, not as a character.
        EXPECT_EQ(Cp1252ToUtf8(Bytes({'a', b, 'z'})), "a?z") << int{b};
    }
}

TEST(TextConversionTest, NulPassesThroughBothWays) {
    // The explicit length of 3 keeps the NUL, which a bare literal would end the string at.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Cp1252ToUtf8(withNul), withNul);
    EXPECT_EQ(Utf8ToCp1252(withNul), withNul);
}

TEST(TextConversionTest, CharactersOutsideWindows1252BecomeQuestionMarks) {
    struct Case { std::string utf8; std::string cp1252; };
    // A whole multi-byte sequence becomes a single '?', whether it is two, three or four bytes
    // long, and the byte after it is kept.
    const Case cases[] = {
        {Bytes({0xE2, 0x82, 0xBD}), "?"},             // rouble sign
        {Bytes({0xF0, 0x9F, 0x98, 0x80}) + "!", "?!"},  // emoji, four bytes
        {Bytes({0xC2, 0x81}), "?"},                   // C1 control U+0081
        {Bytes({0xC4, 0x9B}) + "x", "?x"},            // e with caron
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}

TEST(TextConversionTest, InvalidUtf8IsTakenAsWindows1252Bytes) {
    const std::string cases[] = {
        "Jürgen"_w,                              // typed Latin-1: FC alone
        "Straße ä"_w,                            // DF followed by a blank, E4 at the end
        Bytes({'a', 0xC3}),                    // sequence cut short
        Bytes({0xC0, 0x80}),                   // overlong NUL
        Bytes({0xED, 0xA0, 0x80}),             // surrogate
        Bytes({0xF4, 0x90, 0x80, 0x80}),       // above U+10FFFF
        Bytes({0x80, 'x', 0x9F}),              // continuation bytes alone
    };
    // Output equal to input shows that bytes which do not form valid UTF-8 are passed through as
    // Windows-1252.
    for (const auto& text : cases) EXPECT_EQ(Utf8ToCp1252(text), text);
}

TEST(TextConversionTest, MixedValidAndInvalidUtf8) {
    // The choice is made per sequence, not for the whole text: the valid pair C3 A4 is converted
    // to one byte and the lone E4 is kept, so both end as the same byte.
    EXPECT_EQ(Utf8ToCp1252(Bytes({0xC3, 0xA4, ' ', 0xE4})), "ä ä"_w);
}

// True only for valid UTF-8 that contains at least one non-ASCII sequence. Empty and pure ASCII
// text are false, and one stray byte after a valid pair makes the whole text false.
TEST(TextConversionTest, LooksLikeUtf8NeedsValidNonAsciiText) {
    EXPECT_TRUE(LooksLikeUtf8("J" + Bytes({0xC3, 0xBC}) + "rgen"));
    EXPECT_FALSE(LooksLikeUtf8("Jürgen"_w));
    EXPECT_FALSE(LooksLikeUtf8("plain ascii"));
    EXPECT_FALSE(LooksLikeUtf8(""));
    EXPECT_FALSE(LooksLikeUtf8(Bytes({0xC3, 0xBC, 0xFC})));
}

TEST(TextConversionTest, Utf8CheckOfPiecesJudgesThemAsOneText) {
    const std::string cases[] = {
        "J" + Bytes({0xC3, 0xBC}) + "rgen " + Bytes({0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
        "Jürgen"_w,
        "plain ascii",
        Bytes({0xE2, 0x82}),                    // a character cut off at the end
        Bytes({0xE0, 0x80, 0x80}),              // overlong
        Bytes({0xC3, 0xBC, 'x', 0x80, 0xC3, 0xBC}),
    };
    for (const std::string& text : cases) {
        // first and second run over every pair 0 ≤ first ≤ second ≤ size, so pieces may be empty
        // and each multi-byte sequence is cut at every position. A 2-byte text, for example, gives
        // 6 cuttings: (0,0), (0,1), (0,2), (1,1), (1,2) and (2,2).
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                // A fresh checker for each cutting, so no earlier feeding affects the result.
                Utf8Check check;
                check.Feed(text.substr(0, first));
                check.Feed(text.substr(first, second - first));
                check.Feed(text.substr(second));
                EXPECT_EQ(check.LooksLikeUtf8(), LooksLikeUtf8(text))
                    << testing::PrintToString(text) << " cut at " << first << ", " << second;
            }
        }
    }
}

TEST(LetterCaseTest, AzHelpersTouchOnlyAToZ) {
    // Only ASCII letters change: ß, ü and Ä stay as they are. '@' and '[' sit just before 'A' and
    // just after 'Z', so they test the edges of the range.
    EXPECT_EQ(UpperAZ("straße über Ära zz"_w), "STRAßE üBER ÄRA ZZ"_w);
    EXPECT_EQ(LowerAZ("STRAßE ÜBER äRA @["_w), "straße Über ära @["_w);
    EXPECT_EQ(UpperAZ('q'), 'Q');
    EXPECT_EQ(LowerAZ(u'Ö'_w), u'Ö'_w);
}

TEST(LetterCaseTest, LocaleHelpersPairTheLatinLetters) {
    struct Pair { char lower; char upper; };
    // Each pair is a lower and an upper Windows-1252 letter that the locale helpers must link,
    // including š, œ, ž and ÿ, whose capitals lie outside the Latin-1 letter block.
    constexpr Pair kPairs[] = {
        {'a', 'A'}, {'z', 'Z'}, {u'ä'_w, u'Ä'_w}, {u'ö'_w, u'Ö'_w}, {u'ü'_w, u'Ü'_w}, {u'à'_w, u'À'_w},
        {u'é'_w, u'É'_w}, {u'ø'_w, u'Ø'_w}, {u'þ'_w, u'Þ'_w}, {u'š'_w, u'Š'_w}, {u'œ'_w, u'Œ'_w}, {u'ž'_w, u'Ž'_w}, {u'ÿ'_w, u'Ÿ'_w},
    };
    for (const auto& p : kPairs) {
        EXPECT_EQ(LowerLocale(p.upper), p.lower) << p.upper;
        // Lowering an already lowercase letter leaves it unchanged.
        EXPECT_EQ(LowerLocale(p.lower), p.lower) << p.lower;
        EXPECT_TRUE(EqualsIgnoreCaseLocale(std::string(1, p.upper), std::string(1, p.lower))) << p.upper;
    }
}

TEST(LetterCaseTest, LocaleHelpersLeaveNonLettersAlone) {
    // ß and µ have no single-byte capital, and × and ÷ sit between the letters but are signs, so
    // all must come back unchanged.
    for (char c : std::string("ß×÷1?€ µ"_w)) {
        EXPECT_EQ(LowerLocale(c), c) << c;
    }
}

TEST(LetterCaseTest, LocaleCaseJoinsEveryByteWithAtMostOneOther) {
    // For each byte, this counts the other bytes it equals ignoring case. More than one would mean
    // the folding joins three bytes. The check takes 256 × 255 comparisons.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        int partners = 0;
        for (int other = 0; other < 256; ++other) {
            if (other != b && EqualsIgnoreCaseLocale(one, std::string(1, static_cast<char>(other)))) ++partners;
        }
        EXPECT_LE(partners, 1) << b;
    }
}

TEST(LetterCaseTest, EqualsIgnoreCaseLocale) {
    EXPECT_TRUE(EqualsIgnoreCaseLocale("Schöne GRÜßE"_w, "schöne grüße"_w));
    EXPECT_TRUE(EqualsIgnoreCaseLocale("", ""));
    // ß matches only itself: there is no expansion to "SS", so texts of different length never
    // match.
    EXPECT_FALSE(EqualsIgnoreCaseLocale("Maße"_w, "MASSE"));
    EXPECT_FALSE(EqualsIgnoreCaseLocale("ja", "ja!"));
    EXPECT_FALSE(EqualsIgnoreCaseLocale("×"_w, "÷"_w));
}

TEST(TextSearchTest, FindPosCountsFromOne) {
    // Positions count from 1, and 0 means not found. An empty needle also gives 0, which is why
    // Contains with an empty needle is false.
    EXPECT_EQ(FindPos("Hallo", "H"), 1u);
    EXPECT_EQ(FindPos("Hallo", "llo"), 3u);
    EXPECT_EQ(FindPos("Hallo", "x"), 0u);
    EXPECT_EQ(FindPos("Hallo", ""), 0u);
    EXPECT_EQ(FindPos("", "a"), 0u);
    EXPECT_FALSE(Contains("Hallo", ""));
    EXPECT_TRUE(Contains("Grüße"_w, "üß"_w));
}

TEST(TextSearchTest, StartsAndEndsWith) {
    EXPECT_TRUE(StartsWith("Warum?", "War"));
    // A prefix longer than the text gives false.
    EXPECT_FALSE(StartsWith("Wa", "War"));
    EXPECT_TRUE(EndsWith("Hans.txt", ".txt"));
    EXPECT_FALSE(EndsWith("txt", ".txt"));
}

}  // namespace
}  // namespace fragolin::test
