// Who-questions and lookups: the weather page, the list of earlier partners, the
// reproach for "Sie" and the "Wer" questions with the encyclopedia lookup.
#include <string>
#include <string_view>
#include <vector>

#include "text/line_file.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

constexpr std::size_t kExtensionLength = 4;  // ".txt"

// Puts the names of the transcript files of the working directory into the slots
// and names them as a list: "Anna, Bernd und Carla!".
void ListPartners(ReplyEngine& engine, TurnState& t) {
    const DialogState& s = engine.s;
    const std::vector<std::string> files =
        ListTextFiles(engine.services.workingDirectory, kSlotCount, s.TranscriptIsNew ? s.TranscriptFile : "");
    if (files.empty()) {
        engine.Append("Bisher habe ich mit niemandem geplaudert.");
        return;
    }
    t.WordCount = 0;
    for (const std::string& file : files) {
        ++t.WordCount;
        t.Words.Set(t.WordCount, std::string_view(file).substr(0, file.size() - kExtensionLength));
    }
    engine.Append(t.Words[1]);
    if (t.WordCount == 1) return;
    for (int j = 2; j < t.WordCount; ++j) engine.Append(", " + t.Words[j]);
    engine.Append(" und " + t.Words[t.WordCount] + "!");
}

// "Wer ist der Papst?": the words from the noun on become the search term.
void LookUpInEncyclopedia(ReplyEngine& engine, const TurnState& t) {
    DialogState& s = engine.s;
    s.ArticleRequest = true;
    s.QuestionKey = t.Words[t.NounPos];
    for (int j = t.NounPos + 1; j <= t.WordCount; ++j) s.QuestionKey += " " + t.Words[j];
    engine.Append("Schaue bitte, ob WIKIPEDIA " + s.QuestionKey + " kennt.");
}

}  // namespace

bool ReplyEngine::AnswerWeather() {
    if (!s.WeatherRequest) return false;
    Append("Ich zeige dir den Wetterbericht im Internet.");
    return true;
}

// "Wem vertraust du?" lists the partners; other "Wem"/"Wen" questions name the
// previous noun.
bool ReplyEngine::AnswerWhomList(TurnState& t) {
    if (t.FirstWord != "Wem" && t.FirstWord != "Wen") return false;
    if (t.WordCount < 3) {
        Append("Niemand.");
    } else if (t.NameMentioned || t.FormalAddress) {
        ListPartners(*this, t);
    } else if (t.WordCount == 3) {
        Append(t.Words[3] + " " + t.SecondWord + " " + s.PreviousNoun + ".");
    } else {
        Append(s.PreviousNoun + "!");
    }
    return true;
}

bool ReplyEngine::AnswerFormalAddress(const TurnState& t) {
    if (!t.FormalAddress) return false;
    Append("Du brauchst mich nicht mit Sie anzureden!");
    return true;
}

bool ReplyEngine::AnswerWho(TurnState& t) {
    if (t.FirstWord != "Wer") return false;
    const bool isOrWas = t.SecondWord == "ist" || t.SecondWord == "war";
    if (t.SaysIch) {
        Append(s.PartnerName + "!");
    } else if (t.NameMentioned) {
        Append(s.SelfIntroduction);
        ++s.IntroCount;
    } else if (t.SecondWord == "ist" && t.Words[3] == "mein") {
        Append("Konrad Pfeiffer");
        Echo(t, 2, t.WordCount);
    } else if (isOrWas && t.NounPos >= 1 && t.NounPos <= 4 && t.SentenceUnshifted) {
        LookUpInEncyclopedia(*this, t);
    } else if (t.SecondWord == "ist") {
        Append(QuestionCountOdd() ? "Du bist" : "Ich bin");
        Echo(t, 3, t.WordCount);
        Append("!");
    } else if (t.SecondWord == "sind") {
        Echo(t, 3, t.WordCount);
        Append(" sind meine Freunde!");
    } else {
        Append(s.PreviousNoun);
        Echo(t, 2, t.WordCount);
        Append(".");
    }
    return true;
}

}  // namespace fragolin
