#pragma once
// 8-bit text helpers: Windows-1252 <-> UTF-8 and the two kinds of letter case.
#include <string>
#include <string_view>

#include "text/windows1252.hpp"

namespace fragolin {

// Appends one code point (up to U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes to UTF-8. Bytes that Windows-1252 leaves undefined become "?".
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. Characters Windows-1252 cannot hold become "?".
// Bytes that are not valid UTF-8 are taken as Windows-1252 bytes as they stand.
std::string Utf8ToCp1252(std::string_view text);

// True when the text is valid UTF-8 and holds at least one byte above 0x7F.
bool LooksLikeUtf8(std::string_view text);

// A control byte (below 0x20, or 0x7F). This and the letter tests below are inline:
// the rules call them for every byte.
inline bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
// One of the five bytes Windows-1252 leaves undefined.
bool IsUndefinedByte(char c);
// A typed line as the dialog keeps it: control bytes other than the tab (line breaks,
// escapes ...) and the undefined bytes, the C1 controls of Windows-1252, become blanks,
// so every character can be shown and stored.
std::string StorableLine(std::string_view typed);

// LooksLikeUtf8 for a text that arrives in pieces: after each Feed it judges all
// the pieces so far as one text, without keeping them.
class Utf8Check {
public:
    void Feed(std::string_view piece);
    bool LooksLikeUtf8() const { return !invalid_ && cutSize_ == 0 && nonAscii_; }
    // True once a byte sequence that is not UTF-8 came: no later piece changes the verdict.
    bool Invalid() const { return invalid_; }

private:
    void KeepCutOff(std::string_view bytes);

    bool invalid_ = false;
    bool nonAscii_ = false;
    // The first bytes of a character that the end of the last piece cut off.
    char cut_[4] = {};
    std::size_t cutSize_ = 0;
};

// "0" to "9", and the capital letters "A" to "Z" (no umlauts).
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsUpperAZ(char c) { return c >= 'A' && c <= 'Z'; }

// Letter case of a to z only: the rules that compare "in upper case".
inline char UpperAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerAZ(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperAZ(std::string_view text);
std::string LowerAZ(std::string_view text);

// Letter case in the manner of a German locale: a to z, the Latin-1 letters
// ("Ä/ä", "Ö/ö", "Ü/ü", "À/à" ...) and the Windows-1252 pairs "Š/š", "Œ/œ", "Ž/ž", "Ÿ/ÿ".
// "ß" has no single-byte upper case and stays as it is.
char LowerLocale(char c);
bool EqualsIgnoreCaseLocale(std::string_view a, std::string_view b);

// 1-based position of needle in text, 0 when absent (the rules count from 1).
// An empty needle is found nowhere: FindPos gives 0 and Contains false.
std::size_t FindPos(std::string_view text, std::string_view needle);
bool Contains(std::string_view text, std::string_view needle);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

}  // namespace fragolin
