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
    kServe,
    kIdleMinutes,
    kClientDialogs,
    kClientRequests,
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
    {"serve", no_argument, nullptr, kServe},
    {"idle-minutes", required_argument, nullptr, kIdleMinutes},
    {"client-dialogs", required_argument, nullptr, kClientDialogs},
    {"client-requests", required_argument, nullptr, kClientRequests},
    {nullptr, 0, nullptr, 0},
};

constexpr std::string_view kUsage =
    "Aufruf: fragolin [OPTIONEN]\n"
    "        fragolin --serve [ADRESSE:PORT] [OPTIONEN]\n"
    "Fragolin, das Dialogprogramm. Ohne Fenster (oder mit --console) läuft der Dialog\n"_w
    "im Terminal, im aktuellen Verzeichnis.\n"
    "\n"
    "  --console                    den Dialog im Terminal führen, auch wenn Fenster möglich sind\n"_w
    "  --trace                      im Terminal nach jeder Antwort die Regel nennen, die sie gab\n"
    "  --seed N                     den Zufallsgenerator mit N starten (wiederholbare Dialoge)\n"
    "  --article-url-prefix URL     Adresse, an die der Suchbegriff eines Artikels angehängt wird\n"_w
    "  --weather-url URL            Adresse der Wetterseite\n"
    "  --author-address ADRESSE     Kontaktadresse des Autors\n"
    "  --serve [ADRESSE:PORT]       als Web-Server mit Chat-Seite laufen (Vorgabe 127.0.0.1:8080)\n"
    "  --idle-minutes N             einen Dialog nach N Minuten ohne Eingabe beenden (Vorgabe 30)\n"
    "  --client-dialogs N           höchstens N offene Dialoge je Client-Adresse (Vorgabe 10)\n"_w
    "  --client-requests N          höchstens N Anfragen je Minute und Client-Adresse (Vorgabe 120)\n"_w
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

std::optional<int> ParsePositive(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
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
    bool serving = false;
    ServeOptions serve;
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
        case kServe:
            serving = true;
            break;
        case kIdleMinutes:
        case kClientDialogs:
        case kClientRequests: {
            const std::optional<int> value = ParsePositive(optarg);
            if (!value) return UsageError("Die Grenzen des Servers sind ganze Zahlen ab 1.");
            int ServeOptions::*const field = id == kIdleMinutes     ? &ServeOptions::idleMinutes
                                             : id == kClientDialogs ? &ServeOptions::dialogsPerClient
                                                                    : &ServeOptions::requestsPerMinute;
            serve.*field = *value;
            break;
        }
        default:  // getopt_long has named the problem already
            return UsageError({});
        }
    }
    // The server's address may follow --serve as an argument of its own.
    if (serving && optind == argc - 1) serve.address = argv[optind++];
    if (serving) options.serve = serve;
    if (optind < argc) return UsageError("Unerwartetes Argument: " + Utf8ToCp1252(argv[optind]));
    return parsed;
}

}  // namespace fragolin
