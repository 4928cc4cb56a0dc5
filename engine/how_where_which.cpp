// How, where and which questions of the question chain: "Wie", the bare "Wo",
// "Was für", words beginning with "Welche" and a "welche..." in slot 2.
#include <array>
#include <string>
#include <string_view>

#include "analysis/person_shift.hpp"
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "engine/calendar.hpp"
#include "core/phrases.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

constexpr std::array<std::string_view, 5> kVerbsOfHowSubject = {"war", "kann", "muss", "sind", "wird"};
constexpr std::array<std::string_view, 4> kVerbsOfHowHedge = {"war", "kann", "sind", "wird"};

template <std::size_t N>
bool LooksLikeVerb(std::string_view word, const std::array<std::string_view, N>& verbs) {
    if (EndsWith(word, "t") || EndsWith(word, "en")) return true;
    for (std::string_view verb : verbs) {
        if (word == verb) return true;
    }
    return false;
}

bool BeginsWithCapitalAZ(std::string_view word) {
    return !word.empty() && IsUpperAZ(word[0]);
}

// "Wie groß ist der Baum?" -> "der Baum ist sehr groß!": the subject (article,
// noun and the capitalised words after it) goes before the verb.
void AnswerHowSubjectFirst(ReplyEngine& engine, TurnState& t, const std::string& verb) {
    int verbSlotEnd = IsArticle(t.Words[4]) ? 5 : 4;
    if (verb == "sind" && t.Words[verbSlotEnd + 1] == "und") verbSlotEnd += 2;
    do {
        ++verbSlotEnd;
    } while (BeginsWithCapitalAZ(t.Words[verbSlotEnd]));
    for (int k = 4; k < verbSlotEnd; ++k) engine.Append(t.Words[k] + " ");
    engine.Append(verb + " ");
    engine.Append(std::string(engine.Pick(kIntensifiers)) + " " + t.SecondWord);
    engine.Echo(t, verbSlotEnd, t.WordCount);
    engine.Append("!");
}

// Today's date as "Freitag, der 18. Dezember 2026."
std::string LongDate(const LocalDateTime& date) {
    return std::string(WeekdayName(date)) + ", der " + std::to_string(date.Day) + ". " +
           std::string(MonthName(date)) + " " + std::to_string(date.Year) + ".";
}

// The superlative lead chosen by the seventh letter of "Welchem", "Welchen" ...
std::string_view SuperlativeLead(const std::string& firstWord) {
    if (firstWord.size() <= 6) return {};
    switch (firstWord[6]) {
        case 'm': return "Dem stärksten"_w;
        case 'n': return "Den wahren";
        case 'r': return "Der größte"_w;
        case 's': return "Das beste";
        default: return {};
    }
}

}  // namespace

bool ReplyEngine::AnswerHow(TurnState& t) {
    if (t.FirstWord != "Wie") return false;
    if (t.WordCount > 2) ShiftPerson(t);
    t.FirstWord = "wie";
    t.SecondWord = t.Words[2];
    const std::string third = t.Words[3];
    if (t.WordCount == 2) {
        Append(std::string(Pick(kIntensifiers)) + " " + t.SecondWord + "!");
    } else if (t.WordCount == 3) {
        Append(std::string(Pick(kUncertainties)) + ", " + t.FirstWord);
        if (EndsWith(t.SecondWord, "t")) {
            Append(" " + third + " " + t.SecondWord + ".");
        } else {
            Echo(t, 2, 3);
        }
    } else if (StartsWith(third, "dein")) {
        // The partner asked about something of his own: "dein Name ist Anna".
        Echo(t, 3, 4);
        Append(" " + t.SecondWord + " " + s.PartnerName);
        if (t.WordCount > 4) Echo(t, 5, t.WordCount);
    } else if (StartsWith(third, "mein")) {
        Append("Also mein " + t.Words[4] + " " + t.SecondWord);
        Append(" " + s.BotName);
        if (t.WordCount > 4) Echo(t, 5, t.WordCount);
    } else if ((LooksLikeVerb(third, kVerbsOfHowSubject) || t.Words[4] == "ich") && t.NounPos != 3) {
        AnswerHowSubjectFirst(*this, t, third);
    } else if (third == "ich" || third == "du") {
        Append(std::string(Pick(kModalities)) + " so, wie " + third + " eben");
        Echo(t, 4, t.CommaPos >= 5 ? t.CommaPos : t.WordCount);
        Append(" " + t.SecondWord + "!");
    } else if (!LooksLikeVerb(t.SecondWord, kVerbsOfHowHedge)) {
        Append(std::string(Pick(kQualities)));
        Echo(t, 2, t.WordCount);
        Append("!");
    } else {
        Append(std::string(Pick(kUncertainties)) + ", " + t.FirstWord);
        Echo(t, 3, t.CommaPos >= 4 ? t.CommaPos : t.WordCount);
        Append(" " + t.SecondWord + ".");
    }
    return true;
}

bool ReplyEngine::AnswerWhere(TurnState& t) {
    if (t.FirstWord != "Wo") return false;
    if (t.WordCount > 2) ShiftPerson(t);
    t.FirstWord = "wo";
    t.SecondWord = t.Words[2];
    if (t.WordCount < 3) {
        Append("Im Nirwana.");
    } else if (t.NameMentioned) {
        Append("Im Computer.");
    } else {
        Append(std::string(Pick(kUncertainties)) + ", " + t.FirstWord);
        Echo(t, 3, t.WordCount);
        Append(" " + t.SecondWord + ".");
    }
    return true;
}

bool ReplyEngine::AnswerWhatKind(TurnState& t) {
    if (t.FirstWord != "Was" || t.SecondWord != "für"_w) return false;
    Append("Fragen, die mit \"Was für\" beginnen, zeugen von niedrigem Niveau."_w);
    return true;
}

// Today's and tomorrow's date are told once per dialog; otherwise the question
// is turned into a superlative.
bool ReplyEngine::AnswerWhichLeading(TurnState& t) {
    if (!StartsWith(t.FirstWord, "Welche")) return false;
    if (t.SaysToday && s.TodayTold) {
        Append("Heute ist " + LongDate(services.clock.Now()));
        s.TodayTold = false;
        return true;
    }
    if (t.SaysTomorrow && s.TomorrowTold) {
        Append("Morgen ist " + LongDate(AddDays(services.clock.Now(), 1)));
        s.TomorrowTold = false;
        return true;
    }
    if (t.FirstWord == "Welche") {
        if (t.SecondWord == "Farbe") {
            Append("Grün."_w);
            return true;
        }
        Append("Wirkliche");
        // The adjective before the noun is left out; its slot still echoes a blank.
        if (t.NounPos == 3) t.Words.Set(2, "");
    }
    Append(SuperlativeLead(t.FirstWord));
    if (t.NameMentioned || t.SaysIch) {
        Append(" " + t.SecondWord);
    } else {
        Echo(t, 2, t.WordCount);
    }
    Append(".");
    return true;
}

// "In welcher Stadt wohnst du?" -> " in der besten Stadt."
bool ReplyEngine::AnswerWhichInside(TurnState& t) {
    const std::string which = t.Words[2];
    if (!StartsWith(which, "welche")) return false;
    if (which == "welche") {
        t.Words.Set(2, "irgendwelche");
    } else if (which == "welches") {
        t.Words.Set(2, "ein schönes"_w);
    } else {
        t.Words.Set(2, "de" + which.substr(6, 1) + " besten");
    }
    if (t.NameMentioned || t.SaysIch) t.WordCount = 3;
    Echo(t, 1, t.WordCount);
    Append(".");
    return true;
}

}  // namespace fragolin
