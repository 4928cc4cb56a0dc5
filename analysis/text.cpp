// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/text.hpp"

namespace fragolin {

std::string Cp1252ToUtf8(std::string_view text) { return std::string(text); }
std::string Utf8ToCp1252(std::string_view text) { return std::string(text); }
bool LooksLikeUtf8(std::string_view) { return false; }
char UpperAZ(char c) { return c; }
char LowerAZ(char c) { return c; }
std::string UpperAZ(std::string_view text) { return std::string(text); }
std::string LowerAZ(std::string_view text) { return std::string(text); }
char UpperLocale(char c) { return c; }
char LowerLocale(char c) { return c; }
bool EqualsIgnoreCaseLocale(std::string_view a, std::string_view b) { return a == b; }
// Positions count from 1 and 0 means not found, so callers test against 0 and subtract 1 for an
// index: FindPos("na, ja", ", ") is 3.
std::size_t FindPos(std::string_view text, std::string_view needle) { auto p = text.find(needle); return p == std::string_view::npos ? 0 : p + 1; }
// An empty needle is found at position 1, so it always counts as contained.
bool Contains(std::string_view text, std::string_view needle) { return FindPos(text, needle) != 0; }
// Both tests compare bytes exactly, so case matters: "Dein" does not start with "dein".
bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace fragolin
