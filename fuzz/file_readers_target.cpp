// The files read at the start of a dialog, as raw bytes in any encoding with any line
// ends: the partner's transcript, the answer file and the question list. The input is
// two little-endian 16-bit lengths, then the transcript, the answer file and the rest
// as the question list. The transcript is also read as a dialog reads it, in turn and
// from its end; a short dialog then uses all three files.
#include <fcntl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "text/data_file.hpp"
#include "text/earlier_transcript.hpp"
#include "text/line_file.hpp"

namespace {

constexpr std::string_view kPartner = "Hans";

const std::vector<std::string> kTurns = {
    std::string(kPartner),
    "Ich spiele gern Schach.",
    "Wer hat dich programmiert?",
    "Mein Hobby ist Schach.",
    "Schach.",
    "Wer bist du?",
    "Mit wem hast du gesprochen?",
    "Wie hei\xDFt du?",
    "Tsch\xFCss Fragolin",
    "Hallo.",
};

// Takes a part whose length stands in the next two bytes (cut to what is there).
std::string_view TakePart(std::string_view& rest, std::size_t length) {
    const std::string_view part = rest.substr(0, length);
    rest.remove_prefix(part.size());
    return part;
}

std::size_t TakeLength(std::string_view& rest) {
    if (rest.size() < 2) return rest.size();
    const std::size_t length = static_cast<unsigned char>(rest[0]) | (static_cast<unsigned char>(rest[1]) << 8);
    rest.remove_prefix(2);
    return length;
}

// Whatever lines were read from a file come back the same once written.
void RequireRoundTrip(std::string_view name) {
    using namespace fragolin;
    const auto& dir = fuzz::ScratchDirectory::Path();
    const std::optional<std::vector<std::string>> lines = ReadLines(dir, name);
    fuzz::Require(lines.has_value(), "a file that exists can be read", name);
    WriteLinesReplacing(dir, "roundtrip.check", *lines);
    fuzz::Require(ReadLines(dir, "roundtrip.check") == lines, "files written parse back to the same lines",
                  name);
}

// The transcript read on demand gives the lines of the whole file: all of them in turn,
// and the last ones from a tail of any length.
void RequireEarlierLinesAsInTheWholeFile(std::string_view name, std::uint64_t tailBytes) {
    using namespace fragolin;
    const std::filesystem::path path = fuzz::ScratchDirectory::Path() / std::string(name);
    const std::vector<std::string> lines = ReadLines(fuzz::ScratchDirectory::Path(), name).value_or(std::vector<std::string>{});
    const FileHandle file = OpenRegularFile(path, O_RDONLY);
    const EarlierTranscript earlier(file.get(), path);
    std::vector<std::string> handed;
    earlier.ForEachLine([&](std::string_view line) { handed.emplace_back(line); });
    fuzz::Require(handed == lines, "the lines handed out in turn are those of the whole file", name);
    const EarlierTranscript::Tail tail = earlier.LastLines(tailBytes);
    const std::size_t skipped = lines.size() - std::min(tail.lines.size(), lines.size());
    fuzz::Require(tail.lines.size() <= lines.size() && tail.linesBefore == (skipped > 0),
                  "a tail tells whether lines come before it", name);
    for (std::size_t i = 0; i < tail.lines.size(); ++i) {
        fuzz::Require(tail.lines[i] == lines[skipped + i], "a tail holds the last lines of the whole file", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace fragolin::fuzz;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::size_t transcriptLength = TakeLength(rest);
    const std::size_t answerLength = TakeLength(rest);
    const std::string_view transcript = TakePart(rest, transcriptLength);
    const std::string_view answers = TakePart(rest, answerLength);

    ScratchDirectory::Clear();
    ScratchDirectory::Put(std::string(kPartner) + ".txt", transcript);
    ScratchDirectory::Put("plaudo.ant", answers);
    ScratchDirectory::Put("plaudo.frg", rest);
    for (const char* name : {"Hans.txt", "plaudo.ant", "plaudo.frg"}) RequireRoundTrip(name);
    RequireEarlierLinesAsInTheWholeFile("Hans.txt", SeedOf(data, size) % (transcript.size() + 2));
    RunCheckedDialog(kTurns, SeedOf(data, size), kTurns.size(), false);
    return 0;
}
