#pragma once
// The question-answer file: pairs of lines, question then answer, only ever appended to.
#include <filesystem>
#include <string>
#include <string_view>
#include "text/windows1252.hpp"

namespace fragolin {

inline constexpr std::string_view kAnswerFileName = "plaudo.ant";
inline constexpr std::string_view kSeedQuestion = "Wer hat dich programmiert?";
inline constexpr std::string_view kSeedAnswer =
    "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w;

// Creates and seeds the file when missing (true when created); else checks that it
// can be read. Throws FileError on failure.
bool CreateAnswerFile(const std::filesystem::path& directory);

struct FoundAnswer {
    bool found = false;
    std::string answer;
};
FoundAnswer FindAnswer(const std::filesystem::path& directory, std::string_view key);

struct FoundQuestion {
    bool found = false;
    std::string question;
    std::string answer;
    std::string lastQuestion;
};
FoundQuestion FindQuestionAbout(const std::filesystem::path& directory, std::string_view word);

void LearnAnswer(const std::filesystem::path& directory, std::string_view question,
                 std::string_view answer);

}  // namespace fragolin
