// Every entry of every phrase table reaches a reply: for each table one rule that draws
// from all of it runs with each index, and the entries are written out here, so a changed
// text or a draw over too few entries fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// One row per phrase table: a turn that ends in a draw from that table, the text around the drawn
// entry, and every entry the draw can yield.
struct DrawCase {
    const char* table;
    // Runs on a fresh dialog state before the turn, to put in place what the table's rule needs,
    // such as a pending question.
    std::function<void(DialogState&)> setUp;
    const char* input;
    std::vector<double> reals;         // the random reals of the turn, then 0.9
    std::string before;                // the reply is before + entry + after
    std::string after;
    std::vector<std::string> entries;  // in index order
};

// For rules that fire on a fresh state alone.
void NoSetUp(DialogState&) {}

class PhraseDrawTest : public EngineTest {};

TEST_F(PhraseDrawTest, EveryEntryOfEveryTableCanBeDrawn) {
    // The nine modality entries in index order; the Modalities row takes them as its entries.
    const std::vector<std::string> kModalities = {
        "eventuell", "vielleicht", "möglicherweise"_w, "offenbar", "selbstverständlich"_w,
        "ganz klar", "Aber sicher", "Ja freilich", "Ja, natürlich"_w};
    const DrawCase kCases[] = {
        {"Intensifiers", NoSetUp, "Wie schnell?", {}, "", " schnell!",
         {"sehr", "ziemlich", "nicht sehr", "ausgesprochen", "ganz besonders", "nicht"}},
        {"Qualities", NoSetUp, "Wie gern Schach spielst du?", {}, "", " gern Schcah spiele ich!",
         {"gut", "unklar", "unschuldig", "ungewöhnlich"_w, "schwierig", "irgendwie"}},
        {"Acknowledgements",
         [](DialogState& s) {
             // The input answers this pending question, and the question list is given one
             // question as well.
             s.PendingQuestion = "Was ist dein Hobby?";
             s.QuestionList = {"Wo wohnst du?"};
         },
         "Ich spiele gern Schach.", {}, "", "  Danke!",
         {"Soso.", "Interessant!", "Wie du meinst.", "Was du nicht sagst!", "Diese Antwort leuchtet ein.",
          "Na ja, wenn du das denkst...", "Genau.", "Klar.", "Offensichtlich.", "Sehr gut.",
          "Das merke ich mir."}},
        {"Contradictions", [](DialogState& s) { s.PendingQuestion = "Ich spiele gern Schach."; },
         "Ich lese gern.", {}, "", " Ich spiele gern Schach.",
         {"Falsch,", "Ich würde eher sagen:"_w, "Nein,", "Sagen wir lieber:", "Keineswegs, sondern"}},
        {"Modalities", NoSetUp, "Wenn es regnet?", {}, "", "...", kModalities},
        {"Remarks", NoSetUp, "Erzähle mir etwas über Musik."_w, {0.0}, "", "",
         {"Das weiß ich selbst am besten."_w, "Erzähle mir mehr davon!"_w, "Findest du das besonders klug?",
          "Sehr witzig, finde ich.", "Das kann jeder sagen!", "Das wollte ich auch gerade sagen.",
          "Das hast du schön gesagt."_w, "Da sind wir ja einer Meinung.", "Ist das dein Ernst?",
          "Stelle mir eine Rechenaufgabe!"}},
        {"StockAnswers", [](DialogState& s) { s.QuestionCount = 1; }, "Was glauben andere, wer ich bin?", {}, "", ", Anna.",
         {"Diese Frage kannst du dir schenken",
          "Dies kannst du durch intensives Nachdenken selbst herausbekommen",
          "Das kann ich doch nicht wissen", "Das ist allein dein Problem",
          "Es ist besser, wenn du Sachfragen stellst"}},
        {"Uncertainties", NoSetUp, "Wo ist der Bahnhof?", {}, "", ", wo der Bahnhof ist.",
         {"Es ist ungewiss", "Ich weiß noch nicht"_w, "Noch keine Ahnung", "Ich überlege noch"_w,
          "Nur Gott allein weiß"_w}},
        {"Adverbs", NoSetUp, "Warum bellt der Hund?", {}, "Weil der Hund ", " bellt!",
         {"tatsächlich"_w, "offensichtlich", "in der Regel", "anscheinend", "trotz alledem"}},
        {"ReasonOpeners", NoSetUp, "Ende?", {}, "", " Fragolin, Anna!",
         {"Denk an", "Es geht um", "Zum Beispiel", "Das liegt an", "Bestimmt wegen"}},
        {"WhyWords", NoSetUp, "Nein.", {0.0}, "", " nicht?",
         {"Warum", "Weshalb", "Inwiefern", "Aus welchem Grund", "Wieso um aller Welt"}},
        {"Reactions", NoSetUp, "Der Baum ist grün."_w, {0.5, 0.1}, "Baum - das ", "!",
         {"kann jeder sagen", "hört sich gut an"_w, "glaube ich dir nicht", "verstehe ich nicht",
          "hängt mir zum Halse raus"_w}},
    };
    // Each index gets its own turn, so a table of n entries costs n turns and any entry the draw
    // cannot reach fails its own check.
    for (const DrawCase& c : kCases) {
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // A fresh state per turn, so the question count, noun memory and learned questions of
            // the previous index do not change the reply.
            state = NewDialogState("Anna");
            c.setUp(state);
            // Every integer draw of the turn returns i, so the table draw picks entry i; real
            // draws not pushed return 0.9.
            random.SetFallback(static_cast<int>(i), 0.9);
            // Pushed reals are used before the fallback, in order; Reactions, for one, gets 0.5,
            // then 0.1, then 0.9 for every later real.
            for (double real : c.reals) random.PushReals({real});
            // The message names table and index, so a failure points at the one entry that changed
            // or was not reached.
            EXPECT_EQ(Reply(c.input), c.before + c.entries[i] + c.after) << c.table << " " << i;
        }
    }
}

}  // namespace
}  // namespace fragolin::test
