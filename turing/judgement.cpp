// The four checks at the head of the cascade that weigh the partner as human or
// machine: repeated inputs, a remark on a repeated reply, the typo bait, the verdict.
#include "turing/judgement.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "core/phrases.hpp"

namespace fragolin {
namespace {

// Only inputs longer than this are remembered and counted as repetitions.
constexpr int kMinRememberedLength = 7;
constexpr std::size_t kRecentInputLimit = 20;
// With both scores 0 only the first four uncertainties are drawn.
constexpr std::size_t kOpenVerdictChoices = 4;

// The 8-bit counters wrap after 255.
void CountUp(uint8_t& counter) { counter = static_cast<uint8_t>(counter + 1); }

// Case matters here, and an empty text is never found.
bool Holds(const DialogState& s, std::string_view text) { return Contains(s.InputLine, text); }

// The comparison ignores letter case the German way, so "Hallo Maschine" and "HALLO MASCHINE"
// count as the same input.
bool RemembersInput(const DialogState& s) {
    return std::any_of(s.RecentInputs.begin(), s.RecentInputs.end(), [&](const Text& entry) {
        return EqualsIgnoreCaseLocale(entry, s.InputLine);
    });
}

// The newest input goes to the front. Once a 21st entry arrives, the oldest is dropped.
void RememberInput(DialogState& s) {
    s.RecentInputs.insert(s.RecentInputs.begin(), s.InputLine);
    if (s.RecentInputs.size() > kRecentInputLimit) s.RecentInputs.pop_back();
}

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// Called only when both scores are above 0, so the sum is never 0. Integer division rounds down:
// human 1 and machine 2 give 33% and 67%.
void AnnouncePercentages(DialogState& s) {
    const int human = s.HumanScore;
    const int percent = human * 100 / (human + s.MachineScore);
    AppendAnswer(s, "Du bist zu " + NumberToWords(percent, false) + "% ein Mensch und zu " +
                        NumberToWords(100 - percent, false) + "% eine Maschine!");
    s.RepeatCount = 0;
}

}  // namespace

// A repeated input is not stored again. The first two repetitions add a remark and return false,
// so later checks finish the reply. From the third on, the machine score rises.
bool JudgeRepetition(DialogState& s, const TurnState& t) {
    if (t.InputLength <= kMinRememberedLength) return false;
    if (!RemembersInput(s)) {
        RememberInput(s);
        return false;
    }
    AppendAnswer(s, "Du wiederholst dich");
    // The counter wraps after 255, so a 256th repetition starts the remarks over.
    CountUp(s.RepeatCount);
    if (s.RepeatCount <= 2) {
        AppendAnswer(s, "! - ");
        return false;
    }
    AppendAnswer(s, " schon zum " + NumberToWords(s.RepeatCount, true) +
                        "n Mal! Du bist eine Maschine!");
    CountUp(s.MachineScore);
    // This is assigned each time, so the dialog ends from the fifth repetition on.
    s.EndDialog = s.RepeatCount > 4;
    if (s.EndDialog) AppendAnswer(s, " Ich beende den Dialog, denn das ist mir zu blöd."_w);
    return true;
}

// Applies only when the previous answer was a repetition and the partner's input mentions that.
bool JudgeRepeatRemark(DialogState& s) {
    if (!s.AnswerRepeated || !Holds(s, "wiederhol")) return false;
    AppendAnswer(s, "Richtig bemerkt - Du bist also ein Mensch!");
    CountUp(s.HumanScore);
    return true;
}

// The correct form is tested first, so an input holding both forms counts as human.
bool JudgeTypoBait(DialogState& s) {
    // The bait stays armed through turns that contain neither form. Any judged outcome clears it,
    // so each typo is weighed once.
    if (s.MisspeltWord.empty()) return false;
    if (Holds(s, s.CorrectWord)) {
        AppendAnswer(s, "Du bist ein Mensch! Denn du hast das Wort " + Quoted(s.CorrectWord) +
                            " richtig geschrieben, obwohl ich es falsch geschrieben hatte (" +
                            s.MisspeltWord + "). Du bist also keine Maschine!");
        CountUp(s.HumanScore);
    } else if (!Holds(s, s.MisspeltWord)) {
        return false;
    } else if (!Holds(s, "?")) {
        AppendAnswer(s, "Du bist eine Maschine! Denn du hast anstelle von " +
                            Quoted(s.CorrectWord) + " das Wort " + Quoted(s.MisspeltWord) +
                            " verwendet. Damit hast Du meinen Tippfehler wiederholt!");
        AppendAnswer(s, " Das macht kein Mensch!");
        CountUp(s.MachineScore);
    } else {
        AppendAnswer(s, "Das war ein Tippfehler. Es muss " + s.CorrectWord + " heißen!"_w);
        CountUp(s.HumanScore);
    }
    s.MisspeltWord.clear();
    return true;
}

bool AnnounceVerdict(DialogState& s, const TurnState& t, RandomSource& random) {
    // A verdict comes either when one was requested earlier or when the partner asks about
    // themselves with "ich" plus "Mensch" or "Maschine".
    const bool asked = Holds(s, "ich") && (Holds(s, "Mensch") || Holds(s, "Maschine"));
    if (!s.VerdictRequested && !asked) return false;
    const std::string& name = s.PartnerName;
    if (s.HumanScore == 0 && s.MachineScore == 0) {
        AppendAnswer(s, Pick(random, kUncertainties, kOpenVerdictChoices));
        AppendAnswer(s, ", ob du ein Mensch oder eine Maschine bist.");
    } else if (s.HumanScore > 0 && s.MachineScore > 0) {
        AnnouncePercentages(s);
    } else if (s.HumanScore > 0) {
        AppendAnswer(s, name + ", du bist ein Mensch und keine Maschine.");
    } else {
        AppendAnswer(s, name + ", du bist kein Mensch, sondern eine Maschine.");
    }
    s.VerdictRequested = false;
    // The bounds keep the index inside the line. A count raised here changes which kind of typo
    // PlantTypo plants next, since it picks by the parity of this count.
    const bool question = t.InputLength >= 1 &&
                          static_cast<std::size_t>(t.InputLength) <= s.InputLine.size() &&
                          s.InputLine[t.InputLength - 1] == '?';
    if (question) ++s.QuestionCount;
    return true;
}

}  // namespace fragolin
