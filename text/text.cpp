// Windows-1252 <-> UTF-8 with our own table, and the two kinds of letter case.
#include "text/text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>

namespace fragolin {
namespace {

using windows1252::CodePointOf;
using windows1252::kUndefined;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The Windows-1252 byte for a code point, or '?' when it has none.
char Cp1252ByteOf(char32_t cp) {
    const int byte = windows1252::ByteOf(cp);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

windows1252::Decoded DecodeUtf8(std::string_view text, std::size_t pos) {
    return windows1252::DecodeUtf8(text.data(), text.size(), pos);
}

// The start of a multi-byte character whose last bytes are missing.
bool IsCutOffCharacter(std::string_view bytes) {
    if (bytes.empty()) return false;
    const unsigned char lead = Byte(bytes[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (bytes.size() >= length) return false;
    return std::all_of(bytes.begin() + 1, bytes.end(), [](char c) { return (Byte(c) & 0xC0) == 0x80; });
}

// Writes one code point (up to U+10FFFF) as UTF-8; gives the number of bytes.
constexpr std::size_t EncodeUtf8(char32_t cp, char (&bytes)[4]) {
    if (cp < 0x80) {
        bytes[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// The UTF-8 form of each byte from 0x80 up ("?" for the undefined ones), worked out once.
struct Utf8Bytes {
    char bytes[4] = {};
    std::size_t length = 0;
};

constexpr std::array<Utf8Bytes, 128> kUtf8OfHighBytes = [] {
    std::array<Utf8Bytes, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t cp = CodePointOf(static_cast<unsigned char>(0x80 + i));
        table[i].length = EncodeUtf8(cp == kUndefined ? U'?' : cp, table[i].bytes);
    }
    return table;
}();

struct CasePair { unsigned char upper; unsigned char lower; };

// The letter pairs of Windows-1252 outside the Latin-1 block: Š/š, Œ/œ, Ž/ž, Ÿ/ÿ.
constexpr std::array<CasePair, 4> kCp1252CasePairs = {{{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}}};

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, EncodeUtf8(cp, bytes));
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    const char* const end = text.data() + text.size();
    for (const char* c = text.data(); c != end;) {
        // A run of ASCII bytes is copied at once; they are the same in UTF-8.
        const char* const high = std::find_if(c, end, [](char b) { return Byte(b) >= 0x80; });
        out.append(c, high);
        if (high == end) break;
        const Utf8Bytes& encoded = kUtf8OfHighBytes[Byte(*high) - 0x80];
        out.append(encoded.bytes, encoded.length);
        c = high + 1;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const windows1252::Decoded d = DecodeUtf8(text, pos);
        if (d.length == 0) {
            out += text[pos];  // not UTF-8: a Windows-1252 byte as it stands
            ++pos;
        } else {
            out += Cp1252ByteOf(d.codePoint);
            pos += d.length;
        }
    }
    return out;
}

bool LooksLikeUtf8(std::string_view text) {
    Utf8Check check;
    check.Feed(text);
    return check.LooksLikeUtf8();
}

void Utf8Check::Feed(std::string_view piece) {
    if (invalid_) return;
    std::size_t pos = 0;
    if (cutSize_ > 0) {
        // The cut-off character is completed by the first bytes of this piece.
        char joined[4];
        std::memcpy(joined, cut_, cutSize_);
        const std::size_t taken = std::min(sizeof joined - cutSize_, piece.size());
        std::memcpy(joined + cutSize_, piece.data(), taken);
        const std::string_view start(joined, cutSize_ + taken);
        const windows1252::Decoded d = DecodeUtf8(start, 0);
        if (d.length == 0) {
            invalid_ = !IsCutOffCharacter(start);
            if (!invalid_) KeepCutOff(start);
            return;
        }
        pos = d.length - cutSize_;
        cutSize_ = 0;
    }
    while (pos < piece.size()) {
        const windows1252::Decoded d = DecodeUtf8(piece, pos);
        if (d.length == 0) {
            const std::string_view rest = piece.substr(pos);
            invalid_ = !IsCutOffCharacter(rest);
            if (!invalid_) KeepCutOff(rest);
            return;
        }
        if (d.length > 1) nonAscii_ = true;
        pos += d.length;
    }
}

void Utf8Check::KeepCutOff(std::string_view bytes) {
    std::memcpy(cut_, bytes.data(), bytes.size());
    cutSize_ = bytes.size();
    nonAscii_ = true;
}

bool IsUndefinedByte(char c) { return CodePointOf(Byte(c)) == kUndefined; }

// The five undefined bytes are all that Windows-1252 keeps of the C1 control range.
bool IsBlankedByte(char c) { return c != '\t' && (IsControlByte(c) || IsUndefinedByte(c)); }

std::string StorableLine(std::string_view typed) {
    std::string line(typed);
    std::replace_if(line.begin(), line.end(), IsBlankedByte, ' ');
    return line;
}

std::string UpperAZ(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAZ(c);
    return out;
}

std::string LowerAZ(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAZ(c);
    return out;
}

char LowerLocale(char c) {
    const unsigned char b = Byte(c);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    for (const auto& pair : kCp1252CasePairs) {
        if (pair.upper == b) return static_cast<char>(pair.lower);
    }
    return LowerAZ(c);
}

bool EqualsIgnoreCaseLocale(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerLocale(a[i]) != LowerLocale(b[i])) return false;
    }
    return true;
}

std::size_t FindPos(std::string_view text, std::string_view needle) {
    if (needle.empty()) return 0;
    const auto pos = text.find(needle);
    return pos == std::string_view::npos ? 0 : pos + 1;
}

bool Contains(std::string_view text, std::string_view needle) { return FindPos(text, needle) != 0; }
bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace fragolin
