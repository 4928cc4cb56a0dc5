// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/person_shift.hpp"

namespace fragolin {

std::string LookupVerb(std::string_view, int, int) { return {}; }
void VerbToFirstPerson(std::string&) {}
void VerbToSecondPerson(std::string&) {}
void SwapPronouns(TurnState&) {}
void ShiftPerson(TurnState&) {}

}  // namespace fragolin
