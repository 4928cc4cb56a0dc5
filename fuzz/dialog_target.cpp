// A whole dialog through the dialog shell: the first line of the input is the
// partner's name, every further line one turn. The working directory holds a question
// list and learned answers, so that questions, learning, quizzes and lookups happen.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.hpp"

namespace {

constexpr std::size_t kMaxTurns = 100;

constexpr std::string_view kAnswerFile =
    "Wer hat dich programmiert?\r\n"
    "Konrad Pfeiffer aus Eulenbrunn hat mich eigenh\xE4ndig programmiert.\r\n"
    "Was ist dein Hobby?\r\nIch spiele gern Schach.\r\n"
    "Wo wohnst du?\r\nIn Berlin.\r\n"
    "Wie hei\xDFt die Hauptstadt von Frankreich und warum?\r\nParis, weil es so ist.\r\n"
    "Welches Tier magst du?\r\nDen Hund.\r\n";

constexpr std::string_view kQuestionList =
    "Was ist dein Hobby?\r\nWo wohnst du?\r\nWie alt bist du?\r\nHast du ein Auto?\r\n"
    "Welches Tier magst du?\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace fragolin::fuzz;
    ScratchDirectory::Clear();
    ScratchDirectory::Put("plaudo.ant", kAnswerFile);
    ScratchDirectory::Put("plaudo.frg", kQuestionList);
    RunCheckedDialog(SplitInput(data, size), SeedOf(data, size), kMaxTurns, true);
    return 0;
}
