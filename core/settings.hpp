#pragma once
#include <string>

namespace fragolin {

// The three values a user may set on the command line.
struct Settings {
    std::string ArticleUrlPrefix = "https://de.wikipedia.org/wiki/";
    std::string WeatherPageUrl = "https://www.wetteronline.de/wetter/deutschland";
    std::string AuthorContactAddress = "konrad.pfeiffer@example.org";
};

}  // namespace fragolin
