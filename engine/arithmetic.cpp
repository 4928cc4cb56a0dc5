// Small calculations written into a question: a chain of operations on numbers in
// digits or number words, worked strictly from left to right, and square roots.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// Marker values that travel in RunningValue as ordinary numbers.
constexpr int64_t kInfiniteResult = -1234;
constexpr int64_t kUndefinedResult = -4321;

enum class Operation { Add, Subtract, Multiply, Divide, Power };

struct OperatorWord {
    std::string_view word;
    Operation operation;
};

constexpr std::array<OperatorWord, 11> kOperatorWords = {{
    {"+", Operation::Add},
    {"plus", Operation::Add},
    {"und", Operation::Add},
    {"-", Operation::Subtract},
    {"minus", Operation::Subtract},
    {"weniger", Operation::Subtract},
    {"*", Operation::Multiply},
    {"mal", Operation::Multiply},
    {"/", Operation::Divide},
    {"durch", Operation::Divide},
    {"hoch", Operation::Power},
}};

std::optional<Operation> OperatorOf(std::string_view word) {
    for (const OperatorWord& entry : kOperatorWords) {
        if (entry.word == word) return entry.operation;
    }
    return std::nullopt;
}

// Two's-complement arithmetic that wraps instead of overflowing.
int64_t WrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t WrappingSubtract(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t WrappingMultiply(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// The power as repeated multiplication starting from 1; nothing when a step leaves
// the 64-bit range. Every base other than 0, 1 and -1 grows in magnitude with each
// step, so it overflows within 64 steps and the loop stays short for any exponent.
std::optional<int64_t> Power(int64_t base, int64_t exponent) {
    if (exponent == 0) return 1;
    if (base == 0 || base == 1) return base;
    if (base == -1) return exponent % 2 == 0 ? 1 : -1;
    int64_t result = 1;
    for (int64_t step = 0; step < exponent; ++step) {
        if (__builtin_mul_overflow(result, base, &result)) return std::nullopt;
    }
    return result;
}

// Applies one operation to the running value; false when the chain ends here
// (an overflowing power).
bool Apply(TurnState& t, Operation operation, int64_t operand) {
    switch (operation) {
        case Operation::Add:
            t.RunningValue = WrappingAdd(t.RunningValue, operand);
            return true;
        case Operation::Subtract:
            t.RunningValue = WrappingSubtract(t.RunningValue, operand);
            return true;
        case Operation::Multiply:
            t.RunningValue = WrappingMultiply(t.RunningValue, operand);
            return true;
        case Operation::Divide: {
            if (operand == 0) {
                t.RunningValue = t.RunningValue == 0 ? kUndefinedResult : kInfiniteResult;
                return true;
            }
            // Dividing the smallest value by -1 wraps like the other operations.
            const int64_t quotient = operand == -1 ? WrappingSubtract(0, t.RunningValue)
                                                   : t.RunningValue / operand;
            t.Approximate = WrappingMultiply(quotient, operand) != t.RunningValue;
            t.RunningValue = quotient;
            return true;
        }
        case Operation::Power: {
            if (operand < 0) {
                t.RunningValue = kUndefinedResult;
                return true;
            }
            const std::optional<int64_t> power = Power(t.RunningValue, operand);
            t.RunningValue = power.value_or(kInfiniteResult);
            return power.has_value();
        }
    }
    return false;
}

void TakeSquareRoot(TurnState& t) {
    t.RootArgument = static_cast<double>(t.RunningValue);
    if (t.RootArgument <= 0) return;
    t.RunningValue = std::llround(std::sqrt(t.RootArgument));
    t.Approximate = static_cast<double>(t.RunningValue * t.RunningValue) != t.RootArgument;
}

void RunChain(TurnState& t) {
    t.LastOperandPos = t.OperandPos;
    t.Approximate = false;
    do {
        const int p = t.LastOperandPos + 2;
        const int32_t operand = WordToNumber(t.Words[p]);
        if (operand == kNoNumber) return;
        const std::optional<Operation> operation = OperatorOf(t.Words[p - 1]);
        if (!operation) return;
        if (!Apply(t, *operation, operand)) return;
        t.LastOperandPos = p;
    } while (t.LastOperandPos <= t.WordCount - 2);
}

void AppendResult(ReplyEngine& engine, const TurnState& t) {
    if (t.Approximate) engine.Append("rund ");
    if (t.RunningValue == kInfiniteResult) {
        engine.Append("unendlich!");
    } else if (t.RunningValue == kUndefinedResult) {
        engine.Append("unbestimmt.");
    } else {
        engine.Append(NumberToWords(t.RunningValue, false) + ".");
    }
}

}  // namespace

// Finds the calculation: the first number (with a leading "minus"), then pairs of an
// operator and an operand, or a root word two slots before the number.
void ReplyEngine::ParseArithmetic(TurnState& t) {
    const int lastSlot = t.WordCount < 1 ? 1 : t.WordCount;
    for (int j = 1; j <= lastSlot; ++j) {
        const int32_t value = WordToNumber(t.Words[j]);
        if (value != kNoNumber) {
            t.RunningValue = value;
            t.OperandPos = j;
            break;
        }
    }
    if (t.OperandPos == 0) return;
    if (t.OperandPos > 1 && t.Words[t.OperandPos - 1] == "minus") {
        t.RunningValue = WrappingSubtract(0, t.RunningValue);
        t.Words.Set(t.OperandPos, "-" + t.Words[t.OperandPos]);
    }
    if (t.OperandPos > 2 && Contains(t.Words[t.OperandPos - 2], "urzel")) {
        TakeSquareRoot(t);
        return;
    }
    if (t.OperandPos > t.WordCount - 2) {
        t.OperandPos = 0;
        return;
    }
    RunChain(t);
}

// The reply to a calculation: the calculation echoed (or the root named), then its
// result; a root of a negative number is refused.
bool ReplyEngine::AnswerArithmetic(TurnState& t) {
    if (t.OperandPos == 0 || t.LastOperandPos == t.OperandPos) return false;
    if (t.RootArgument < 0) {
        Append("Wurzeln aus negativen Zahlen sind nicht erlaubt!");
        return true;
    }
    if (t.RootArgument > 0) {
        Append("Die Wurzel aus " + t.Words[t.OperandPos] + " ist ");
    } else {
        for (int j = t.OperandPos; j <= t.LastOperandPos; ++j) Append(t.Words[j] + " ");
        Append("ergibt ");
    }
    AppendResult(*this, t);
    return true;
}

}  // namespace fragolin
