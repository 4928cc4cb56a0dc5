// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/word_forms.hpp"

namespace fragolin {

std::string NumberToWords(int64_t value, bool) { return std::to_string(value); }
int32_t WordToNumber(std::string_view) { return kNoNumber; }
bool IsArticle(std::string_view) { return false; }

}  // namespace fragolin
