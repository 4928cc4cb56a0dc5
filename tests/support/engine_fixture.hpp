#pragma once
// Runs the real reply engine in a temporary working directory with a fixed clock
// and scripted chance. Replies are as composed, before the turn cycle touches them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/answer_file.hpp"
#include "core/dialog_state.hpp"
#include "engine/reply_engine.hpp"
#include "core/settings.hpp"
#include "support/fakes.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : state(NewDialogState("Anna")), engine(state, settings, {clock, random, dir.path()}) {
        CreateAnswerFile(dir.path());
    }

    // One turn: InputLine := input, ComposeReply, the reply as composed.
    std::string Reply(std::string_view input) {
        state.InputLine = std::string(input);
        engine.ComposeReply();
        return state.Answer;
    }

    TempDir dir;
    FixedClock clock;
    ScriptedRandom random;
    Settings settings;
    DialogState state;
    ReplyEngine engine;
};

}  // namespace fragolin::test
