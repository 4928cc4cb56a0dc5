// Not built yet: placeholders so the cascade links; each rule passes.
#include "engine/answer_file.hpp"
#include "engine/plaudo.hpp"

namespace fragolin {

bool CreateAnswerFile(const std::filesystem::path&) { return false; }
FoundAnswer FindAnswer(const std::filesystem::path&, std::string_view) { return {}; }
FoundQuestion FindQuestionAbout(const std::filesystem::path&, std::string_view) { return {}; }
void LearnAnswer(const std::filesystem::path&, std::string_view, std::string_view) {}
bool ReplyEngine::AnswerFromFile() { return false; }

}  // namespace fragolin
