/*
 * Turns the command line into ParsedOptions with getopt_long and finds the directory for the data
 * files. Each option sets a field in Options or, for the server, in a local ServeOptions that is
 * attached only when --serve is given. A bad option or value prints a German message and the usage
 * to standard error and yields exit code 2 with default options. --help and --version print to
 * standard output and yield exit code 0, so main ends as soon as exitCode is set. Texts are kept
 * in Windows-1252 and converted to UTF-8 when printed, while option values arrive as UTF-8 and are
 * converted the other way.
 */
#include "app/options.hpp"

#include <arpa/inet.h>
#include <getopt.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "text/text.hpp"

#ifndef FRAGOLIN_VERSION
// Used by --version when the build gives no version.
#define FRAGOLIN_VERSION "unbekannt"
#endif

namespace fragolin {
namespace {

// Returned as exitCode for every option error.
constexpr int kUsageError = 2;

// Short options use their own letter as id, because getopt_long returns that letter for them.
// Long-only ids start at 1000 so they never equal a character, and each following id is one
// higher.
enum OptionId : int {
    kConsole = 'c',
    kHelp = 'h',
    kVersion = 'V',
    kSeed = 1000,
    kTrace,
    kArticleUrlPrefix,
    kWeatherUrl,
    kAuthorAddress,
    kServe,
    kIdleMinutes,
    kClientDialogs,
    kClientRequests,
    kMaxConnections,
    kMaxDialogs,
    kTrustedProxy,
    kPublicHost,
    kDir,
    kNoHistory,
    kNoStatistics,
    kColor,
    kOpenPages,
};

// A leading ":" reports a missing value apart from an unknown option.
constexpr char kShortOptions[] = ":chV";

// getopt_long needs the all-zero entry to find the end, and LongName skips it because its name is
// null.
constexpr option kLongOptions[] = {
    {"console", no_argument, nullptr, kConsole},
    {"dir", required_argument, nullptr, kDir},
    {"trace", no_argument, nullptr, kTrace},
    {"seed", required_argument, nullptr, kSeed},
    {"no-history", no_argument, nullptr, kNoHistory},
    {"no-statistics", no_argument, nullptr, kNoStatistics},
    {"color", optional_argument, nullptr, kColor},
    {"open-pages", no_argument, nullptr, kOpenPages},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"article-url-prefix", required_argument, nullptr, kArticleUrlPrefix},
    {"weather-url", required_argument, nullptr, kWeatherUrl},
    {"author-address", required_argument, nullptr, kAuthorAddress},
    {"serve", no_argument, nullptr, kServe},
    {"idle-minutes", required_argument, nullptr, kIdleMinutes},
    {"client-dialogs", required_argument, nullptr, kClientDialogs},
    {"client-requests", required_argument, nullptr, kClientRequests},
    {"max-connections", required_argument, nullptr, kMaxConnections},
    {"max-dialogs", required_argument, nullptr, kMaxDialogs},
    {"trusted-proxy", required_argument, nullptr, kTrustedProxy},
    {"public-host", required_argument, nullptr, kPublicHost},
    {nullptr, 0, nullptr, 0},
};

// Written in Windows-1252, like all texts, and passed through Print to reach a UTF-8 terminal.
constexpr std::string_view kUsage =
    "Aufruf: fragolin [OPTIONEN]\n"
    "        fragolin --serve [ADRESSE:PORT] [OPTIONEN]\n"
    "Fragolin, das Dialogprogramm. Es zeigt seine Fenster, wenn eine grafische Anzeige\n"
    "erreichbar ist, und führt den Dialog sonst (oder mit --console) im Terminal.\n"_w
    "\n"
    "  -c, --console               den Dialog im Terminal führen, auch wenn Fenster möglich sind\n"_w
    "      --dir VERZEICHNIS       das Verzeichnis für alle Dateien (wird angelegt, wenn es fehlt)\n"_w
    "      --trace                 im Terminal nach jeder Antwort die Regel nennen, die sie gab\n"
    "      --seed N                den Zufallsgenerator mit N starten (wiederholbare Dialoge)\n"
    "      --no-history            im Terminal keinen Eingabeverlauf speichern\n"
    "      --no-statistics         die Statistikzeile nach jeder Antwort weglassen\n"
    "      --color[=WANN]          die Namen vor den Zeilen farbig: auto (am Terminal, ohne\n"
    "                              NO_COLOR; die Vorgabe), always oder never\n"
    "      --open-pages            Artikel und Wetterseite auch im Browser öffnen (xdg-open)\n"_w
    "      --article-url-prefix URL  Adresse, an die der Suchbegriff eines Artikels angehängt wird\n"_w
    "      --weather-url URL       Adresse der Wetterseite\n"
    "      --author-address ADRESSE  Kontaktadresse des Autors\n"
    "      --serve [ADRESSE:PORT]  als Web-Server mit Chat-Seite laufen (Vorgabe 127.0.0.1:8080)\n"
    "      --idle-minutes N        einen Dialog nach N Minuten ohne Eingabe beenden (Vorgabe 30,\n"
    "                              höchstens 10080, eine Woche)\n"_w
    "      --client-dialogs N      höchstens N offene Dialoge je Client-Adresse (Vorgabe 10)\n"_w
    "      --client-requests N     höchstens N Anfragen je Minute und Client-Adresse (Vorgabe 120)\n"_w
    "      --max-connections N     höchstens N offene Verbindungen (Vorgabe 4096)\n"_w
    "      --max-dialogs N         höchstens N offene Dialoge insgesamt (Vorgabe 1000)\n"_w
    "      --trusted-proxy ADRESSE  X-Forwarded-For nur von dieser Adresse glauben (mehrfach möglich)\n"_w
    "      --public-host NAME      nur Anfragen an diesen Namen beantworten (mehrfach möglich;\n"_w
    "                              Vorgabe: localhost und die Adresse des Servers)\n"
    "  -h, --help                  diese Hilfe zeigen\n"
    "  -V, --version               die Version zeigen\n"
    "\n"
    "Dateien, im Verzeichnis von --dir; ohne --dir im aktuellen Verzeichnis, für die\n"_w
    "Fenster ohne Terminal (Startmenü) in $XDG_DATA_HOME/fragolin, meist ~/.local/share/fragolin:\n"_w
    "  plaudo.ant      gelernte Fragen und Antworten\n"
    "  plaudo.frg      die Fragen, die Fragolin noch stellen will\n"
    "  NAME.txt        die Gespräche mit NAME\n"_w
    "  NAME.verlauf    die im Terminal getippten Zeilen (Eingabeverlauf)\n"
    "Die Textdateien sind in Windows-1252 geschrieben: iconv -f windows-1252 NAME.txt\n"
    "\n"
    "Der Dialog endet mit Strg-D, am Ende der Eingabe, mit Strg-C oder wenn du dich\n"
    "verabschiedest (\"Tschüss.\"); das Gespräch wird dann gespeichert.\n"_w
    "\n"
    "Rückgabewert: 0 nach einem normalen Ende, 1 wenn der Dialog nicht beginnen oder eine\n"_w
    "Datei nicht gespeichert werden konnte, 2 bei einer falschen Option.\n";

// Our texts are Windows-1252; the terminal speaks UTF-8.
void Print(std::FILE* stream, std::string_view text) {
    // The whole text is converted first, so one multi-byte umlaut is never split across writes.
    const std::string utf8 = Cp1252ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// from_chars for an unsigned type takes neither "-" nor "+". Trailing text such as "12x" fails the
// end check, and a value above the 64-bit range reports out of range, so all of these give
// nullopt.
std::optional<uint64_t> ParseSeed(std::string_view text) {
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

// "0" and "-3" parse but fail value < 1; "2147483648" overflows int and fails with out of range.
std::optional<int> ParsePositive(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// An IPv4 or IPv6 address, in its usual written form.
std::optional<std::string> ParseAddress(const char* text) {
    // The buffer is sized for IPv6, which also holds an IPv4 address. IPv4 is tried first.
    // inet_ntop gives the usual form, so "0:0:0:0:0:0:0:1" is stored as "::1".
    unsigned char address[sizeof(in6_addr)];
    char written[INET6_ADDRSTRLEN];
    for (const int family : {AF_INET, AF_INET6}) {
        if (inet_pton(family, text, address) == 1 && inet_ntop(family, address, written, sizeof written)) {
            return std::string(written);
        }
    }
    return std::nullopt;
}

std::optional<ColorChoice> ParseColor(const char* text) {
    // With optional_argument the value must be attached as "--color=never"; a separate "never"
    // stays a positional argument and is later refused as unexpected.
    if (text == nullptr) return ColorChoice::Always;  // a bare --color
    const std::string_view choice = text;
    if (choice == "auto") return ColorChoice::Auto;
    if (choice == "always") return ColorChoice::Always;
    if (choice == "never") return ColorChoice::Never;
    return std::nullopt;
}

// Returns default options with the error code, and the caller returns it at once.
ParsedOptions UsageError(std::string_view problem) {
    Print(stderr, "fragolin: ");
    Print(stderr, problem);
    Print(stderr, "\n\n");
    Print(stderr, kUsage);
    return {{}, kUsageError};
}

// Maps an id back to its long name; the three short letters also have one, so 'c' gives
// "--console".
std::optional<std::string> LongName(int id) {
    for (const option& entry : kLongOptions) {
        if (entry.name != nullptr && entry.val == id) return std::string("--") + entry.name;
    }
    return std::nullopt;
}

// The option as written on the command line, without a value after "=".
std::string Written(const char* argument) {
    const std::string_view text = argument;
    return Utf8ToCp1252(text.substr(0, text.find('=')));
}

// What getopt_long found wrong, in our words (it is told to stay silent).
ParsedOptions OptionError(int found, char** argv) {
    // A missing value gives ':' with the option's id in optopt, as for "--seed" at the end. A
    // value given to a no_argument option, as in "--trace=1", gives '?' with the id. An unknown
    // letter such as "-x" leaves that letter in optopt, which has no long name. An unknown or
    // ambiguous long option such as "--co" leaves optopt 0.
    const std::optional<std::string> name = LongName(optopt);
    if (found == ':' && name) return UsageError("Die Option " + *name + " braucht einen Wert.");
    if (name) return UsageError("Die Option " + *name + " nimmt keinen Wert.");
    if (optopt != 0) return UsageError("Unbekannte Option: -" + Utf8ToCp1252(std::string(1, static_cast<char>(optopt))));
    // argv[optind - 1] is the argument getopt_long just read; Written cuts it at "=", so
    // "--colr=never" is shown as "--colr".
    return UsageError("Unbekannte oder mehrdeutige Option: " + Written(argv[optind - 1]));
}

// An unset variable reads as empty, so callers treat unset and empty alike.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// HOME wins when set and not empty. Otherwise the password entry of the real user is used, and "/"
// only when both fail.
std::filesystem::path HomeDirectory() {
    if (const std::string home = Environment("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return "/";
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    // Zero rather than 1 also makes GNU getopt reset its internal scanning state.
    optind = 0;  // start afresh, also when parsed more than once
    opterr = 0;  // the messages are ours, in German
    int id = 0;
    // Server settings gather here on their own. Without --serve they are still parsed and checked,
    // and then dropped.
    bool serving = false;
    ServeOptions serve;
    while ((id = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1) {
        switch (id) {
        case kConsole:
            options.console = true;
            break;
        case kDir:
            // "--dir=" passes an empty value, which is refused here instead of falling back to the
            // current directory.
            if (*optarg == '\0') return UsageError("--dir erwartet ein Verzeichnis.");
            options.directory = optarg;
            break;
        case kTrace:
            options.trace = true;
            break;
        case kSeed:
            options.seed = ParseSeed(optarg);
            // The seed is stored before the check, but on failure the whole result is dropped.
            if (!options.seed) return UsageError("--seed erwartet eine ganze Zahl ab 0.");
            break;
        case kNoHistory:
            options.history = false;
            break;
        case kNoStatistics:
            options.statistics = false;
            break;
        case kColor: {
            const std::optional<ColorChoice> color = ParseColor(optarg);
            if (!color) return UsageError("--color erwartet auto, always oder never.");
            options.color = *color;
            break;
        }
        case kOpenPages:
            options.openPages = true;
            break;
        // Help and version end parsing on the spot, so later options are not checked; an option
        // error met earlier still wins.
        case kHelp:
            Print(stdout, kUsage);
            parsed.exitCode = 0;
            return parsed;
        case kVersion:
            // FRAGOLIN_VERSION is a string literal joined with its neighbours at compile time.
            Print(stdout, "fragolin " FRAGOLIN_VERSION "\n");
            parsed.exitCode = 0;
            return parsed;
        case kArticleUrlPrefix:
            // Stored as Windows-1252 like the texts these settings go into.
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
        case kIdleMinutes: {
            const std::optional<int> minutes = ParsePositive(optarg);
            // Values outside 1 to kMaxIdleMinutes are refused rather than clamped.
            if (!minutes || *minutes > kMaxIdleMinutes) {
                return UsageError("--idle-minutes erwartet eine ganze Zahl von 1 bis " + std::to_string(kMaxIdleMinutes) +
                                  " (eine Woche).");
            }
            serve.idleMinutes = *minutes;
            break;
        }
        case kClientDialogs:
        case kClientRequests:
        case kMaxConnections:
        case kMaxDialogs: {
            const std::optional<int> value = ParsePositive(optarg);
            if (!value) return UsageError("Die Grenzen des Servers sind ganze Zahlen ab 1.");
            // The case labels leave only these four ids, so the last branch stands for
            // kMaxDialogs.
            int ServeOptions::*const field = id == kClientDialogs    ? &ServeOptions::dialogsPerClient
                                             : id == kClientRequests ? &ServeOptions::requestsPerMinute
                                             : id == kMaxConnections ? &ServeOptions::connections
                                                                     : &ServeOptions::dialogs;
            serve.*field = *value;
            break;
        }
        case kTrustedProxy: {
            const std::optional<std::string> address = ParseAddress(optarg);
            if (!address) return UsageError("--trusted-proxy erwartet eine IP-Adresse wie 127.0.0.1 oder ::1.");
            // The canonical form is stored, so "::1" and "0:0:0:0:0:0:0:1" give the same entry; a
            // repeated address is stored again.
            serve.trustedProxies.push_back(*address);
            break;
        }
        case kPublicHost:
            if (*optarg == '\0') return UsageError("--public-host erwartet einen Namen wie fragolin.example.org.");
            // Names are kept as typed; only an empty one is refused.
            serve.publicHosts.emplace_back(optarg);
            break;
        // Both '?' and ':' from getopt_long end up here.
        default:
            return OptionError(id, argv);
        }
    }
    // The server's address may follow --serve as an argument of its own.
    if (serving && optind == argc - 1) serve.address = argv[optind++];
    // The address is taken only when exactly one non-option argument is left; with two left,
    // neither is taken and the first is named as unexpected.
    if (serving) options.serve = serve;
    // Without --serve any non-option argument is an error.
    if (optind < argc) return UsageError("Unerwartetes Argument: " + Utf8ToCp1252(argv[optind]));
    return parsed;
}

// A relative or unset XDG_DATA_HOME is ignored: XDG_DATA_HOME=data leads to
// ~/.local/share/fragolin.
std::filesystem::path XdgDataDirectory() {
    const std::filesystem::path dataHome = Environment("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return dataHome / "fragolin";
    return HomeDirectory() / ".local" / "share" / "fragolin";
}

// --dir always wins. The data directory is used for the window front end only when standard input
// is not a terminal, as when it is started from a menu; every other case uses the current
// directory.
std::filesystem::path DataDirectory(const Options& options, DialogPlace place) {
    if (options.directory) return *options.directory;
    if (place == DialogPlace::Windows && !isatty(STDIN_FILENO)) return XdgDataDirectory();
    return ".";
}

}  // namespace fragolin
