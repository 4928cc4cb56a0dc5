// Short questions: the question back about a capital letter, one-word questions and
// the questions about the end of the dialog.
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "core/phrases.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {

// "Was ist ein hund?": an article and a lower-case word at the end, and no noun.
bool ReplyEngine::AskAboutCapital(const TurnState& t) {
    if (t.NounPos != 0 || t.WordCount <= 2) return false;
    const std::string& article = t.Words[t.WordCount - 1];
    if (!IsArticle(article) || article == "das") return false;
    Append("Wird \"");
    Append(t.Words[t.WordCount]);
    Append("\" groß geschrieben?"_w);
    return true;
}

// A question of one word always gets its reply here.
bool ReplyEngine::AnswerOneWord(const TurnState& t) {
    if (t.WordCount != 1) return false;
    const std::string& word = t.FirstWord;
    if (word == "Weswegen") {
        Append("Wegen " + s.PreviousNoun + "!");
    } else if (word == "Wann") {
        Append("Heute.");
    } else if (word == "Warum") {
        Append(t.Negated ? "Weil es keinen Sinn ergibt." : "Weil es Sinn macht.");
    } else if (StartsWith(word, "W")) {
        Append("Sag selbst: " + word + " denn?");
    } else if (QuestionCountOdd()) {
        Append("Bitte frage mich in einem ganzen Satz!");
    } else {
        Append(Pick(kReasonOpeners));
        Append(" " + s.PreviousNoun + ", " + s.PartnerName + "!");
    }
    return true;
}

// "Ist jetzt Schluss?": only a noun of this very turn counts.
bool ReplyEngine::AnswerEndWord(const TurnState& t) {
    if (t.NounPhrasePos <= 0) return false;
    if (s.CurrentNoun != "Ende" && s.CurrentNoun != "Schluss") return false;
    Append("Es ist erst " + s.CurrentNoun + ", wenn du Auf Wiedersehen geschrieben hast.");
    return true;
}

}  // namespace fragolin
