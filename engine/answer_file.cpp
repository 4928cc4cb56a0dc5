// The question-answer file: created with one seeded pair, read pair by pair from
// the top, and only ever appended to.
#include "engine/answer_file.hpp"

#include <fcntl.h>

#include <string>
#include <utility>
#include <vector>

#include "text/data_file.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// Stored questions and keys are compared on their first 30 characters.
constexpr std::size_t kKeyLength = 30;

struct StoredPair {
    std::string_view question;
    std::string_view answer;
};

[[noreturn]] void ThrowUnreadable() {
    throw FileError("Die Frage-Antwort-Datei plaudo.ant kann nicht gelesen werden.");
}

std::vector<std::string> ReadAnswerFile(const std::filesystem::path& directory) {
    auto lines = ReadLines(directory, kAnswerFileName);
    if (!lines) ThrowUnreadable();
    return std::move(*lines);
}

// The pairs from the top; an odd last line is a question with an empty answer.
std::vector<StoredPair> Pairs(const std::vector<std::string>& lines) {
    std::vector<StoredPair> pairs;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        pairs.push_back({lines[i], i + 1 < lines.size() ? std::string_view(lines[i + 1])
                                                         : std::string_view()});
    }
    return pairs;
}

std::string ComparisonKey(std::string_view text) { return UpperAZ(text.substr(0, kKeyLength)); }

}  // namespace

bool CreateAnswerFile(const std::filesystem::path& directory) {
    if (!FileExists(directory, kAnswerFileName)) {
        try {
            AppendLines(directory, kAnswerFileName,
                        {std::string(kSeedQuestion), std::string(kSeedAnswer)}, true);
        } catch (const FileError& error) {
            throw FileError("Die Frage-Antwort-Datei plaudo.ant kann nicht angelegt werden (" +
                            std::string(error.what()) + ").");
        }
        return true;
    }
    // Only a check that the file can be opened: nothing is read at start.
    if (!OpenRegularFile(PathFor(directory, kAnswerFileName), O_RDONLY)) ThrowUnreadable();
    return false;
}

FoundAnswer FindAnswer(const std::filesystem::path& directory, std::string_view key) {
    const std::vector<std::string> lines = ReadAnswerFile(directory);
    const std::string wanted = ComparisonKey(key);
    for (const StoredPair& pair : Pairs(lines)) {
        if (ComparisonKey(pair.question) == wanted) return {true, std::string(pair.answer)};
    }
    return {};
}

FoundQuestion FindQuestionAbout(const std::filesystem::path& directory, std::string_view word) {
    const std::vector<std::string> lines = ReadAnswerFile(directory);
    FoundQuestion result;
    for (const StoredPair& pair : Pairs(lines)) {
        if (Contains(pair.question, word)) {
            result.found = true;
            result.question = pair.question;
            result.answer = pair.answer;
            return result;
        }
        result.lastQuestion = pair.question;
        result.answer = pair.answer;
    }
    return result;
}

void LearnAnswer(const std::filesystem::path& directory, std::string_view question,
                 std::string_view answer) {
    // A file of an odd number of lines ends in a question without its answer: that
    // answer is written empty first, as the readers take it, so the new pair stays a pair.
    std::vector<std::string> lines;
    const std::optional<std::vector<std::string>> stored = ReadLines(directory, kAnswerFileName);
    if (stored && stored->size() % 2 != 0) lines.emplace_back();
    lines.emplace_back(question);
    lines.emplace_back(answer);
    try {
        AppendLines(directory, kAnswerFileName, lines);
    } catch (const FileError& error) {
        throw FileError("Die Frage-Antwort-Datei plaudo.ant fehlt oder kann nicht beschrieben "
                        "werden (" + std::string(error.what()) + ").");
    }
}

// The lookup of the question path: a question stored under QuestionKey (first 30
// characters, case of a to z ignored) is answered with its stored answer, unchanged.
bool ReplyEngine::AnswerFromFile() {
    const FoundAnswer found = FindAnswer(services.workingDirectory, s.QuestionKey);
    if (!found.found) return false;
    Append(found.answer);
    return true;
}

}  // namespace fragolin
