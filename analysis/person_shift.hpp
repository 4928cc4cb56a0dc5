#pragma once
// Shifting pronouns and verbs between "ich" and "du".
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/turn_state.hpp"

namespace fragolin {

// Irregular verbs: ich-form, du-form.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kVerbTable = {{
    {"habe", "hast"}, {"hab", "hast"}, {"bin", "bist"}, {"werde", "wirst"},
    {"esse", "isst"}, {"gebe", "gibst"}, {"gefalle", "gefällst"}, {"spreche", "sprichst"},
    {"sehe", "siehst"}, {"nehme", "nimmst"}, {"werfe", "wirfst"}, {"war", "warst"},
    {"finde", "findest"}, {"falle", "fällst"}, {"lasse", "lässt"}, {"rate", "rätst"},
    {"schlafe", "schläfst"}, {"trage", "trägst"}, {"lese", "liest"}, {"fange", "fängst"},
    {"lade", "lädst"}, {"fahre", "fährst"}, {"vergesse", "vergisst"}, {"verrate", "verrätst"},
    {"muss", "musst"}, {"schlage", "schlägst"}, {"unterhalte", "unterhältst"},
}};

// Columns: 1 = ich-form, 2 = du-form. Empty when no row matches.
std::string LookupVerb(std::string_view word, int fromColumn, int toColumn);
void VerbToFirstPerson(std::string& word);
void VerbToSecondPerson(std::string& word);
void SwapPronouns(TurnState& t);
void ShiftPerson(TurnState& t);

}  // namespace fragolin
