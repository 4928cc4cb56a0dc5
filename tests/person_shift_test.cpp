// Verb table, the two verb rules, the pronoun swap and the shift of "ich"/"du".
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/person_shift.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// An input word and the text the call under test must turn it into.
struct WordCase {
    const char* word;
    const char* expected;
};

// Slots start at 1: WordCount is raised before each Set, so the first word lands in slot 1 and
// WordCount ends equal to the number of words. nounPos 0 leaves no noun slot set.
TurnState TurnWith(std::initializer_list<const char*> words, int nounPos = 0) {
    TurnState t;
    for (const char* word : words) t.Words.Set(++t.WordCount, word);
    t.NounPos = nounPos;
    return t;
}

// Only slots 1 to WordCount are collected, so text set above WordCount is not compared.
std::vector<std::string> SlotsOf(const TurnState& t) {
    std::vector<std::string> slots;
    for (int j = 1; j <= t.WordCount; ++j) slots.push_back(t.Words[j]);
    return slots;
}

// In these calls column 2 holds the du form and column 1 the ich form, and the first matching row
// is returned. No match, a word from the wrong column, an empty word and a 30-character word all
// give an empty string.
TEST(VerbTableTest, LookupFindsTheFirstMatchingRowOrNothing) {
    EXPECT_EQ(LookupVerb("hast", 2, 1), "habe");
    EXPECT_EQ(LookupVerb("hab", 1, 2), "hast");
    EXPECT_EQ(LookupVerb("unterhältst"_w, 2, 1), "unterhalte");
    EXPECT_EQ(LookupVerb("geht", 2, 1), "");
    EXPECT_EQ(LookupVerb("habe", 2, 1), "");  // wrong column
    EXPECT_EQ(LookupVerb("", 1, 2), "");
    EXPECT_EQ(LookupVerb(std::string(30, 'x'), 1, 2), "");
}

// Every irregular pair, written out here rather than taken from the program's table,
// so that a pair changed there fails here.
constexpr WordCase kIrregularPairs[] = {
    {"habe", "hast"},         {"hab", "hast"},          {"bin", "bist"},
    {"werde", "wirst"},       {"esse", "isst"},         {"gebe", "gibst"},
    {"gefalle", "gefällst"_w}, {"spreche", "sprichst"}, {"sehe", "siehst"},
    {"nehme", "nimmst"},      {"werfe", "wirfst"},      {"war", "warst"},
    {"finde", "findest"},     {"falle", "fällst"_w},     {"lasse", "lässt"_w},
    {"rate", "rätst"_w},       {"schlafe", "schläfst"_w}, {"trage", "trägst"_w},
    {"lese", "liest"},        {"fange", "fängst"_w},     {"lade", "lädst"_w},
    {"fahre", "fährst"_w},     {"vergesse", "vergisst"}, {"verrate", "verrätst"_w},
    {"muss", "musst"},        {"schlage", "schlägst"_w}, {"unterhalte", "unterhältst"_w},
};

// The count check makes a row added to kVerbTable without a pair here fail. Each pair must go to
// the du form and back.
TEST(VerbTableTest, EveryIrregularPairShiftsBothWays) {
    EXPECT_EQ(std::size(kIrregularPairs), kVerbTable.size());
    for (const WordCase& pair : kIrregularPairs) {
        std::string second = pair.word;
        VerbToSecondPerson(second);
        EXPECT_EQ(second, pair.expected) << pair.word;
        std::string first = pair.expected;
        VerbToFirstPerson(first);
        // "hast" stands twice; the first row wins, so it always goes back to "habe".
        EXPECT_EQ(first, std::string_view(pair.word) == "hab" ? "habe" : pair.word) << pair.expected;
    }
}

// A du form ending in "st" usually becomes an ich form ending in "e" ("machst" to "mache"). Modal
// verbs just drop "st" ("kannst" to "kann"), and "ist", "sonst" and "selbst" stay as they are.
// "zt" becomes "ze", and "hältst" loses its umlaut to "halte". "st" alone, "geht" and the empty
// word are unchanged.
TEST(VerbToFirstPersonTest, ChangesDuFormsToIchForms) {
    constexpr WordCase kCases[] = {
        {"kannst", "kann"},       {"sollst", "soll"},         {"willst", "will"},
        {"magst", "mag"},         {"machst", "mache"},        {"tust", "tue"},
        {"arbeitest", "arbeite"}, {"küsst"_w, "küsse"_w},         {"passt", "passe"},
        {"hast", "habe"},         {"bist", "bin"},            {"liest", "lese"},
        {"ist", "ist"},           {"sonst", "sonst"},         {"selbst", "selbst"},
        {"fast", "fae"},          {"putzt", "putze"},         {"sitzt", "sitze"},
        {"heißt"_w, "heiß"_w},        {"hältst"_w, "halte"},        {"behältst"_w, "behalte"},
        {"unterhältst"_w, "unterhalte"}, {"geht", "geht"},      {"", ""},
        {"st", "st"},             {"zt", "ze"},
    };
    for (const WordCase& c : kCases) {
        std::string word = c.word;
        VerbToFirstPerson(word);
        EXPECT_EQ(word, c.expected) << c.word;
    }
}

// A final "e" is replaced by "st", and any other ending gets "st" added, so "e" and the empty word
// both become "st". After z or ß only "t" is added. Stems in "te" or "de" take "est", and "halte"
// also gains an umlaut. The 24-letter word would grow to 26 and is cut back to 24, which leaves it
// unchanged.
TEST(VerbToSecondPersonTest, ChangesIchFormsToDuForms) {
    constexpr WordCase kCases[] = {
        {"mache", "machst"},   {"arbeite", "arbeitest"}, {"rede", "redest"},
        {"tanze", "tanzt"},    {"heiße"_w, "heißt"_w},       {"kann", "kannst"},
        {"soll", "sollst"},    {"halte", "hältest"_w},     {"behalte", "behältest"_w},
        {"muss", "musst"},     {"bin", "bist"},          {"war", "warst"},
        {"keine", "keinst"},   {"hab", "hast"},          {"unterhalte", "unterhältst"_w},
        {"e", "st"},           {"", "st"},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},  // cut back to 24
    };
    for (const WordCase& c : kCases) {
        std::string word = c.word;
        VerbToSecondPerson(word);
        EXPECT_EQ(word, c.expected) << c.word;
    }
}

// Only whole words match, in lower case or with a capital first letter: "DIR", "Dichter" and
// "mirko" stay. Results are lower case ("Dir" becomes "mir"), and "meins" and "meinst" are not
// pronouns here.
TEST(SwapPronounsTest, TradesMyAndYourFormsInEverySlot) {
    TurnState t = TurnWith({"Dir", "Deine", "mich", "meinem", "meins", "meinst", "meinen", "DIR",
                            "dir", "dich", "dein", "mir", "mein", "Meine", "Dichter", "mirko"});
    SwapPronouns(t);
    EXPECT_EQ(SlotsOf(t), (std::vector<std::string>{"mir", "meine", "dich", "deinem", "meins",
                                                    "meinst", "deinen", "DIR", "mir", "mich",
                                                    "mein", "dir", "dein", "deine", "Dichter",
                                                    "mirko"}));
}

// Slot 2 lies above WordCount 1, so SwapPronouns must leave it alone.
TEST(SwapPronounsTest, LeavesSlotsAboveWordCount) {
    TurnState t = TurnWith({"Dir"});
    t.Words.Set(2, "Mir");
    SwapPronouns(t);
    EXPECT_EQ(t.Words[1], "mir");
    EXPECT_EQ(t.Words[2], "Mir");
}

// In these cases a pronoun in slot 3 or later is swapped, while those in slots 1 and 2 stay. Verbs
// beside it, or two slots on as with "habe", change person to match. The noun slot keeps its word,
// but the same word in slot 5 becomes "Liebst".
TEST(ShiftPersonTest, ShiftsPronounsAndTheVerbsAroundThem) {
    struct Case {
        std::initializer_list<const char*> words;
        int nounPos;
        std::vector<std::string> expected;
    };
    const Case kCases[] = {
        {{"Das", "kann", "ich", "nicht"}, 0, {"Das", "kannst", "du", "nicht"}},
        {{"Das", "kannst", "du", "nicht"}, 0, {"Das", "kann", "ich", "nicht"}},
        {{"Ich", "glaube", ",", "dass", "ich", "das", "habe"}, 0,
         {"Ich", "glaube", ",", "dass", "du", "das", "hast"}},
        // Two words: nothing is tested, even "du" in slot 2.
        {{"kannst", "du"}, 0, {"kannst", "du"}},
        // The noun slot keeps its form; the same word elsewhere is shifted.
        {{"Was", "ist", "ich", "Liebe", "Liebe"}, 4, {"Was", "ist", "du", "Liebe", "Liebst"}},
        {{"Was", "weißt"_w, "Du", "heute"}, 0, {"Was", "weiß"_w, "ich", "heute"}},
        // A later pronoun shifts again over what the earlier one changed.
        {{"Ob", "ich", "du", "bin", "ich"}, 0, {"Ob", "ich", "ich", "bist", "du"}},
        {{"weil", "ich", "bin", "ich", "war"}, 0, {"weil", "ich", "bist", "du", "warst"}},
    };
    for (const Case& c : kCases) {
        TurnState t = TurnWith(c.words, c.nounPos);
        ShiftPerson(t);
        EXPECT_EQ(SlotsOf(t), c.expected) << c.expected.front();
    }
}

}  // namespace
}  // namespace fragolin::test
