// The phrase tables: entries fit their capacities, and the indices the rules use land
// on the right texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "core/phrases.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Expected shape of one phrase table: how many entries it holds and the longest entry, in bytes,
// that its slot allows.
struct Table {
    const char* name;
    // A view over the table's own array, so its size is the real entry count.
    std::span<const std::string_view> entries;
    std::size_t size;
    std::size_t capacity;
};

// StockAnswers is left out of this list and checked by count alone below.
const Table kTables[] = {
    {"Intensifiers", kIntensifiers, 6, 24},
    {"Qualities", kQualities, 6, 24},
    {"Acknowledgements", kAcknowledgements, 11, 30},
    {"Contradictions", kContradictions, 5, 21},
    {"Modalities", kModalities, 9, 24},
    {"Remarks", kRemarks, 10, kRemarkCapacity},
    {"Uncertainties", kUncertainties, 5, 24},
    {"Adverbs", kAdverbs, 5, 24},
    {"ReasonOpeners", kReasonOpeners, 5, 24},
    {"WhyWords", kWhyWords, 5, 21},
    {"Reactions", kReactions, 5, 24},
};

// Largest byte length in the span, found by a running maximum; 0 for an empty span.
std::size_t LongestEntry(std::span<const std::string_view> entries) {
    std::size_t longest = 0;
    for (auto entry : entries) longest = std::max(longest, entry.size());
    return longest;
}

TEST(PhrasesTest, TablesHaveTheirSizesAndFitTheirCapacities) {
    for (const auto& table : kTables) {
        EXPECT_EQ(table.entries.size(), table.size) << table.name;
        EXPECT_LE(LongestEntry(table.entries), table.capacity) << table.name;
        // The reply texts around a drawn entry bring their own spaces, so an entry may not be
        // empty or start or end with a space.
        for (auto entry : table.entries) {
            EXPECT_FALSE(entry.empty()) << table.name;
            EXPECT_NE(entry.front(), ' ') << table.name << ": " << entry;
            EXPECT_NE(entry.back(), ' ') << table.name << ": " << entry;
        }
    }
    EXPECT_EQ(kStockAnswers.size(), 5u);
}

// The _w literals are Windows-1252, one byte per umlaut, so byte length is character count: "Ich
// würde eher sagen:" is 21 bytes and fills the Contradictions capacity of 21 exactly, as the 24
// bytes of the Reactions entry fill 24.
TEST(PhrasesTest, LongestEntriesCountUmlautsAsOneCharacter) {
    EXPECT_EQ(kWhyWords[4], "Wieso um aller Welt");
    EXPECT_EQ(LongestEntry(kWhyWords), 19u);
    EXPECT_EQ(kContradictions[1], "Ich würde eher sagen:"_w);
    EXPECT_EQ(LongestEntry(kContradictions), 21u);
    EXPECT_EQ(kReactions[4], "hängt mir zum Halse raus"_w);
    EXPECT_EQ(LongestEntry(kReactions), 24u);
    EXPECT_EQ(kAcknowledgements[5], "Na ja, wenn du das denkst...");
    EXPECT_EQ(LongestEntry(kAcknowledgements), 28u);
}

// Spot checks at the first, last or a middle index of each table, so a reordering or a dropped
// entry fails here too.
TEST(PhrasesTest, EntriesStandAtTheirIndices) {
    EXPECT_EQ(kIntensifiers[5], "nicht");
    EXPECT_EQ(kQualities[3], "ungewöhnlich"_w);
    EXPECT_EQ(kAcknowledgements[10], "Das merke ich mir.");
    EXPECT_EQ(kContradictions[4], "Keineswegs, sondern");
    EXPECT_EQ(kModalities[8], "Ja, natürlich"_w);
    EXPECT_EQ(kRemarks[0], "Das weiß ich selbst am besten."_w);
    EXPECT_EQ(kRemarks[9], "Stelle mir eine Rechenaufgabe!");
    EXPECT_EQ(kStockAnswers[1], "Dies kannst du durch intensives Nachdenken selbst herausbekommen");
    EXPECT_EQ(kStockAnswers[4], "Es ist besser, wenn du Sachfragen stellst");
    EXPECT_EQ(kUncertainties[4], "Nur Gott allein weiß"_w);
    EXPECT_EQ(kAdverbs[2], "in der Regel");
    EXPECT_EQ(kReasonOpeners[4], "Bestimmt wegen");
    EXPECT_EQ(kWhyWords[0], "Warum");
    EXPECT_EQ(kReactions[0], "kann jeder sagen");
}

// Only the first kRemarks.size() entries are compared; whatever RemarksAtStart holds beyond them
// is not checked.
TEST(PhrasesTest, RemarksStartAsTheConstantTable) {
    const auto remarks = RemarksAtStart();
    for (std::size_t i = 0; i < kRemarks.size(); ++i) EXPECT_EQ(remarks[i], kRemarks[i]);
}

}  // namespace
}  // namespace fragolin::test
