// A turn takes time linear in the length of the input: one dialog whose lines are
// each about a megabyte long, in the shapes the rules walk over (words, one endless
// word, numbers and operators, commas), must end within a fixed budget.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t kLineLength = 1 << 20;
// Far above what a linear pass over these lines takes, even under the sanitizers, and
// far below what a pass quadratic in the line length would take.
constexpr std::chrono::seconds kBudget{60};

std::string Repeated(const std::string& piece) {
    std::string line;
    while (line.size() < kLineLength) line += piece;
    return line;
}

}  // namespace

int main() {
    const std::string pieces[] = {
        "Ich glaube, dass du mich verstehst ", "x", "3 + 4 * ", "ich du ", ", ",
        "Wer ist Konrad ", "?", " ", "Sie wiederholen sich. ",
    };
    std::string input = "Hans\n";
    for (const std::string& piece : pieces) {
        input += Repeated(piece) + "?\n";
        input += Repeated(piece) + ".\n";
    }
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    const auto took = std::chrono::steady_clock::now() - start;
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 1000.0;
    std::printf("%zu lines of about %zu bytes in %.1f s\n", std::size(pieces) * 2, kLineLength, seconds);
    return took <= kBudget ? 0 : 1;
}
