#include "shell/url.hpp"

#include "text/text.hpp"

namespace fragolin {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

std::string PercentEncodeSegment(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string segment;
    for (const unsigned char c : utf8) {
        if (c == ' ') {
            segment += '_';
        } else if (IsUnreserved(c)) {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += kHex[c >> 4];
            segment += kHex[c & 0x0F];
        }
    }
    // "." and ".." (even percent-encoded) are steps in the path, not names: a
    // leading "_" keeps them below the prefix; the encyclopedia drops it from titles.
    if (segment == "." || segment == "..") segment.insert(0, "_");
    return segment;
}

}  // namespace

std::string ArticleUrl(std::string_view prefix, std::string_view searchTerm) {
    return std::string(prefix) + PercentEncodeSegment(Cp1252ToUtf8(searchTerm));
}

}  // namespace fragolin
