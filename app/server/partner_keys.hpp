#pragma once
// Which browser may hold a partner's dialogs on the web. A name used there for the
// first time gets a key, an unguessable token that only that browser keeps (as a
// cookie); the data directory keeps the key's SHA-256, never the key itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fragolin {

// Bytes from the system's random source, as lower-case hex.
std::string RandomHex(std::size_t bytes);
uint64_t RandomSeed();

// SHA-256 of the bytes, as lower-case hex.
std::string Sha256Hex(std::string_view bytes);

// The cookie that holds the key for this partner name (one cookie per name, so one
// browser can keep several partners).
std::string KeyCookieName(std::string_view partnerName);

inline constexpr std::string_view kKeyFileName = "plaudo.key";

class PartnerKeys {
public:
    explicit PartnerKeys(std::filesystem::path directory) : directory_(std::move(directory)) {}

    struct Claim {
        bool allowed = false;
        std::string newKey;  // set when the name was free and is now this caller's
    };
    // Allowed when the presented key is the name's key, or when the name is free:
    // no key and no transcript yet, in which case a new key is made and stored.
    // A name with a transcript but no key (from the terminal or the windows) is
    // never handed out here. Throws FileError when the key file cannot be used.
    Claim ClaimName(std::string_view partnerName, std::string_view presentedKey);

private:
    std::filesystem::path directory_;
};

}  // namespace fragolin
