// Calculations in questions: parsing the chain and the reply with its result.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Fixture that adds Calculate to EngineTest, so each case runs only the parse and answer steps of
// the calculation rather than a whole turn through the cascade.
class ArithmeticTest : public EngineTest {
protected:
    // Both arithmetic steps on the slots; the reply, or empty when none is given.
    std::string Calculate(std::string_view words) {
        TurnState t = TurnWithSlots(words);
        // Every Calculate call in one test shares state, so without this clear a case that yields
        // no reply would return the reply of the case before it.
        state.Answer.clear();
        // Parsing must come first because it stores on t what answering reads: the operand slots,
        // the running value and, for roots, the argument and the approximation flag.
        engine.ParseArithmetic(t);
        engine.AnswerArithmetic(t);
        return state.Answer;
    }
};

struct Case { const char* words; const char* reply; };

// The chain runs left to right without precedence: 3 plus 4 mal 2 gives (3+4)*2 = 14, not 11.
// Division truncates toward zero and adds rund, so 7 / 2 is rund drei and -7 durch 2 is rund minus
// drei. That mark survives a following mal (3*2, rund sechs) but not a following durch.
TEST_F(ArithmeticTest, ChainsRootsAndMarkers) {
    // When the chain meets a word that is no number, the reply covers only the steps before it: 3
    // plus 4 mal x echoes 3 plus 4, and 3 mal x has no complete step, so it gives nothing. An
    // overflowing power ends the chain in the same way, with unendlich as the result of the steps
    // before it. An overflowing power on its own gives no reply.
    constexpr Case kCases[] = {
        {"was ist drei mal vier", "drei mal vier ergibt zwölf."_w},
        {"was ist 12 mal 12", "12 mal 12 ergibt 144."},
        {"was ist 7 / 2", "7 / 2 ergibt rund drei."},
        {"wieviel ist minus drei plus vier", "-drei plus vier ergibt eins."},
        {"was ist 3 plus 4 mal 2", "3 plus 4 mal 2 ergibt 14."},
        {"was ist die Wurzel aus 16", "Die Wurzel aus 16 ist vier."},
        {"was ist die Wurzel aus 10", "Die Wurzel aus 10 ist rund drei."},
        {"was ist die Wurzel aus -9", "Wurzeln aus negativen Zahlen sind nicht erlaubt!"},
        {"was ist die Quadratwurzel aus 0", "ergibt null."},
        {"was ist 5 durch 0", "5 durch 0 ergibt unendlich!"},
        {"was ist 0 durch 0", "0 durch 0 ergibt unbestimmt."},
        {"was ist 2 hoch -1", "2 hoch -1 ergibt unbestimmt."},
        {"was ist 0 minus 1234", "0 minus 1234 ergibt unendlich!"},
        {"was ist 0 weniger 4321", "0 weniger 4321 ergibt unbestimmt."},
        {"5 durch 0 plus 1", "5 durch 0 plus 1 ergibt -1233."},
        {"3 und 4", "3 und 4 ergibt sieben."},
        {"3 * 4 - 20", "3 * 4 - 20 ergibt minus acht."},
        {"minus 3 plus 4", "-3 plus 4 ergibt eins."},
        {"wurzel minus 4", "Wurzeln aus negativen Zahlen sind nicht erlaubt!"},
        {"wurzel aus minus 4", ""},
        {"was ist 7 durch 2 mal 2", "7 durch 2 mal 2 ergibt rund sechs."},
        {"was ist 7 durch 2 durch 1", "7 durch 2 durch 1 ergibt drei."},
        {"was ist -7 durch 2", "-7 durch 2 ergibt rund minus drei."},
        {"3 mal x", ""},
        {"3 geteilt 4", ""},
        {"3 Plus 4", ""},  // operator words are case-sensitive
        {"3 plus 4 mal x", "3 plus 4 ergibt sieben."},
        {"was ist 7 und", ""},
        {"was ist 2 hoch 1", "2 hoch 1 ergibt zwei."},
        {"was ist 2 hoch 0", "2 hoch 0 ergibt eins."},
        {"2 hoch 70", ""},
        {"2 mal 2 hoch 70", "2 mal 2 ergibt unendlich!"},
        {"2 mal 2 hoch 70 plus 1", "2 mal 2 ergibt unendlich!"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Calculate(c.words), c.reply) << c.words;
}

// 2^62 fits a signed 64-bit value, and 2^63 is one past its maximum, so it gives no reply. -2^63
// is exactly the minimum and is printed. Exponent 2147483647 works for bases 0, 1 and -1 because
// their powers never grow, and the sign for -1 follows the parity of the exponent.
TEST_F(ArithmeticTest, PowersAtTheEdgesOfTheRangeAndHugeExponents) {
    constexpr Case kCases[] = {
        {"2 hoch 62", "2 hoch 62 ergibt 4611686018427387904."},
        {"2 hoch 63", ""},
        {"-2 hoch 63", "-2 hoch 63 ergibt -9223372036854775808."},
        {"-2 hoch 64", ""},
        {"2 hoch 2147483647", ""},
        {"0 hoch 0", "0 hoch 0 ergibt eins."},
        {"0 hoch 2147483647", "0 hoch 2147483647 ergibt null."},
        {"1 hoch 2147483647", "1 hoch 2147483647 ergibt eins."},
        {"-1 hoch 2147483647", "-1 hoch 2147483647 ergibt minus eins."},
        {"-1 hoch 2147483646", "-1 hoch 2147483646 ergibt eins."},
    };
    for (const Case& c : kCases) EXPECT_EQ(Calculate(c.words), c.reply) << c.words;
}

// Results past the 64-bit range wrap in two's complement. (2^31-1)^3 = 2^93 - 3*2^62 + 3*2^31 - 1,
// which modulo 2^64 is 2^62 + 3*2^31 - 1 = 4611686024869838847. The minimum minus one becomes the
// maximum, and the minimum divided or multiplied by -1 stays the minimum.
TEST_F(ArithmeticTest, SixtyFourBitResultsWrapAround) {
    constexpr Case kCases[] = {
        {"2147483647 mal 2147483647 mal 2147483647",
         "2147483647 mal 2147483647 mal 2147483647 ergibt 4611686024869838847."},
        {"-2 hoch 63 minus 1", "-2 hoch 63 minus 1 ergibt 9223372036854775807."},
        {"-2 hoch 63 minus 1 plus 1", "-2 hoch 63 minus 1 plus 1 ergibt -9223372036854775808."},
        {"-2 hoch 63 durch -1", "-2 hoch 63 durch -1 ergibt -9223372036854775808."},
        {"-2 hoch 63 mal -1", "-2 hoch 63 mal -1 ergibt -9223372036854775808."},
    };
    for (const Case& c : kCases) EXPECT_EQ(Calculate(c.words), c.reply) << c.words;
}

// Slots count from one. The first operand drei sits in slot 4 and takes in the minus as -drei, and
// the last operand used, vier, sits in slot 6. The running value is -3 + 4 = 1, and mal x is left
// out.
TEST_F(ArithmeticTest, ParseRecordsTheSlotsOfTheCalculation) {
    TurnState t = TurnWithSlots("wieviel ist minus drei plus vier mal x");
    engine.ParseArithmetic(t);
    EXPECT_EQ(t.OperandPos, 4);
    EXPECT_EQ(t.LastOperandPos, 6);
    EXPECT_EQ(t.RunningValue, 1);
    EXPECT_EQ(t.Words[4], "-drei");

    TurnState root = TurnWithSlots("was ist die Wurzel aus 10");
    engine.ParseArithmetic(root);
    // The number 10 is slot 6. A root has no chain, so LastOperandPos stays 0, and the square root
    // of 10 is about 3.16, not whole, which sets Approximate.
    EXPECT_EQ(root.OperandPos, 6);
    EXPECT_EQ(root.LastOperandPos, 0);
    EXPECT_DOUBLE_EQ(root.RootArgument, 10.0);
    EXPECT_TRUE(root.Approximate);

    TurnState late = TurnWithSlots("sind es 7 Tage");
    engine.ParseArithmetic(late);
    EXPECT_EQ(late.OperandPos, 0) << "a number in one of the last two slots is no calculation";
}

// With no number anywhere, parsing leaves the words as they are, so the minus in slot 3 is not
// merged, and the answer step reports false.
TEST_F(ArithmeticTest, InputWithoutNumbersKeepsItsSlots) {
    TurnState t = TurnWithSlots("was ist minus plus mal");
    engine.ParseArithmetic(t);
    EXPECT_EQ(t.OperandPos, 0);
    EXPECT_EQ(t.Words[3], "minus");
    EXPECT_FALSE(engine.AnswerArithmetic(t));
}

// The operand word gets a leading minus and its value is negated: -(-2147483648) + 1 = 2147483649,
// a value beyond 32 bits.
TEST_F(ArithmeticTest, LeadingMinusNegatesAndMarksTheOperandWithinTheWordLength) {
    TurnState smallest = TurnWithSlots("minus -2147483648 plus 1");
    engine.ParseArithmetic(smallest);
    EXPECT_EQ(smallest.RunningValue, 2147483649);
    EXPECT_EQ(smallest.Words[2], "--2147483648");

    // The 24-character operand keeps its length once the minus is prepended, so its last digit
    // drops out of the word. The value still comes out as -7 * 2 = -14.
    TurnState full = TurnWithSlots("minus 000000000000000000000007 mal 2");
    engine.ParseArithmetic(full);
    EXPECT_EQ(full.RunningValue, -14);
    EXPECT_EQ(full.Words[2], "-00000000000000000000000");
}

// Through a whole turn the capital initial and the question mark do no harm. 3+4*2 is split into
// separate slots and echoed with blanks, and geteilt durch is echoed as durch.
TEST_F(ArithmeticTest, WholeQuestionsGetTheirCalculationEchoed) {
    constexpr Case kCases[] = {
        {"Was ist drei mal vier?", "drei mal vier ergibt zwölf."_w},
        {"Was ist 12 mal 12?", "12 mal 12 ergibt 144."},
        {"Was ist 7 / 2?", "7 / 2 ergibt rund drei."},
        {"Wieviel ist minus drei plus vier?", "-drei plus vier ergibt eins."},
        {"Was ist 3 plus 4 mal 2?", "3 plus 4 mal 2 ergibt 14."},
        {"Was ist 3+4*2?", "3 + 4 * 2 ergibt 14."},
        {"Was ist die Wurzel aus 16?", "Die Wurzel aus 16 ist vier."},
        {"Was ist die Wurzel aus 10?", "Die Wurzel aus 10 ist rund drei."},
        {"Was ist die Wurzel aus -9?", "Wurzeln aus negativen Zahlen sind nicht erlaubt!"},
        {"Was ist 5 durch 0?", "5 durch 0 ergibt unendlich!"},
        {"Was ist 0 durch 0?", "0 durch 0 ergibt unbestimmt."},
        {"Was ist 2 hoch -1?", "2 hoch -1 ergibt unbestimmt."},
        {"Was ist 0 minus 1234?", "0 minus 1234 ergibt unendlich!"},
        {"Was ist 10 geteilt durch 2?", "10 durch 2 ergibt fünf."_w},
        {"Was ist 2 mal 2 hoch 70?", "2 mal 2 ergibt unendlich!"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Reply(c.words), c.reply) << c.words;
}

TEST_F(ArithmeticTest, OverflowingPowerAloneLeavesTheQuestionToLaterRules) {
    // The calculation gives no reply here, so a later rule of the cascade must answer, and that
    // reply holds no ergibt.
    const std::string reply = Reply("Was ist 2 hoch 2147483647?");
    EXPECT_FALSE(reply.empty());
    EXPECT_EQ(reply.find("ergibt"), std::string::npos) << reply;
}

TEST_F(ArithmeticTest, StoredAnswerComesBeforeTheCalculation) {
    // A question learnt in the answer store is answered from there, even when it is also a
    // calculation.
    engine.answers.Learn("Was ist 3 plus 4?", "Das weiß doch jeder."_w);
    EXPECT_EQ(Reply("Was ist 3 plus 4?"), "Das weiß doch jeder."_w);
}

}  // namespace
}  // namespace fragolin::test
