// Date, time and age: evasive "Wann" answers, the clock time and the bot's age.
#include <string>

#include "analysis/person_shift.hpp"
#include "text/text.hpp"
#include "engine/calendar.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

constexpr int kBirthYear = 1998;

// The date the evasive answers name: as many days ahead as questions were counted.
LocalDateTime DateAhead(const Clock& clock, int questionCount) {
    return AddDays(clock.Now(), questionCount);
}

}  // namespace

void ReplyEngine::TellTime() {
    Append("Es ist jetzt " + ShortTime(services.clock.Now()) + " Uhr. ");
}

// "Wann kommt der Zug?": a month or a weekday ahead, alternating, and the echo.
bool ReplyEngine::AnswerWhen(TurnState& t) {
    if (t.FirstWord != "Wann") return false;
    if (t.NameMentioned && t.SecondWord == "wurdest") {
        Append("Ich wurde im Jahr 1998 geboren und am 29. Sept. 2020 auf den neuesten Stand gebracht.");
        return true;
    }
    if (t.WordCount == 2) {
        Append("Niemals.");
        return true;
    }
    const LocalDateTime date = DateAhead(services.clock, s.QuestionCount);
    if (s.WhenByDay) {
        Append("Am ");
        Append(WeekdayName(date));
    } else {
        Append("Im ");
        Append(MonthName(date));
    }
    s.WhenByDay = !s.WhenByDay;
    ShiftPerson(t);
    Echo(t, 2, t.WordCount);
    Append(t.SecondWord == "wird" ? ", wenn nichts dazwischen kommt." : ".");
    return true;
}

// "Wie alt bist du?"
bool ReplyEngine::AnswerAge(const TurnState& t) {
    if (t.FirstWord != "Wie" || t.SecondWord != "alt" || !t.NameMentioned) return false;
    const int age = services.clock.Now().Year - kBirthYear;
    Append("Ich bin " + std::to_string(age) + " Jahre alt.");
    return true;
}

// "Bis wann bleibst du?": the weekday takes the place of "wann". The words are
// written out directly, so no typo is planted here.
bool ReplyEngine::AnswerWhenInside(TurnState& t) {
    if (t.SecondWord != "wann") return false;
    t.Words.Set(2, WeekdayName(DateAhead(services.clock, s.QuestionCount)));
    ShiftPerson(t);
    for (int j = 1; j <= t.WordCount; ++j) {
        Append(t.Words[j]);
        Append(" ");
    }
    return true;
}

// "Wie spät ist es?"
bool ReplyEngine::AnswerTime() {
    if (!Contains(s.QuestionKey, "spät"_w)) return false;
    TellTime();
    return true;
}

}  // namespace fragolin
