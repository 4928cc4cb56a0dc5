// Shifting pronouns and verbs between "ich" and "du". The rules look at the
// letters of a word alone, so they change anything that looks like a verb form.
#include "analysis/person_shift.hpp"

#include "text/text.hpp"

namespace fragolin {
namespace {

std::string_view Column(const std::pair<std::string_view, std::string_view>& row, int column) {
    return column == 1 ? row.first : row.second;
}

// Replaces the word by its table form in the other column; false when no row matches.
bool ReplaceFromTable(std::string& word, int fromColumn, int toColumn) {
    std::string entry = LookupVerb(word, fromColumn, toColumn);
    if (entry.empty()) return false;
    word = std::move(entry);
    return true;
}

// Removes the du-ending "st" and gives the ich-ending: *machst* -> *mache*, *küsst* -> *küsse*.
void DropSecondPersonEnding(std::string& word) {
    word.resize(word.size() - 2);
    if (EndsWith(word, "s")) word += 's';
    if (!EndsWith(word, "nn") && !EndsWith(word, "ll") && word != "mag" && !EndsWith(word, "e")) {
        word += 'e';
    }
}

// The du-form rules for words the table does not hold.
void ApplyFirstPersonRules(std::string& word) {
    constexpr std::string_view kHeldForm = "hältst"_w;
    if (const std::size_t at = FindPos(word, kHeldForm); at != 0) {
        word.replace(at - 1, kHeldForm.size(), "halte");
    } else if (word.size() > 3 && EndsWith(word, "st") && word != "sonst" && word != "selbst") {
        DropSecondPersonEnding(word);
    } else if (EndsWith(word, "zt")) {
        word.back() = 'e';
    } else if (EndsWith(word, "ßt"_w)) {
        word.pop_back();
    }
}

// The ich-form rules for words the table does not hold: *mache* -> *machst*,
// *rede* -> *redest*, *tanze* -> *tanzt*, *halte* -> *hältest*.
void ApplySecondPersonRules(std::string& word) {
    if (const std::size_t at = FindPos(word, "halt"); at != 0) word[at] = u'ä'_w;
    const char beforeLast = word.size() >= 2 ? word[word.size() - 2] : '\0';
    if (EndsWith(word, "e") && beforeLast != 't' && beforeLast != 'd') word.pop_back();
    word += (EndsWith(word, "s") || EndsWith(word, "ß"_w) || EndsWith(word, "z")) ? "t" : "st";
}

bool IsShortModalForm(std::string_view word) {
    return word == "kann" || word == "soll" || word == "muss" || word == "bin" || word == "war";
}

// A word that the shift from "ich" to "du" treats as an ich-form of a verb.
bool LooksLikeFirstPersonVerb(std::string_view word) {
    return (EndsWith(word, "e") && word.size() > 3) || IsShortModalForm(word);
}

// Applies a verb rule to every slot from first to WordCount, the noun slot excepted.
template <typename Change>
void ShiftVerbsFrom(TurnState& t, int first, Change change) {
    for (int j = first; j <= t.WordCount; ++j) {
        if (j == t.NounPos) continue;
        std::string word = t.Words[j];
        if (change(word)) t.Words.Set(j, word);
    }
}

}  // namespace

std::string LookupVerb(std::string_view word, int fromColumn, int toColumn) {
    const std::string_view compared = word.substr(0, kWordLength);
    for (const auto& row : kVerbTable) {
        if (Column(row, fromColumn) == compared) return std::string(Column(row, toColumn));
    }
    return {};
}

void VerbToFirstPerson(std::string& word) {
    if (!ReplaceFromTable(word, 2, 1)) ApplyFirstPersonRules(word);
    word = CutWord(word);
}

void VerbToSecondPerson(std::string& word) {
    if (!ReplaceFromTable(word, 1, 2)) ApplySecondPersonRules(word);
    word = CutWord(word);
}

void SwapPronouns(TurnState& t) {
    for (int j = 1; j <= t.WordCount; ++j) {
        std::string word = t.Words[j];
        if (word.empty()) continue;
        std::string copy = word;
        copy[0] = UpperAZ(copy[0]);
        if (copy == "Dir" || copy == "Dich" || StartsWith(copy, "Dein")) {
            word[0] = 'm';
        } else if (copy == "Mir" || copy == "Mich" || copy == "Mein" || StartsWith(copy, "Meine")) {
            word[0] = 'd';
        } else {
            continue;
        }
        t.Words.Set(j, word);
    }
}

void ShiftPerson(TurnState& t) {
    if (t.WordCount < 3) return;
    for (int slot = 3; slot <= t.WordCount; ++slot) {
        const std::string& pronoun = t.Words[slot];
        if (pronoun == "ich") {
            t.Words.Set(slot, "du");
            ShiftVerbsFrom(t, slot - 1, [](std::string& word) {
                if (!LooksLikeFirstPersonVerb(word)) return false;
                VerbToSecondPerson(word);
                return true;
            });
        } else if (pronoun == "du" || pronoun == "Du") {
            t.Words.Set(slot, "ich");
            ShiftVerbsFrom(t, slot - 1, [](std::string& word) {
                VerbToFirstPerson(word);
                return true;
            });
        }
    }
}

}  // namespace fragolin
