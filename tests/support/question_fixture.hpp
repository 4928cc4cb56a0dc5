#pragma once
// Whole questions, each asked in a fresh dialog at a chosen parity of the question count.
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/engine_fixture.hpp"

namespace fragolin::test {

enum class Parity { Even, Odd };
inline constexpr Parity kEven = Parity::Even;
inline constexpr Parity kOdd = Parity::Odd;

struct QuestionCase {
    const char* question;
    Parity parity;
    int draw;  // every random integer of the turn
    const char* reply;
};

class QuestionTest : public EngineTest {
protected:
    // Starts a fresh dialog with the partner Anna and sets QuestionCount so that it
    // has the given parity once the preparation has counted this question (it counts
    // questions longer than 9 characters; the inputs here need no cleaning, so their
    // length is the counted one). Every random integer drawn is `draw`, every random
    // real 0, so no typo is planted.
    ComposedReply Ask(std::string_view question, Parity parity, int draw = 0) {
        state = NewDialogState("Anna");
        const int counted = question.size() > 9 ? 1 : 0;
        state.QuestionCount = (parity == Parity::Odd ? 1 : 2) - counted;
        random.SetFallback(draw, 0.0);
        return Reply(question);
    }

    void ExpectReplies(std::initializer_list<QuestionCase> cases) {
        for (const QuestionCase& c : cases) {
            EXPECT_EQ(Ask(c.question, c.parity, c.draw), c.reply) << c.question;
        }
    }
};

}  // namespace fragolin::test
