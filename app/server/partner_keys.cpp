/*
 * Makes random hex tokens and seeds from getrandom, SHA-256 hashes through OpenSSL's EVP
 * interface, and decides which caller may use a partner name on the web. ClaimName opens the key
 * file in the data directory and holds an exclusive lock on it while it reads the lines. It then
 * either compares the presented key's hash with the stored one in constant time, or appends the
 * hash of a fresh key for a name that has neither a stored hash nor a transcript. Cookie names
 * come from a shortened hash of the partner name.
 */
#include "app/server/partner_keys.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "core/dialog_state.hpp"
#include "text/data_file.hpp"
#include "text/file_lines.hpp"
#include "text/line_file.hpp"

namespace fragolin {
namespace {

constexpr std::size_t kKeyBytes = 32;
// SHA-256's 32 bytes as two hex digits each; StoredHash expects the blank right after these 64
// characters.
constexpr std::size_t kHashHexLength = 64;
constexpr std::size_t kCookieHashLength = 24;

// Each byte becomes two digits, high nibble first: the byte 0x3A gives "3a", so the result is
// always twice as long as count.
std::string ToHex(const unsigned char* bytes, std::size_t count) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

// getrandom may fill fewer bytes than asked or be interrupted by a signal, so this loops until all
// count bytes are set, retries on EINTR and throws on any other failure; a count of 0 returns at
// once.
void FillRandom(unsigned char* bytes, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t n = getrandom(bytes + filled, count - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("getrandom failed");
        filled += static_cast<std::size_t>(n);
    }
}

}  // namespace

// Returns 2 * bytes characters: kKeyBytes of 32 gives a 64-digit key.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    FillRandom(buffer.data(), bytes);
    return ToHex(buffer.data(), bytes);
}

uint64_t RandomSeed() {
    uint64_t seed = 0;
    FillRandom(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
    return seed;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // length comes back as 32 for SHA-256, so the hex text is 64 characters and matches
    // kHashHexLength.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return ToHex(digest, length);
}

std::string KeyCookieName(std::string_view partnerName) {
    // Gives "fragolin_" plus the first 24 hex digits of the name's hash, 33 characters, whatever
    // bytes the partner name holds.
    return "fragolin_" + Sha256Hex(partnerName).substr(0, kCookieHashLength);
}

namespace {

// Each line: the key's hash, a blank, the name. The first line for a name counts.
std::optional<std::string> StoredHash(const FileLines& lines, std::string_view partnerName) {
    // Lines shorter than 65 characters or without a blank at position 64 are skipped, and the name
    // must equal the rest of the line exactly, so a line for "Anna" does not match "Ann".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = lines[i];
        if (line.size() > kHashHexLength && line[kHashHexLength] == ' ' &&
            std::string_view(line).substr(kHashHexLength + 1) == partnerName) {
            return line.substr(0, kHashHexLength);
        }
    }
    return std::nullopt;
}

}  // namespace

// The key file stays locked from the lookup to the append, so that two requests (or
// two servers on one directory) cannot hand out one name twice.
PartnerKeys::Claim PartnerKeys::ClaimName(std::string_view partnerName, std::string_view presentedKey) {
    const std::filesystem::path path = PathFor(directory_, kKeyFileName);
    // O_APPEND puts every write at the end of the file, and O_CREAT lets the first claim create
    // the file.
    const FileHandle file = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT);
    // The lock lives until the function returns, on every path including the early returns and the
    // throws.
    const FileLock lock = FileLock::Wait(file.get(), FileLock::Kind::Exclusive, path);
    if (const std::optional<std::string> stored = StoredHash(FileLines(ReadAll(file.get(), path)), partnerName)) {
        const std::string presented = Sha256Hex(presentedKey);
        // An empty key is refused outright; CRYPTO_memcmp compares all 64 digits however early
        // they differ, and a known name never gets a newKey.
        return {!presentedKey.empty() && CRYPTO_memcmp(presented.data(), stored->data(), kHashHexLength) == 0, {}};
    }
    // A name with a transcript but no stored hash yields the default Claim, which is not allowed.
    if (FileExists(directory_, NewDialogState(partnerName).TranscriptFile)) return {};
    Claim claim{true, RandomHex(kKeyBytes)};
    // If the file ends mid-line, a CRLF goes first so the new entry does not join the previous
    // line.
    const std::string lineStart = EndsWithoutLineEnd(file.get()) ? "\r\n" : "";
    // Only the hash is written; the key itself leaves this function once, in claim.newKey.
    AppendWhole(file.get(), lineStart + Sha256Hex(claim.newKey) + " " + std::string(partnerName) + "\r\n", path);
    return claim;
}

}  // namespace fragolin
