/*
 * Holds the table of irregular verbs and declares the person shift built on it. LookupVerb returns
 * the first row whose column matches, so the du-form "hast" maps back to "habe", never to "hab".
 * The verb changers try the table first and fall back on ending rules. ShiftPerson swaps "ich" and
 * "du" from slot 3 on and re-forms the words from the slot before the pronoun, the noun slot
 * excepted.
 */
#pragma once
// Shifting pronouns and verbs between "ich" and "du".
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/turn_state.hpp"
#include "text/windows1252.hpp"

namespace fragolin {

// Irregular verbs: ich-form, du-form.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kVerbTable = {{
    {"habe", "hast"}, {"hab", "hast"}, {"bin", "bist"}, {"werde", "wirst"},
    {"esse", "isst"}, {"gebe", "gibst"}, {"gefalle", "gefällst"_w}, {"spreche", "sprichst"},
    {"sehe", "siehst"}, {"nehme", "nimmst"}, {"werfe", "wirfst"}, {"war", "warst"},
    {"finde", "findest"}, {"falle", "fällst"_w}, {"lasse", "lässt"_w}, {"rate", "rätst"_w},
    {"schlafe", "schläfst"_w}, {"trage", "trägst"_w}, {"lese", "liest"}, {"fange", "fängst"_w},
    {"lade", "lädst"_w}, {"fahre", "fährst"_w}, {"vergesse", "vergisst"}, {"verrate", "verrätst"_w},
    {"muss", "musst"}, {"schlage", "schlägst"_w}, {"unterhalte", "unterhältst"_w},
}};

// Columns: 1 = ich-form, 2 = du-form. Empty when no row matches.
std::string LookupVerb(std::string_view word, int fromColumn, int toColumn);
// Table or ending rules, then CutWord: "machst" gives "mache".
void VerbToFirstPerson(std::string& word);
void VerbToSecondPerson(std::string& word);
void SwapPronouns(TurnState& t);
void ShiftPerson(TurnState& t);

}  // namespace fragolin
