#include "app/options.hpp"

#include <getopt.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "text/text.hpp"

#ifndef FRAGOLIN_VERSION
#define FRAGOLIN_VERSION "unbekannt"
#endif

namespace fragolin {
namespace {

constexpr int kUsageError = 2;

enum OptionId : int {
    kConsole = 'c',
    kTrace = 't',
    kSeed = 's',
    kHelp = 'h',
    kVersion = 'V',
    kArticleUrlPrefix = 1000,
    kWeatherUrl,
    kAuthorAddress,
};

constexpr option kLongOptions[] = {
    {"console", no_argument, nullptr, kConsole},
    {"trace", no_argument, nullptr, kTrace},
    {"seed", required_argument, nullptr, kSeed},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"article-url-prefix", required_argument, nullptr, kArticleUrlPrefix},
    {"weather-url", required_argument, nullptr, kWeatherUrl},
    {"author-address", required_argument, nullptr, kAuthorAddress},
    {nullptr, 0, nullptr, 0},
};

constexpr std::string_view kUsage =
    "Aufruf: fragolin [OPTIONEN]\n"
    "Fragolin, das Dialogprogramm. Ohne Fenster (oder mit --console) läuft der Dialog\n"_w
    "im Terminal, im aktuellen Verzeichnis.\n"
    "\n"
    "  --console                    den Dialog im Terminal führen, auch wenn Fenster möglich sind\n"_w
    "  --trace                      im Terminal nach jeder Antwort die Regel nennen, die sie gab\n"
    "  --seed N                     den Zufallsgenerator mit N starten (wiederholbare Dialoge)\n"
    "  --article-url-prefix URL     Adresse, an die der Suchbegriff eines Artikels angehängt wird\n"_w
    "  --weather-url URL            Adresse der Wetterseite\n"
    "  --author-address ADRESSE     Kontaktadresse des Autors\n"
    "  --help                       diese Hilfe zeigen\n"
    "  --version                    die Version zeigen\n";

// Our texts are Windows-1252; the terminal speaks UTF-8.
void Print(std::FILE* stream, std::string_view text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::optional<uint64_t> ParseSeed(std::string_view text) {
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

ParsedOptions UsageError(std::string_view problem) {
    if (!problem.empty()) {
        Print(stderr, "fragolin: ");
        Print(stderr, problem);
        Print(stderr, "\n");
    }
    Print(stderr, kUsage);
    return {{}, kUsageError};
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    optind = 0;  // start afresh, also when parsed more than once
    int id = 0;
    while ((id = getopt_long(argc, argv, "", kLongOptions, nullptr)) != -1) {
        switch (id) {
        case kConsole:
            options.console = true;
            break;
        case kTrace:
            options.trace = true;
            break;
        case kSeed:
            options.seed = ParseSeed(optarg);
            if (!options.seed) return UsageError("--seed erwartet eine ganze Zahl ab 0.");
            break;
        case kHelp:
            Print(stdout, kUsage);
            parsed.exitCode = 0;
            return parsed;
        case kVersion:
            Print(stdout, "fragolin " FRAGOLIN_VERSION "\n");
            parsed.exitCode = 0;
            return parsed;
        case kArticleUrlPrefix:
            options.settings.ArticleUrlPrefix = Utf8ToCp1252(optarg);
            break;
        case kWeatherUrl:
            options.settings.WeatherPageUrl = Utf8ToCp1252(optarg);
            break;
        case kAuthorAddress:
            options.settings.AuthorContactAddress = Utf8ToCp1252(optarg);
            break;
        default:  // getopt_long has named the problem already
            return UsageError({});
        }
    }
    if (optind < argc) return UsageError("Unerwartetes Argument: " + Utf8ToCp1252(argv[optind]));
    return parsed;
}

}  // namespace fragolin
