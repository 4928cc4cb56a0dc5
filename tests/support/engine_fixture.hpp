#pragma once
// Runs the real reply engine in a temporary working directory with a fixed clock
// and scripted chance. Replies are as composed, before the turn cycle touches them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "engine/answer_file.hpp"
#include "core/dialog_state.hpp"
#include "engine/reply_engine.hpp"
#include "core/settings.hpp"
#include "text/text.hpp"
#include "support/fakes.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {

// A reply as composed and the rule that composed it. It compares as its text, so
// EXPECT_EQ(Reply(...), "...") reads as before; a failure shows the text in UTF-8
// and names the rule that answered.
struct ComposedReply {
    std::string text;
    std::string rule;

    operator const std::string&() const { return text; }
    friend bool operator==(const ComposedReply& reply, std::string_view text) { return reply.text == text; }
};

inline std::string QuotedUtf8(std::string_view text) { return "\"" + Cp1252ToUtf8(text) + "\""; }

inline void PrintTo(const ComposedReply& reply, std::ostream* out) {
    *out << QuotedUtf8(reply.text) << " (Regel: " << Cp1252ToUtf8(reply.rule) << ")";
}

// GoogleTest formats both sides of a failed comparison through this name, found by
// argument-dependent lookup: the text a reply is compared with shows in UTF-8 too.
template <typename Expected>
std::string FormatForComparisonFailureMessage(const ComposedReply& reply, const Expected&) {
    return ::testing::PrintToString(reply);
}
template <typename Expected>
std::string FormatForComparisonFailureMessage(const Expected& expected, const ComposedReply&) {
    return QuotedUtf8(expected);
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : state(NewDialogState("Anna")), engine(state, settings, {clock, random, dir.path()}) {
        CreateAnswerFile(dir.path());
    }

    // One turn: InputLine := input, ComposeReply, the reply as composed.
    ComposedReply Reply(std::string_view input) {
        state.InputLine = std::string(input);
        engine.ComposeReply();
        return {state.Answer, RuleName(engine.Trace())};
    }

    TempDir dir;
    FixedClock clock;
    ScriptedRandom random;
    Settings settings;
    DialogState state;
    ReplyEngine engine;
};

}  // namespace fragolin::test
