// Reworded questions: the du/ich swap, the noun memory, filled question words,
// learned questions, emphasis words and the either-or reply.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "support/turn_slots.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Runs only the rewording step on a turn built from space-separated words; LastChar starts as 's'
// so the cases show when rewording sets it.
class RewordedTest : public EngineTest {
protected:
    TurnState Reworded(std::string_view words, int nounPos = 0) {
        TurnState t = TurnWithSlots(words);
        t.NounPos = nounPos;
        t.LastChar = 's';
        engine.RewordQuestion(t);
        return t;
    }
};

TEST_F(RewordedTest, LeadWordsSwapDuAndIch) {
    struct Case { const char* in; const char* out; const char* first; const char* second; char last; };
    // A swapped lead verb also changes LastChar to 't' in these cases; where no verb is swapped it
    // stays 's'. Matching of du ignores case, as "DU" shows.
    constexpr Case kCases[] = {
        {"kannst du rechnen", "kann ich rechnen", "kann", "ich", 't'},
        {"bin ich klug", "bist du klug", "Bin", "du", 't'},
        {"hast DU Zeit", "habe ich Zeit", "habe", "ich", 't'},
        {"was du", "was ich", "was", "ich", 's'},
        {"wo du wohnst", "wo ich wohne", "wo", "ich", 's'},  // the later verbs shift instead
        {"du", "du", "Du", "", 's'},
        {"wie geht es", "wie geht es", "Wie", "geht", 's'},
    };
    for (const Case& c : kCases) {
        const TurnState t = Reworded(c.in);
        EXPECT_EQ(SlotText(t), c.out) << c.in;
        EXPECT_EQ(t.FirstWord, c.first) << c.in;
        EXPECT_EQ(t.SecondWord, c.second) << c.in;
        EXPECT_EQ(t.LastChar, c.last) << c.in;
    }
}

// A noun behind an article becomes the topic, with the article; a bare noun goes into LastNoun,
// moving the old one to PreviousNoun.
TEST_F(RewordedTest, NounMemoryTellsTopicNounsFromLastNouns) {
    struct Case {
        const char* words; int nounPos; int phrasePos;
        const char* topic; const char* article; const char* last; const char* previous;
    };
    // Starting memory is topic "Programm" with "das", last "Niemand", previous "Fragolin". The
    // indefinite "einen" and "einer" give "der" and "die", while "eine" is kept.
    constexpr Case kCases[] = {
        {"ist der Himmel blau", 3, 2, "Himmel", "der", "Niemand", "Fragolin"},
        {"kennst du einen Zauberer", 4, 3, "Zauberer", "der", "Niemand", "Fragolin"},
        {"hilfst du einer Hexe", 4, 3, "Hexe", "die", "Niemand", "Fragolin"},
        {"magst du eine Katze", 4, 3, "Katze", "eine", "Niemand", "Fragolin"},
        {"kennst du Zauberer", 3, 3, "Programm", "das", "Zauberer", "Niemand"},
        {"ist 7 eine Primzahl", 2, 2, "Programm", "das", "7", "Niemand"},
    };
    for (const Case& c : kCases) {
        // The memory carries over between turns, so each case starts from a new state.
        state = NewDialogState("Anna");
        const TurnState t = Reworded(c.words, c.nounPos);
        EXPECT_EQ(t.NounPhrasePos, c.phrasePos) << c.words;
        EXPECT_EQ(state.CurrentNoun, t.Words[c.nounPos]) << c.words;
        EXPECT_EQ(state.TopicNoun, c.topic) << c.words;
        EXPECT_EQ(state.TopicArticle, c.article) << c.words;
        EXPECT_EQ(state.LastNoun, c.last) << c.words;
        EXPECT_EQ(state.PreviousNoun, c.previous) << c.words;
    }
}

// Noun position 0 means no noun: NounPhrasePos is 0 and all three nouns keep what the first
// question left.
TEST_F(RewordedTest, QuestionWithoutNounKeepsTheNounMemory) {
    Reworded("kennst du Zauberer", 3);
    const TurnState t = Reworded("wie geht es", 0);
    EXPECT_EQ(t.NounPhrasePos, 0);
    EXPECT_EQ(state.CurrentNoun, "Zauberer");
    EXPECT_EQ(state.LastNoun, "Zauberer");
    EXPECT_EQ(state.PreviousNoun, "Niemand");
}

// Slots count from 1. An "oder" in slot 1 is never taken, and one in the last slot is dropped,
// lowering WordCount; OrPos 0 means none is kept.
TEST_F(RewordedTest, OderIsFoundFromSlotTwoAndDroppedAtTheEnd) {
    struct Case { const char* in; int orPos; int wordCount; };
    constexpr Case kCases[] = {
        {"magst du Tee oder Kaffee", 4, 5},
        {"tee oder", 2, 1},  // slot 2 is searched even as the last slot
        {"ist es gut oder", 0, 3},
        {"oder ist es gut", 0, 4},
        {"ist es oder gut oder", 3, 4},
    };
    for (const Case& c : kCases) {
        const TurnState t = Reworded(c.in);
        EXPECT_EQ(t.OrPos, c.orPos) << c.in;
        EXPECT_EQ(t.WordCount, c.wordCount) << c.in;
    }
}

// QuestionCount 6 gives the ordinal five, and the words after the noun fall away.
TEST_F(RewordedTest, WievielteBecomesTheOrdinalOfThePreviousQuestion) {
    state.QuestionCount = 6;
    EXPECT_EQ(SlotText(Reworded("die wievielte Frage ist das")), "die fünfte Frage"_w);
    EXPECT_EQ(SlotText(Reworded("zum wievielten Mal fragst du das")), "zum fünften Mal"_w);
    // In the last slot the word becomes a drawn quantity; the draw of 5 gives seven, two above it.
    random.PushInts({5});
    const TurnState last = Reworded("ist das die wievielte");
    EXPECT_EQ(last.Words[4], "sieben") << "in the last slot it is a quantity";
    EXPECT_EQ(last.WordCount, 5);
}

// Even counts fill "wem" and "wen" with the partner's name, odd ones with the bot's own pronoun;
// "wieviel" and "wievielmal" take a quantity and a unit. Slot 1 is never filled, and a last "was"
// becomes "etwas" without setting the flag.
TEST_F(RewordedTest, QuestionWordsInsideTheSentenceAreFilled) {
    struct Case { int questionCount; const char* in; const char* out; bool filled; };
    constexpr Case kCases[] = {
        {2, "hast du wieviel Geld dabei", "habe ich zwei EURO", true},
        {2, "brauchst du wievielmal Zeit", "brauche ich zwei Minuten", true},
        {2, "weißt du , wem das gehört"_w, "weiß ich , dir, Anna das gehört"_w, true},
        {3, "weißt du , wem das gehört"_w, "weiß ich , mir das gehört"_w, true},
        {2, "kennst du wen", "kenn ich dich, Anna", true},
        {3, "kennst du wen", "kenn ich mich", true},
        {2, "ist das wessen Buch hier", "ist das Konrads Buch", true},
        {2, "wem gehört das Buch"_w, "wem gehört das Buch"_w, false},
        {2, "was ist was", "was ist etwas", false},
        {2, "was ist , was", "was ist , was", false},
    };
    for (const Case& c : kCases) {
        state.QuestionCount = c.questionCount;
        const TurnState t = Reworded(c.in);
        EXPECT_EQ(SlotText(t), c.out) << c.in;
        EXPECT_EQ(t.QuestionWordFilled, c.filled) << c.in;
    }
}

// The quantity is the draw plus two: a draw of 0 gives "zwei", and a draw past the top gives 31,
// written in digits.
TEST_F(RewordedTest, WievielIsAnsweredWithAQuantityFromTwoToThirtyOne) {
    for (const auto& [draw, quantity] : {std::pair{0, "zwei"}, std::pair{1000, "31"}}) {
        random.PushInts({draw});  // 1000 stands for the highest draw
        EXPECT_EQ(SlotText(Reworded("hast du wieviel Geld dabei")), "habe ich " + std::string(quantity) + " EURO");
    }
}

// Only slots 3 and later count, and case is ignored, so "DU" in slot 2 sets neither flag.
TEST_F(RewordedTest, DuAndIchFromSlotThreeOnSetTheFlags) {
    struct Case { const char* in; bool du; bool ich; };
    constexpr Case kCases[] = {
        {"glaubst du , dass du klug bist", true, false},
        {"weißt du , ob ich klug bin"_w, false, true},
        {"ist DU ein Wort", false, false},  // slot 2 does not count
        {"sagt er DU oder ICH", true, true},
    };
    for (const Case& c : kCases) {
        const TurnState t = Reworded(c.in);
        EXPECT_EQ(t.NameMentioned, c.du) << c.in;
        EXPECT_EQ(t.SaysIch, c.ich) << c.in;
    }
}

// Tests of LearnQuestion alone, on turns built by hand rather than by rewording.
class LearnQuestionTest : public RewordedTest {
protected:
    // A turn that meets every condition for learning.
    TurnState Learnable(std::string_view words, std::string_view key) {
        TurnState t = TurnWithSlots(words);
        // Learning needs the sentence unchanged by rewording; the key is set as rewording would
        // leave it.
        t.SentenceUnshifted = true;
        state.QuestionKey = std::string(key);
        return t;
    }
};

// A learned question gets a capital first letter and replaces the key; "was für" with "eine",
// "ein" or "einen" becomes "Welche", "Welcher" or "Welchen".
TEST_F(LearnQuestionTest, PlainQuestionsAreLearned) {
    struct Case { const char* words; const char* key; const char* learned; };
    constexpr Case kCases[] = {
        {"ist der Himmel blau", "ist der Himmel blau?", "Ist der Himmel blau?"},
        {"was für eine Farbe hat Gras"_w, "was für eine Farbe hat Gras?"_w, "Welche Farbe hat Gras?"},
        {"was für ein Auto fährt er"_w, "was für ein Auto fährt er?"_w, "Welcher Auto fährt er?"_w},
        {"was für einen Hund hat er"_w, "was für einen Hund hat er?"_w, "Welchen Hund hat er?"},
        {"wer ist Konrad", "wer ist Konrad?", "Wer ist Konrad?"},  // three words: no second form
    };
    for (const Case& c : kCases) {
        state.QuestionList.clear();
        TurnState t = Learnable(c.words, c.key);
        engine.LearnQuestion(t);
        ASSERT_EQ(state.QuestionList.size(), 1u) << c.words;
        EXPECT_EQ(state.QuestionList[0], c.learned);
        EXPECT_EQ(state.QuestionKey, c.learned);
    }
}

// A wo, warum or wer question adds a second, asked-back form with the verb moved to the end; draw
// 1 picks "Weshalb", and the key becomes that second form.
TEST_F(LearnQuestionTest, WoWarumWerQuestionsAreAlsoAskedBack) {
    random.PushInts({1});
    TurnState t = Learnable("wo wohnt der Papst", "wo wohnt der Papst?");
    engine.LearnQuestion(t);
    const TextList expected = {"Wo wohnt der Papst?",
                               "Weshalb willst du wissen, wo der Papst wohnt?"};
    EXPECT_EQ(state.QuestionList, expected);
    EXPECT_EQ(state.QuestionKey, expected[1]);

    // The draw of 4 lands on "Aus welchem Grund", index 3, so "Wieso um aller Welt" is not reached
    // here.
    random.PushInts({4});  // only the first four why-words are drawn
    TurnState why = Learnable("warum ist Gras grün"_w, "warum ist Gras grün?"_w);
    engine.LearnQuestion(why);
    EXPECT_EQ(state.QuestionList.back(), "Aus welchem Grund willst du wissen, warum Gras grün ist?"_w);
}

// Each case spoils one condition of a learnable turn; nothing is learned and the key stays as set.
TEST_F(LearnQuestionTest, QuestionsFailingAConditionAreNotLearned) {
    struct Case { const char* what; void (*spoil)(TurnState&); };
    const Case kCases[] = {
        {"shifted", [](TurnState& t) { t.SentenceUnshifted = false; }},
        {"du from slot 3", [](TurnState& t) { t.NameMentioned = true; }},
        {"ich from slot 3", [](TurnState& t) { t.SaysIch = true; }},
        {"calculation", [](TurnState& t) { t.OperandPos = 3; }},
        {"heute", [](TurnState& t) { t.SaysToday = true; }},
        {"one word", [](TurnState& t) { t.WordCount = 1; }},
        {"begins with du", [](TurnState& t) { t.FirstWord = "DU"; }},
    };
    for (const Case& c : kCases) {
        TurnState t = Learnable("ist der Himmel blau", "ist der Himmel blau?");
        c.spoil(t);
        engine.LearnQuestion(t);
        EXPECT_TRUE(state.QuestionList.empty()) << c.what;
        EXPECT_EQ(state.QuestionKey, "ist der Himmel blau?") << c.what;
    }
}

// "eigentlich" and "überhaupt" become "wirklich" from slot 2 on; the one in slot 1 stays.
TEST_F(RewordedTest, EmphasisWordsReadAsWirklich) {
    TurnState t = TurnWithSlots("eigentlich ist das eigentlich überhaupt wahr"_w);
    engine.NormaliseEmphasis(t);
    EXPECT_EQ(SlotText(t), "eigentlich ist das wirklich wirklich wahr");
}

// A lone "welches" gets the last noun appended while SecondWord stays empty; "welch" gets nothing.
TEST_F(RewordedTest, LoneWelcheAsksAboutTheLastNoun) {
    state.LastNoun = "Zauberer";
    TurnState t = TurnWithSlots("welches");
    engine.NormaliseEmphasis(t);
    EXPECT_EQ(SlotText(t), "welches Zauberer");
    EXPECT_EQ(t.SecondWord, "");

    TurnState shortWord = TurnWithSlots("welch");
    engine.NormaliseEmphasis(shortWord);
    EXPECT_EQ(shortWord.WordCount, 1);
}

// AnswerEitherOr runs on a hand-built turn; the int draw picks the modality, and in these cases
// only draws 0 and 1 add "vielleicht aber auch" with the first alternative.
TEST_F(RewordedTest, EitherOrPicksTheAlternativeAfterOder) {
    struct Case { int modality; const char* words; int nounPos; const char* reply; };
    constexpr Case kCases[] = {
        {0, "mag ich Tee oder Kaffee", 3, "eventuell Kaffee, vielleicht aber auch Tee."},
        {8, "ist der Himmel blau oder grün"_w, 3, "Ja, natürlich grün."_w},
        {1, "ist es der Hund oder die Katze", 4,
         "vielleicht die Katze, vielleicht aber auch der Hund."},
        {2, "tee oder Kaffee", 3, "möglicherweise Kaffee."_w},
        {3, "ist das gut für dich oder mich"_w, 0, "offenbar mich."},
    };
    for (const Case& c : kCases) {
        state.Answer.clear();
        random.PushInts({c.modality});
        TurnState t = TurnWithSlots(c.words);
        t.NounPos = c.nounPos;
        // OrPos is set as rewording would, searching from slot 2, since rewording is not run here.
        for (int j = 2; j <= t.WordCount; ++j) {
            if (t.Words[j] == "oder") t.OrPos = j;
        }
        EXPECT_TRUE(engine.AnswerEitherOr(t)) << c.words;
        EXPECT_EQ(state.Answer, c.reply) << c.words;
    }
}

// With OrPos left at 0 the rule returns false and writes no answer.
TEST_F(RewordedTest, EitherOrPassesWithoutOder) {
    TurnState t = TurnWithSlots("magst du Tee");
    EXPECT_FALSE(engine.AnswerEitherOr(t));
    EXPECT_EQ(state.Answer, "");
}

// The same replies through the whole turn, where rewording finds the "oder" itself.
TEST_F(RewordedTest, WholeEitherOrQuestions) {
    struct Case { int modality; const char* input; const char* reply; };
    constexpr Case kCases[] = {
        {0, "Magst du Tee oder Kaffee?", "eventuell Kaffee, vielleicht aber auch Tee."},
        {8, "Ist der Himmel blau oder grün?"_w, "Ja, natürlich grün."_w},
        {6, "Tee oder Kaffee?", "Aber sicher Kaffee."},
    };
    for (const Case& c : kCases) {
        random.PushInts({c.modality});
        EXPECT_EQ(Reply(c.input), c.reply) << c.input;
    }
}

// Whole turns; the comments name which step changed the sentence and so stopped learning.
TEST_F(RewordedTest, WholeQuestionsAreLearnedOnlyWhenUnshifted) {
    struct Case { const char* input; bool learned; };
    constexpr Case kCases[] = {
        {"Wo liegt Rom, Italien?", true},
        {"Ist das eigentlich wahr?", true},
        {"Was für eine Farbe hat Gras?"_w, true},
        {"Kannst du rechnen?", false},           // the du/ich swap changed the sentence
        {"Gibt es Tee oder?", false},            // the final "oder" was dropped
        {"Wem gehört dein Buch?"_w, false},        // the pronoun swap changed it
        {"Glaubst er, dass du klug bist?", false},
        {"Weißt er, ob ich klug bin?"_w, false},
        {"Ist heute Montag?", false},
        {"Was ist 3 plus 4?", false},
        {"Wievielen Menschen gehört der Mond?"_w, true},  // slot 1 is never filled
        {"Ist das wieviel wert?", false},
    };
    for (const Case& c : kCases) {
        state.QuestionList.clear();
        Reply(c.input);
        EXPECT_EQ(!state.QuestionList.empty(), c.learned) << c.input;
    }
    // The plain question is stored first, ahead of any asked-back form.
    Reply("Wo wohnt der Papst?");
    EXPECT_EQ(state.QuestionList.front(), "Wo wohnt der Papst?");
}

// Two turns in a row: the noun with an article sets the topic, then the bare noun moves the last
// noun into PreviousNoun.
TEST_F(RewordedTest, WholeQuestionsFillTheNounMemory) {
    Reply("Ist der Himmel blau?");
    EXPECT_EQ(state.TopicNoun, "Himmel");
    EXPECT_EQ(state.TopicArticle, "der");
    Reply("Kennst du Zauberer?");
    EXPECT_EQ(state.LastNoun, "Zauberer");
    EXPECT_EQ(state.PreviousNoun, "Niemand");
    EXPECT_EQ(state.CurrentNoun, "Zauberer");
}

}  // namespace
}  // namespace fragolin::test
