#pragma once
// Windows-1252, the engine's text encoding, at compile time and at run time.
//
// Sources are UTF-8; a narrow literal with text outside ASCII is written with the
// suffix _w ("spät"_w, u'ä'_w) and becomes Windows-1252 bytes while compiling:
// "ä", "ß" and "€" are one char each, as every length and position rule expects.
// A character that Windows-1252 cannot hold stops the build.
#include <array>
#include <cstddef>
#include <type_traits>

namespace fragolin {
namespace windows1252 {

// Marks the five bytes Windows-1252 leaves undefined (a noncharacter, never a real text).
inline constexpr char32_t kUndefined = 0xFFFF;

// Code points of the bytes 0x80-0x9F; the rest of the upper half equals Latin-1.
inline constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178};

constexpr char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when Windows-1252 has none.
constexpr int ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (cp != kUndefined && kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: no valid UTF-8 sequence starts here
};

// Decodes one well-formed UTF-8 sequence (no overlong forms, no surrogates)
// starting at text[pos] of a text of the given size.
constexpr Decoded DecodeUtf8(const char* text, std::size_t size, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; cp = lead & 0x1F; minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; cp = lead & 0x0F; minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; cp = lead & 0x07; minimum = 0x10000;
    } else {
        return {};
    }
    if (size - pos < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

// Reached only while compiling a literal that is not valid UTF-8 or holds a
// character Windows-1252 lacks: calling it is not a constant expression.
inline void NotWindows1252() {}

// The Windows-1252 bytes of a UTF-8 text, written to out when it is given;
// returns their number.
constexpr std::size_t EncodeUtf8Literal(const char* text, std::size_t size, char* out) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < size;) {
        const Decoded d = DecodeUtf8(text, size, pos);
        const int byte = d.length == 0 ? -1 : ByteOf(d.codePoint);
        if (byte < 0) NotWindows1252();
        if (out != nullptr) out[count] = static_cast<char>(byte);
        ++count;
        pos += d.length;
    }
    return count;
}

template <std::size_t N>
struct Encoded {
    char bytes[N]{};
};

// The converted text of one literal, NUL-terminated, with static storage.
template <char... Source>
struct LiteralStorage {
    static constexpr char kSource[] = {Source..., '\0'};
    static constexpr std::size_t kLength = EncodeUtf8Literal(kSource, sizeof...(Source), nullptr);
    static constexpr Encoded<kLength + 1> kText = [] {
        Encoded<kLength + 1> text;
        EncodeUtf8Literal(kSource, sizeof...(Source), text.bytes);
        return text;
    }();
};

}  // namespace windows1252

inline namespace literals {

// "spät"_w: the literal as a NUL-terminated Windows-1252 char array, usable
// wherever a plain string literal is (std::string, std::string_view, constexpr tables).
// The literal arrives as a pack of chars (the form g++ and clang both take; clang 14
// cannot print a literal operator whose template argument is a class object).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename Char, Char... Source>
constexpr const auto& operator""_w() {
    static_assert(std::is_same_v<Char, char>, "_w takes narrow literals");
    return windows1252::LiteralStorage<Source...>::kText.bytes;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// u'ä'_w: one Windows-1252 char.
consteval char operator""_w(char16_t c) {
    const int byte = windows1252::ByteOf(c);
    if (byte < 0) windows1252::NotWindows1252();
    return static_cast<char>(byte);
}

}  // namespace literals
}  // namespace fragolin
