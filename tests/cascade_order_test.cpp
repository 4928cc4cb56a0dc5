// Neighbouring steps of the cascade whose conditions can both hold: one input for each
// such pair, answered by the earlier step. Swapping two steps changes one of these replies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "text/line_file.hpp"
#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Empty subclass of EngineTest that gives this suite its own name.
class CascadeOrderTest : public EngineTest {};

struct OrderCase {
    const char* steps;  // the earlier step first
    // Runs on a fresh state before the input and receives the data directory, so a case can plant
    // dialog history or write answer files.
    std::function<void(DialogState&, const std::filesystem::path&)> setUp;
    std::string input;
    std::string reply;
};

// Setup for cases that need only the input.
void NoSetUp(DialogState&, const std::filesystem::path&) {}

// A typo of the bot is pending: it wrote "Musick" for "Musik".
void TypoPending(DialogState& s, const std::filesystem::path&) {
    // MisspeltWord and CorrectWord together mark the typo as pending.
    s.MisspeltWord = "Musick";
    s.CorrectWord = "Musik";
}

TEST_F(CascadeOrderTest, TheEarlierOfTwoMatchingStepsReplies) {
    const OrderCase kCases[] = {
        {"repetitions before the remark on a repeated reply",
         [](DialogState& s, const std::filesystem::path&) {
             // Four stored copies of the same input, with RepeatCount at 4, make this input the
             // fifth repetition. Both the repetition step and the repeated-reply remark could
             // claim it.
             s.RecentInputs.assign(4, "Bitte wiederhole das.");
             s.RepeatCount = 4;
             s.AnswerRepeated = true;
         },
         "Bitte wiederhole das.", "Du wiederholst dich schon zum fünften Mal! Du bist eine Maschine! Ich beende den Dialog, denn das ist mir zu blöd."_w},
        {"remark on a repeated reply before the typo",
         [](DialogState& s, const std::filesystem::path& dir) {
             TypoPending(s, dir);
             // The pending typo stays set while the repeated-reply flag is raised, so an input
             // that also names Musik must be caught by the remark first.
             s.AnswerRepeated = true;
         },
         "Du wiederholst dich, sagt die Musik.", "Richtig bemerkt - Du bist also ein Mensch!"},
        {"typo before the verdict", TypoPending, "Bin ich ein Mensch, der Musik mag?", "Du bist ein Mensch! Denn du hast das Wort \"Musik\" richtig geschrieben, obwohl ich es falsch "
         "geschrieben hatte (Musick). Du bist also keine Maschine!"},
        {"verdict before eating", NoSetUp, "Bin ich ein Mensch, weil ich gern essen mag?", "Es ist ungewiss, ob du ein Mensch oder eine Maschine bist."},
        {"eating before the mail address", NoSetUp, "Sag mir beim essen deine Mailadresse.", "Ich esse am liebsten Pixelsalat."},
        {"mail address before the statements", NoSetUp, "Ich brauche deine E-Mailadresse.", "E-Mailadresse von Konrad Pfeiffer: konrad.pfeiffer@example.org"},
        {"answer file before the question back about a capital letter",
         [](DialogState&, const std::filesystem::path& dir) {
             // The stored question keeps the lowercase katze, so only the answer file stands
             // between this input and the question back about a capital letter.
             AppendLines(dir, "plaudo.ant", {"Kennst du die katze?", "Ja, sie heißt Mimi."_w});
         },
         "Kennst du die katze?", "Ja, sie heißt Mimi."_w},
        {"end words before \"Wann\"", NoSetUp, "Wann ist das Ende?", "Es ist erst Ende, wenn du Auf Wiedersehen geschrieben hast."},
        {"\"wann\" as second word before \"spät\""_w, NoSetUp, "Bis wann ist es spät?"_w, "bis Samstag ist es spät "_w},
        {"\"spät\" before either-or"_w, NoSetUp, "Ist es spät oder früh?"_w, "Es ist jetzt 14:05 Uhr. "},
        {"either-or before a calculation", NoSetUp, "Ist 3 + 4 sieben oder acht?", "eventuell acht."},
        {"calculation before the weather", NoSetUp, "Ist das Wetter 3 + 4?", "3 + 4 ergibt sieben."},
        {"weather before \"Wem\"", NoSetUp, "Wem gefällt das Wetter?"_w, "Ich zeige dir den Wetterbericht im Internet."},
        {"\"Wem\" before \"Sie\"", NoSetUp, "Wem vertrauen Sie?", "Bisher habe ich mit niemandem geplaudert."},
        {"\"Sie\" before \"Wer\"", NoSetUp, "Wer sind Sie?", "Du brauchst mich nicht mit Sie anzureden!"},
        {"\"Wer\" before the question chain", NoSetUp, "Wer bist du?", "Ich bin Fragolin, Konrads intelligentes Programm."},
    };
    for (const OrderCase& c : kCases) {
        // Resetting state for each case keeps the repeated inputs, the pending typo and earlier
        // replies from leaking into later cases.
        state = NewDialogState("Anna");
        c.setUp(state, dir.path());
        // The step pair is streamed so that a failure names which two steps are out of order.
        EXPECT_EQ(Reply(c.input), c.reply) << c.steps;
    }
}

}  // namespace
}  // namespace fragolin::test
