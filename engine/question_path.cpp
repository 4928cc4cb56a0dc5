// The question path right after the word split: nothing left to answer, or a name in the question.
#include "engine/reply_engine.hpp"

namespace fragolin {

// Every word was a filler or an emphasis word.
bool ReplyEngine::AnswerNoWords(const TurnState& t) {
    if (t.WordCount != 0) return false;
    Append("Na und?");
    return true;
}

// A question naming the bot or the partner is echoed with the names swapped.
bool ReplyEngine::EchoNamedQuestion(TurnState& t) {
    if (!t.NameMentioned) return false;
    Echo(t, 1, t.WordCount);
    Append("??");
    return true;
}

}  // namespace fragolin
