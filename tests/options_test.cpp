// Command-line options and the article address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "shell/url.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// The program name comes first and a trailing nullptr follows, as main receives them; argc leaves
// out the null. storage owns the strings, so the data() pointers stay valid for the call.
ParsedOptions Parse(const std::vector<const char*>& arguments) {
    std::vector<std::string> storage = {"fragolin"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ParseOptions(static_cast<int>(storage.size()), argv.data());
}

// An empty exitCode means the program goes on, and an empty seed means none was given.
TEST(OptionsTest, NoOptionsKeepTheDefaults) {
    const ParsedOptions parsed = Parse({});
    EXPECT_FALSE(parsed.exitCode);
    EXPECT_FALSE(parsed.options.console);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_EQ(parsed.options.settings.ArticleUrlPrefix, Settings{}.ArticleUrlPrefix);
}

// Both "--opt value" and "--opt=value" are accepted. The seed text "42" becomes 42.
TEST(OptionsTest, EveryOptionIsTaken) {
    const ParsedOptions parsed =
        Parse({"--console", "--seed", "42", "--article-url-prefix", "https://a.example.org/wiki/",
               "--weather-url=https://w.example.org/deutschland", "--author-address", "j\xC3\xBCrgen@example.org"});
    ASSERT_FALSE(parsed.exitCode);
    EXPECT_TRUE(parsed.options.console);
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.settings.ArticleUrlPrefix, "https://a.example.org/wiki/");
    EXPECT_EQ(parsed.options.settings.WeatherPageUrl, "https://w.example.org/deutschland");
    // The command line is UTF-8; the engine's texts are Windows-1252.
    EXPECT_EQ(parsed.options.settings.AuthorContactAddress, "jürgen@example.org"_w);
}

// A set exitCode tells the caller to stop at once with that status.
TEST(OptionsTest, HelpAndVersionEndAtOnceWithStatusZero) {
    EXPECT_EQ(Parse({"--help"}).exitCode, 0);
    EXPECT_EQ(Parse({"--version"}).exitCode, 0);
}

// A non-digit seed, a negative seed, trailing junk, a missing value, an unknown option and a stray
// word each give status 2; the message prints the first argument.
TEST(OptionsTest, MistakesEndWithStatusTwo) {
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--seed", "zwölf"_w}, {"--seed", "-1"}, {"--seed", "12x"}, {"--seed"}, {"--colour"}, {"Hans"}}) {
        EXPECT_EQ(Parse(arguments).exitCode, 2) << arguments.front();
    }
}

// Plain --serve gets the default address and 30 idle minutes. Options given before --serve still
// apply, --trusted-proxy and --public-host may repeat, and "0:0::1" is kept in its short form
// "::1". Idle minutes must lie in 1 to 10080, so 0, 10081, the int maximum and an overflowing
// number all fail. A host name as proxy, two addresses, zero dialogs and an empty public host fail
// too.
TEST(OptionsTest, ServeTakesAnOptionalAddressAndTheLimits) {
    EXPECT_FALSE(Parse({}).options.serve);
    const ParsedOptions plain = Parse({"--serve"});
    ASSERT_TRUE(plain.options.serve);
    EXPECT_EQ(plain.options.serve->address, "127.0.0.1:8080");
    EXPECT_EQ(plain.options.serve->idleMinutes, 30);
    const ParsedOptions full = Parse({"--idle-minutes", "5", "--serve", "0.0.0.0:9000", "--client-dialogs=3",
                                      "--client-requests", "60", "--max-connections", "100", "--max-dialogs", "20",
                                      "--trusted-proxy", "127.0.0.1", "--trusted-proxy", "0:0::1",
                                      "--public-host", "fragolin.example.org", "--public-host", "192.0.2.7"});
    ASSERT_TRUE(full.options.serve);
    EXPECT_EQ(full.options.serve->address, "0.0.0.0:9000");
    EXPECT_EQ(full.options.serve->idleMinutes, 5);
    EXPECT_EQ(full.options.serve->dialogsPerClient, 3);
    EXPECT_EQ(full.options.serve->requestsPerMinute, 60);
    EXPECT_EQ(full.options.serve->connections, 100);
    EXPECT_EQ(full.options.serve->dialogs, 20);
    EXPECT_EQ(full.options.serve->trustedProxies, (std::vector<std::string>{"127.0.0.1", "::1"}));
    EXPECT_EQ(full.options.serve->publicHosts, (std::vector<std::string>{"fragolin.example.org", "192.0.2.7"}));
    EXPECT_EQ(Parse({"--serve", "--idle-minutes", "10080"}).options.serve->idleMinutes, 10080);  // a week
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {"--serve", "--idle-minutes", "0"}, {"--serve", "--idle-minutes", "10081"},
             {"--serve", "--idle-minutes", "2147483647"}, {"--serve", "--idle-minutes", "99999999999"},
             {"--serve", "--client-dialogs", "x"}, {"--serve", "a:1", "b:2"}, {"--serve", "--max-dialogs", "0"},
             {"--serve", "--trusted-proxy", "proxy.example.org"}, {"--serve", "--public-host", ""}}) {
        // Every failing case has at least three arguments, so indexing 1 and 2 stays in range.
        EXPECT_EQ(Parse(arguments).exitCode, 2) << arguments[1] << " " << arguments[2];
    }
}

// -c, -h and -V are short forms. --color with no value means Always, and an empty --dir gives
// status 2.
TEST(OptionsTest, NewOptionsAndShortFormsAreTaken) {
    const ParsedOptions parsed = Parse({"-c", "--dir", "/tmp/daten", "--no-history", "--no-statistics", "--color=never", "--open-pages"});
    ASSERT_FALSE(parsed.exitCode);
    EXPECT_TRUE(parsed.options.console);
    EXPECT_EQ(parsed.options.directory, std::filesystem::path("/tmp/daten"));
    EXPECT_FALSE(parsed.options.history);
    EXPECT_FALSE(parsed.options.statistics);
    EXPECT_EQ(parsed.options.color, ColorChoice::Never);
    EXPECT_TRUE(parsed.options.openPages);
    EXPECT_EQ(Parse({"--color"}).options.color, ColorChoice::Always);
    EXPECT_EQ(Parse({"-h"}).exitCode, 0);
    EXPECT_EQ(Parse({"-V"}).exitCode, 0);
    EXPECT_EQ(Parse({"--dir", ""}).exitCode, 2);
}

// With no --dir the terminal uses the working directory; a given --dir wins, here even for the
// Windows place.
TEST(DataDirectoryTest, DirFirstThenTheWorkingDirectoryForTheTerminal) {
    Options options;
    EXPECT_EQ(DataDirectory(options, DialogPlace::Terminal), std::filesystem::path("."));
    options.directory = "/srv/fragolin";
    EXPECT_EQ(DataDirectory(options, DialogPlace::Windows), std::filesystem::path("/srv/fragolin"));
}

// The test changes the process environment: HOME is set for the cases and restored at the end, and
// XDG_DATA_HOME is unset afterwards. A relative, empty or unset XDG_DATA_HOME falls back to
// HOME/.local/share/fragolin.
TEST(DataDirectoryTest, XdgDataHomeWhenAbsoluteElseTheHomeDirectory) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/home/hans", 1);
    struct Case { const char* dataHome; const char* expected; };
    constexpr Case kCases[] = {
        {"/daten", "/daten/fragolin"},
        {"relativ", "/home/hans/.local/share/fragolin"},
        {"", "/home/hans/.local/share/fragolin"},
        {nullptr, "/home/hans/.local/share/fragolin"},
    };
    for (const Case& c : kCases) {
        if (c.dataHome) setenv("XDG_DATA_HOME", c.dataHome, 1); else unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(XdgDataDirectory(), std::filesystem::path(c.expected)) << (c.dataHome ? c.dataHome : "unset");
    }
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

// The Windows-1252 term is percent-encoded as UTF-8, and spaces become underscores. '/', '?', '=',
// '#' and '%' are escaped so the term stays one path segment. "." and ".." get a leading
// underscore so they cannot act as dot segments, while an inner dot as in "St. Gallen" is kept.
TEST(ArticleUrlTest, SearchTermBecomesOneEncodedPathSegment) {
    struct Case { const char* term; const char* url; };
    constexpr Case kCases[] = {
        {"Franz Müller"_w, "https://de.wikipedia.org/wiki/Franz_M%C3%BCller"},
        {"Straße"_w, "https://de.wikipedia.org/wiki/Stra%C3%9Fe"},
        {"5 €"_w, "https://de.wikipedia.org/wiki/5_%E2%82%AC"},
        {"a/../b?c=d#e", "https://de.wikipedia.org/wiki/a%2F..%2Fb%3Fc%3Dd%23e"},
        {"100%", "https://de.wikipedia.org/wiki/100%25"},
        {"..", "https://de.wikipedia.org/wiki/_.."},
        {".", "https://de.wikipedia.org/wiki/_."},
        {"St. Gallen", "https://de.wikipedia.org/wiki/St._Gallen"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ArticleUrl("https://de.wikipedia.org/wiki/", c.term), c.url) << c.term;
    }
}

}  // namespace
}  // namespace fragolin::test
