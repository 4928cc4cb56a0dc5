// Entry steps and the two keyword rules on the raw input.
#include "text/text.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {

// Trailing spaces are trimmed before the length is taken, so input of only spaces counts as empty
// and gets the sign-off reply. Returning false lets the cascade go on.
bool ReplyEngine::EnterInput(TurnState& t) {
    while (!s.InputLine.empty() && s.InputLine.back() == ' ') s.InputLine.pop_back();
    t.InputLength = static_cast<int>(s.InputLine.size());
    s.Answer.clear();
    if (t.InputLength == 0) {
        Append("Du hast wohl keine Lust mehr?!");
        return true;
    }
    if (t.InputLength == 1) {
        // A single character gets a leading space, so "x" becomes " x" and InputLength reads 2.
        s.InputLine.insert(s.InputLine.begin(), ' ');
        t.InputLength = 2;
    }
    return false;
}

bool ReplyEngine::AnswerEating() {
    // Replies only when FindPos reports a position above 10.
    if (FindPos(s.InputLine, "essen") <= 10) return false;
    Append("Ich esse am liebsten Pixelsalat.");
    return true;
}

bool ReplyEngine::AnswerMailAddress() {
    if (!Contains(s.InputLine, "Mailadresse")) return false;
    Append("E-Mailadresse von Konrad Pfeiffer: ");
    Append(settings.AuthorContactAddress);
    return true;
}

}  // namespace fragolin
