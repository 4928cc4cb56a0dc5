// Cleaning a question before it is split into words. InputLine ends in "?"
// throughout; positions in the comments count from 1.
#include "analysis/input_preparation.hpp"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "text/text.hpp"

namespace fragolin {
namespace {

// A question this long or longer counts for the statistics.
constexpr int kCountedLength = 10;

// Deletes question marks and blanks in front of the final "?", scanning
// back from the character before it. Returns the position where the scan stopped.
std::size_t DropMarksBeforeFinal(std::string& line) {
    const std::size_t length = line.size();
    std::size_t i = length - 1;
    while (i >= 1 && (line[i - 1] == '?' || line[i - 1] == ' ')) {
        --i;
        if (i < 2) break;
    }
    line.erase(i, length - 1 - i);  // the deleted ones are the characters i+1 .. length-1
    return i;
}

// A leading sentence ends at the right-most sentence mark up to position i.
// It is taken off only when its last word has at least three characters and is no
// number, and a blank follows the mark. A mark at position 3 ends a sentence of
// at most two characters, so it never qualifies.
void DropLeadingSentence(std::string& line, std::size_t i) {
    if (i == 0) return;
    const std::size_t mark = line.find_last_of(".!?:", i - 1);
    if (mark == std::string::npos) return;
    const std::size_t p = mark + 1;
    if (p < 4) return;
    if (IsDigit(line[p - 2]) || line[p] != ' ' || line[p - 3] == ' ' || line[p - 4] == ' ') return;
    line.erase(0, p);
}

void DropLeadingBlanks(std::string& line) {
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
}

void DropLeadingFillers(std::string& line) {
    for (std::string_view filler : {"ach ", "und ", "aber "}) {
        if (StartsWith(line, filler)) line.erase(0, filler.size());
    }
}

// A short leading phrase before a comma ("na, ").
void DropLeadingPhrase(std::string& line) {
    constexpr std::size_t kLastCommaPos = 7;
    const std::size_t comma = FindPos(line, ", ");
    if (comma >= 1 && comma <= kLastCommaPos) line.erase(0, comma + 1);
}

bool IsNumberSide(char c) { return c == '.' || IsDigit(c); }

// Blanks around "*", "+", "/" and around a minus between numbers. The
// positions are visited from the back, so each decision sees the characters
// before it as typed and the character after it as already rewritten. The
// result is built backwards in one pass instead of inserting into the line.
void SpaceOperators(std::string& line) {
    const std::size_t length = line.size();
    if (length < 3 || line.find_first_of("*+/-") == std::string::npos) return;
    std::string reversed;
    reversed.reserve(length + length / 2);
    reversed += line[length - 1];
    for (std::size_t j = length - 1; j >= 2; --j) {
        const char c = line[j - 1];
        const char before = line[j - 2];
        const char after = reversed.back();
        if (c == '*' || c == '+' || c == '/') {
            if (after != ' ') reversed += ' ';
            reversed += c;
            if (before != ' ') reversed += ' ';
        } else if (c == '-' && IsNumberSide(before) && IsNumberSide(after)) {
            reversed += " - ";
        } else {
            reversed += c;
        }
    }
    reversed += line[0];
    line.assign(reversed.rbegin(), reversed.rend());
}

// The first "'s" becomes " es".
void ExpandApostropheS(std::string& line) {
    if (const std::size_t p = FindPos(line, "'s"); p != 0) line.replace(p - 1, 2, " es");
}

// The first "wie viel" becomes "wieviel".
void JoinWieViel(std::string& line) {
    if (const std::size_t p = FindPos(line, "wie viel"); p != 0) line.erase(p + 2, 1);
}

}  // namespace

void PrepareInput(DialogState& s, TurnState& t) {
    std::string& line = s.InputLine;
    if (line.empty()) return;  // the question path always brings at least "?"
    const std::size_t stop = DropMarksBeforeFinal(line);
    DropLeadingSentence(line, stop);
    DropLeadingBlanks(line);
    line[0] = LowerLocale(line[0]);
    DropLeadingFillers(line);
    DropLeadingPhrase(line);
    SpaceOperators(line);
    t.InputLength = static_cast<int>(std::min<std::size_t>(line.size(), std::numeric_limits<int>::max()));
    if (t.InputLength >= kCountedLength) ++s.QuestionCount;
    ExpandApostropheS(line);
    JoinWieViel(line);
}

bool AnswerCriterion(DialogState& s) {
    if (!Contains(s.InputLine, "Kriteri")) return false;
    AppendAnswer(s, "Wenn mein Partner meinen Schreibfehler korrigiert, ist er ein Mensch, "
                    "wenn er ihn aber wiederholt, ist er eine Maschine.");
    return true;
}

}  // namespace fragolin
