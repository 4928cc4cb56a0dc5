#pragma once
// Addresses of the pages the browser window opens.
#include <string>
#include <string_view>

namespace fragolin {

// The article address: the prefix followed by the search term (Windows-1252) as one
// percent-encoded UTF-8 path segment, blanks written as "_" the way the encyclopedia
// names its articles. No search term can leave the prefix's site or path.
std::string ArticleUrl(std::string_view prefix, std::string_view searchTerm);

}  // namespace fragolin
