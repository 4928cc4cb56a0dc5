// The dialog shell: start and end of a dialog, the name check and the turn cycle.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/answer_file.hpp"
#include "text/line_file.hpp"
#include "shell/dialog_shell.hpp"
#include "support/fakes.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

// Records everything the shell does to its front end, in order, one entry per call.
class FakeFrontEnd final : public FrontEnd {
public:
    // Answers for AskPartnerName, taken in order; an empty optional stands for the end of input.
    std::deque<std::optional<std::string>> names;
    std::vector<std::string> events;
    std::vector<std::string> transcript;

    // Logs the ask with caption and prompt; once the queue is empty it returns no name, as at the
    // end of input.
    std::optional<std::string> AskPartnerName(std::string_view caption, std::string_view prompt) override {
        events.push_back("ask " + std::string(caption) + " / " + std::string(prompt));
        if (names.empty()) return std::nullopt;
        std::optional<std::string> name = names.front();
        names.pop_front();
        return name;
    }
    void ShowMessage(std::string_view message) override { events.push_back("message " + std::string(message)); }
    // Replaces the mirrored transcript with the earlier lines and logs only their count.
    void LoadTranscript(const EarlierTranscript& earlier) override {
        transcript.clear();
        earlier.ForEachLine([this](std::string_view line) { transcript.emplace_back(line); });
        events.push_back("load " + std::to_string(transcript.size()));
    }
    void AppendTranscriptLine(std::string_view line) override {
        transcript.emplace_back(line);
        events.push_back("line " + std::string(line));
    }
    void HideBrowser() override { events.push_back("hide"); }
    void Navigate(std::string_view url) override { events.push_back("navigate " + std::string(url)); }
    void SetStatistics(std::string_view caption) override { events.push_back("statistics " + std::string(caption)); }
    void Close() override { events.push_back("close"); }

    // The events so far; forgets them.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// The greeting for a partner with no earlier transcript; each entry carries the five-character
// event prefix 'line '.
const std::vector<std::string> kGreeting = {
    "line Hallo Hans. Ich bin Fragolin, Konrads intelligentes Programm.",
    "line Ich möchte mich mit dir unterhalten, um dir meine Intelligenz zu beweisen. "_w
    "Ich will auch wissen, ob du Mensch oder Maschine bist.",
    "line -> Bitte das Eingabefeld benutzen und mit ENTER abschließen!"_w,
    "line  Ich bitte auch darum, Groß- und Kleinschreibung zu beachten!"_w,
};
// The header for the fixed clock; its three leading blanks follow the prefix, and substr(5) below
// strips the prefix to get the file line.
constexpr const char* kHeader = "line    Dialog vom 18. Dezember 2026, 14:05 ";
constexpr const char* kAsk = "ask Name des Dialogpartners / Wie heißt du?"_w;
// Every count is shown as a number word, so a dialog that has counted nothing yet shows 'null'
// four times.
constexpr const char* kStatisticsAtStart =
    "statistics Fragen: null,  Antworten: null,  Mensch: null,  Maschine: null";

class DialogShellTest : public ::testing::Test {
protected:
    // A shell over the fake front end in the temporary directory, started with the name.
    void StartAs(const std::string& name) {
        // The name is queued before the shell exists, because Start asks for it at once.
        ui.names.push_back(name);
        shell.emplace(ui, settings, clock, random, dir.path());
        EXPECT_TRUE(shell->Start());
    }

    std::vector<std::string> FileLines(const std::string& name) {
        // A missing file reads as no lines, so an empty result cannot tell a missing file from an
        // empty one; tests that care also check FileExists.
        return ReadLines(dir.path(), name).value_or(std::vector<std::string>{});
    }

    std::vector<std::string> Names() const {
        // Lists every entry of the directory, for checks that nothing was created.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    FixedClock clock;
    ScriptedRandom random;
    Settings settings;
    FakeFrontEnd ui;
    std::optional<DialogShell> shell;
};

// A new partner in an empty directory: the answer file is announced and created, and a blank line
// follows the greeting before the header. With no question list nothing is pending, and End saves
// the transcript under the partner's name and leaves an empty question file.
TEST_F(DialogShellTest, FirstDialogCreatesTheAnswerFileGreetsAndSavesAtTheEnd) {
    StartAs("Hans");
    std::vector<std::string> expected = {kAsk, "message Frage-Antwort-Datei plaudo.ant wird angelegt"};
    expected.insert(expected.end(), kGreeting.begin(), kGreeting.end());
    expected.insert(expected.end(), {"line ", kHeader, "line Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen."});
    EXPECT_EQ(ui.Take(), expected);
    EXPECT_EQ(shell->State().PendingQuestion, "");

    shell->End();
    EXPECT_EQ(ui.Take(), std::vector<std::string>{"message Dialog wird als Datei Hans.txt gespeichert."});
    EXPECT_FALSE(shell->Running());
    EXPECT_EQ(FileLines("Hans.txt"), ui.transcript);
    EXPECT_EQ(FileLines("plaudo.frg"), std::vector<std::string>{});
    EXPECT_TRUE(FileExists(dir.path(), "plaudo.frg"));

    shell->End();  // the end runs once
    EXPECT_TRUE(ui.Take().empty());
}

TEST_F(DialogShellTest, SecondDialogShowsTheEarlierTranscriptAndANewHeaderWithoutGreeting) {
    StartAs("Hans");
    shell->Turn("");
    shell->End();
    const std::vector<std::string> earlier = FileLines("Hans.txt");
    // A fresh front end, so the events of the second start are seen alone.
    ui = FakeFrontEnd{};

    // The earlier transcript is loaded and logged by its line count; no greeting follows, only a
    // blank line, the new header and the opening line.
    StartAs("Hans");
    EXPECT_EQ(ui.Take(), (std::vector<std::string>{kAsk, "load " + std::to_string(earlier.size()), "line ", kHeader,
                                                   "line Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen."}));
    shell->End();
    std::vector<std::string> expected = earlier;
    // The file keeps the earlier lines and adds the blank line, the header without its event
    // prefix, and the opening line.
    expected.insert(expected.end(), {"", std::string(kHeader).substr(5),
                                     "Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen."});
    EXPECT_EQ(FileLines("Hans.txt"), expected);
}

// The list's first question opens the dialog and becomes pending; after End the question file
// keeps only the rest.
TEST_F(DialogShellTest, FirstQuestionOfTheListOpensTheDialogAndLeavesTheList) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?", "Wo wohnst du?", "Was isst du gern?"});
    StartAs("Hans");
    EXPECT_EQ(ui.events.back(), "line Fragolin: Magst du Katzen?");
    EXPECT_EQ(shell->State().PendingQuestion, "Magst du Katzen?");
    shell->End();
    EXPECT_EQ(FileLines("plaudo.frg"), (std::vector<std::string>{"Wo wohnst du?", "Was isst du gern?"}));
}

// An empty first question still takes its place, so the opening line is the bot's prefix alone.
TEST_F(DialogShellTest, EmptyFirstQuestionOpensWithThePrefixAlone) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"", "Wo wohnst du?"});
    StartAs("Hans");
    EXPECT_EQ(ui.events.back(), "line Fragolin: ");
    EXPECT_EQ(shell->State().PendingQuestion, "");
}

TEST_F(DialogShellTest, NoNameOrEndOfInputEndsBeforeAnyFileIsTouched) {
    // An empty name and the end of input both make Start fail; calling End afterwards does no
    // harm, and no file appears in the directory.
    for (const std::optional<std::string>& name : {std::optional<std::string>(""), std::optional<std::string>()}) {
        ui.names = {name};
        DialogShell noName(ui, settings, clock, random, dir.path());
        EXPECT_FALSE(noName.Start());
        EXPECT_FALSE(noName.Running());
        noName.End();
    }
    EXPECT_TRUE(Names().empty());
}

TEST_F(DialogShellTest, UnsafeNamesAreRefusedAndAskedForAgain) {
    // 251 letters plus '.txt' make 255 bytes and pass, while 252 are refused. A byte 0xE4 takes
    // two bytes in the file name, so 125 of them give 250 + 4 = 254 and pass, and 126 give 256 and
    // are refused. Separators, control bytes, 0x81, '.' and '..' are refused; '...' and a single
    // blank pass here.
    const std::string longest(251, 'x');  // with ".txt" exactly 255 bytes
    struct Case { std::string name; bool refused; };
    const Case cases[] = {
        {"a/b", true}, {"..\\b", true}, {"Ha\tns", true}, {std::string("Ha\x7Fns"), true},
        {std::string("Ha\x81ns"), true}, {".", true},
        {"..", true}, {longest + "y", true}, {std::string(126, '\xE4'), true},  // "ä" is 2 bytes on disk
        {longest, false}, {std::string(125, '\xE4'), false}, {"...", false}, {" ", false}, {"Jürgen"_w, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefuseName(c.name).has_value(), c.refused) << c.name;
    }

    // A refused name is reported with RefuseName's own text and the name is asked for again; the
    // second name starts the dialog.
    ui.names = {"../Hans", "Hans"};
    DialogShell asked(ui, settings, clock, random, dir.path());
    ASSERT_TRUE(asked.Start());
    const std::vector<std::string> events = ui.Take();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], kAsk);
    EXPECT_EQ(events[1], "message " + *RefuseName("../Hans"));
    EXPECT_EQ(events[2], kAsk);
    EXPECT_EQ(asked.State().PartnerName, "Hans");
}

TEST_F(DialogShellTest, BlanksAroundTheNameAreTrimmedAndBlanksOnlyEndLikeNoName) {
    // Blanks and tabs alone count as no name, so Start fails before any file is made; around a
    // real name they are trimmed, in the prefix too.
    ui.names = {"   \t "};
    DialogShell blank(ui, settings, clock, random, dir.path());
    EXPECT_FALSE(blank.Start());
    EXPECT_TRUE(Names().empty());

    StartAs("  Hans ");
    EXPECT_EQ(shell->State().PartnerName, "Hans");
    EXPECT_EQ(shell->State().PartnerPrefix, "Hans: ");
}

TEST_F(DialogShellTest, NameWithLettersOutsideWindows1252IsRefusedNamingThem) {
    // Characters outside Windows-1252 are reported by code point and by position, counted in
    // characters from 1: the first letter is at 1 and the last at 8. The UTF-8 'Jürgen' that
    // follows is accepted and held in the _w form.
    ui.names = {"\xC5\x81ukasz \xC5\xBB", "J\xC3\xBCrgen"};  // "Łukasz Ż", then "Jürgen" in UTF-8
    DialogShell asked(ui, settings, clock, random, dir.path());
    ASSERT_TRUE(asked.Start());
    const std::vector<std::string> events = ui.Take();
    ASSERT_GE(events.size(), 3u);
    EXPECT_TRUE(events[1].starts_with("message Der Name enthält Zeichen"_w)) << events[1];
    EXPECT_NE(events[1].find("U+0141 an Stelle 1, U+017B an Stelle 8"), std::string::npos) << events[1];
    EXPECT_EQ(events[2], kAsk);
    EXPECT_EQ(asked.State().PartnerName, "Jürgen"_w);
}

TEST_F(DialogShellTest, MissingDirectoryIsCreatedOnceANameIsGiven) {
    // An unnamed start creates no directory, while a named one creates the whole missing path and
    // saves into it.
    ui.names = {""};
    DialogShell unnamed(ui, settings, clock, random, dir.path() / "neu" / "fragolin");
    EXPECT_FALSE(unnamed.Start());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "neu"));

    ui.names = {"Hans"};
    DialogShell named(ui, settings, clock, random, dir.path() / "neu" / "fragolin");
    ASSERT_TRUE(named.Start());
    named.End();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "neu" / "fragolin" / "Hans.txt"));
}

TEST_F(DialogShellTest, DirectoryThatCannotBeWrittenStopsTheStart) {
    ui.names = {"Hans"};
    // A regular file where a directory is needed makes Start throw FileError, and the shell does
    // not run.
    std::ofstream(dir.path() / "file") << "no directory";
    DialogShell homeless(ui, settings, clock, random, dir.path() / "file" / "sub");
    EXPECT_THROW(homeless.Start(), FileError);
    EXPECT_FALSE(homeless.Running());
}

TEST_F(DialogShellTest, TurnWritesBothLinesAndTheStatistics) {
    StartAs("Hans");
    ui.Take();
    // A turn hides the browser and shows the partner's line as typed, blanks included, then the
    // reply and the statistics; blank input counts nothing, so the caption stays all zero.
    shell->Turn("   ");
    EXPECT_EQ(ui.Take(), (std::vector<std::string>{"hide", "line Hans:    ", "line Fragolin: Du hast wohl keine Lust mehr?!",
                                                   kStatisticsAtStart}));
    // The same reply twice in a row is marked as a repeat, both on screen and in the transcript.
    shell->Turn("");
    EXPECT_EQ(ui.Take()[2], "line Fragolin: Wie gesagt: Du hast wohl keine Lust mehr?!");
    EXPECT_EQ(ui.transcript.back(), "Fragolin: Wie gesagt: Du hast wohl keine Lust mehr?!");
}

TEST_F(DialogShellTest, FarewellEndsTheDialogAfterItsReplyIsInTheTranscript) {
    StartAs("Hans");
    ui.Take();
    // The farewell reply is shown before the save message and the close, so it is in the saved
    // file; the statistics still come last, and later turns are ignored.
    shell->Turn("Tschüss, Fragolin."_w);
    EXPECT_EQ(ui.Take(), (std::vector<std::string>{"hide", "line Hans: Tschüss, Fragolin."_w, "line Fragolin: Tschüss, Hans."_w,
                                                   "message Dialog wird als Datei Hans.txt gespeichert.", "close",
                                                   kStatisticsAtStart}));
    EXPECT_FALSE(shell->Running());
    EXPECT_EQ(FileLines("Hans.txt").back(), "Fragolin: Tschüss, Hans."_w);
    shell->Turn("Hallo?");  // a closed dialog takes no more turns
    EXPECT_TRUE(ui.Take().empty());
}

TEST_F(DialogShellTest, LineBreaksInTheInputBecomeBlanksSoSavedLinesStayWhole) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?"});
    StartAs("Hans");
    // CR and LF inside the input become blanks, so the learned answer and the transcript line each
    // stay one line; the answer file opens with the seed pair.
    shell->Turn("Ja\rsehr\ngern.");
    shell->End();
    EXPECT_EQ(FileLines("plaudo.ant"),
              (std::vector<std::string>{"Wer hat dich programmiert?",
                                        "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w,
                                        "Magst du Katzen?", "Ja sehr gern."}));
    const std::vector<std::string> transcript = FileLines("Hans.txt");
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "Hans: Ja sehr gern."), transcript.end());
}

TEST_F(DialogShellTest, ControlCharactersInTheInputBecomeBlanksButTabsStay) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?"});
    StartAs("Hans");
    // The length 22 is given because the input holds a NUL byte. ESC, BEL, DEL, 0x81, 0x9D and NUL
    // each become one blank, so the five bytes after 'rot' give five blanks, while the tab and
    // 0x80 stay.
    shell->Turn(std::string("Ja\x1b[2J\x1b[31mrot\x07\x7F\x81\x9D\x00!\t\x80", 22));
    shell->End();
    const std::string blanked = "Ja [2J [31mrot     !\t\x80";  // the euro sign is a letter here
    EXPECT_EQ(FileLines("plaudo.ant").back(), blanked);
    const std::vector<std::string> transcript = FileLines("Hans.txt");
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "Hans: " + blanked), transcript.end());
}

TEST_F(DialogShellTest, FileErrorAbortsTheTurnWithoutReplyAndTheDialogGoesOn) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?"});
    StartAs("Hans");
    // Without the answer file the turn shows a message in place of the reply and still updates the
    // statistics, and the next turn is answered as usual.
    std::filesystem::remove(dir.path() / "plaudo.ant");  // the answer to the question cannot be learned
    ui.Take();
    shell->Turn("Ja, sehr.");
    const std::vector<std::string> events = ui.Take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "line Hans: Ja, sehr.");
    EXPECT_TRUE(events[2].starts_with("message ")) << events[2];
    EXPECT_EQ(events[3], kStatisticsAtStart);
    EXPECT_TRUE(shell->Running());
    shell->Turn("");
    EXPECT_EQ(ui.Take()[2], "line Fragolin: Du hast wohl keine Lust mehr?!");
}

TEST_F(DialogShellTest, StatisticsCaptionUsesNumberWordsAndTwoBlanksAfterEachComma) {
    // Twelve questions become 'zwölf', and each comma is followed by two blanks.
    DialogState s = NewDialogState("Hans");
    s.QuestionCount = 12;
    s.AnswerCount = 3;
    s.HumanScore = 1;
    s.MachineScore = 0;
    EXPECT_EQ(StatisticsCaption(s), "Fragen: zwölf,  Antworten: drei,  Mensch: eins,  Maschine: null"_w);
}

TEST_F(DialogShellTest, RequestedPagesAreOpenedAfterTheReply) {
    StartAs("Hans");
    ui.Take();
    // The page opens after the reply, as the fourth event, and the article name is URL-encoded
    // from UTF-8 with underscores for blanks. The weather question opens the configured weather
    // page, and an ordinary question opens none.
    shell->Turn("Wer ist Jürgen Groß?"_w);
    EXPECT_EQ(ui.Take()[3], "navigate https://de.wikipedia.org/wiki/J%C3%BCrgen_Gro%C3%9F");
    shell->Turn("Wie wird das Wetter?");
    EXPECT_EQ(ui.Take()[3], "navigate " + settings.WeatherPageUrl);
    shell->Turn("Wie geht es?");
    const std::vector<std::string> events = ui.Take();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("navigate"); }), 0);
}

TEST_F(DialogShellTest, ArticleIsOpenedBeforeTheWeatherAndEachRequestIsCleared) {
    StartAs("Hans");
    // The prefix is changed after Start, so the address comes from the settings as they stand when
    // the page opens.
    settings.ArticleUrlPrefix = "https://de.example.org/wiki/";
    // Both flags at once, which no single rule leaves; an empty input reaches no rule that touches them.
    auto& state = const_cast<DialogState&>(shell->State());
    state.ArticleRequest = true;
    state.WeatherRequest = true;
    state.QuestionKey = "Franz Müller"_w;
    ui.Take();
    // Over two turns each page opens exactly once, so each request flag is cleared once its page
    // has been opened.
    shell->Turn("");
    shell->Turn("");
    const std::vector<std::string> events = ui.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigate https://de.example.org/wiki/Franz_M%C3%BCller"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigate " + settings.WeatherPageUrl), 1);
    EXPECT_FALSE(state.ArticleRequest);
    EXPECT_FALSE(state.WeatherRequest);
}

// ---- The files: the transcript as a journal, locks, full disk, what is no file ----

std::string ReadBytes(const std::filesystem::path& file) {
    // Read and written in binary mode so that CR LF line ends stay as they are.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    // The exact bytes of a saved transcript: every line, the last one too, ends in CR LF.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The file matches what is shown right after Start, after a turn and after End, so each turn is
// saved as soon as it ends.
TEST_F(DialogShellTest, TranscriptFileHoldsEveryTurnAsSoonAsItEnds) {
    StartAs("Hans");
    EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), CrLfLines(ui.transcript));
    shell->Turn("Wie geht es dir?");
    EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), CrLfLines(ui.transcript));
    shell->End();
    EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), CrLfLines(ui.transcript));
}

TEST_F(DialogShellTest, EarlierTranscriptKeepsItsBytesAndNewLinesFollowItsEncoding) {
    struct Case { std::string earlier; std::string expectedLine; std::string lineEnd; };
    // The first earlier file uses CR LF in the _w form, and new lines follow it. The second has LF
    // ends and multi-byte sequences, and new lines come in UTF-8 with LF. The third has no line
    // end at all, so new lines use CR LF.
    const Case cases[] = {
        {"Hans: Grüße\r\n"_w, "Hans: Grüße"_w, "\r\n"},
        {"Hans: \xD0\x97\xD0\xB4\xD1\x80\xD0\xB0\xD0\xB2\xD1\x81\xD1\x82\xD0\xB2\xD1\x83\xD0\xB9\xD1\x82\xD0\xB5 \xF0\x9F\x98\x80\n",
         "Hans: Gr\xC3\xBC\xC3\x9F" "e", "\n"},
        {"Hans: ohne Zeilenende", "Hans: Grüße"_w, "\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.path() / "Hans.txt", c.earlier);
        ui = FakeFrontEnd{};
        StartAs("Hans");
        shell->Turn("Grüße"_w);
        shell->End();
        const std::string bytes = ReadBytes(dir.path() / "Hans.txt");
        ASSERT_TRUE(bytes.starts_with(c.earlier)) << c.earlier;
        const std::string added = bytes.substr(c.earlier.size());
        // An earlier text without a final line end first gets one, then the blank line before the
        // header, so in the third case the new bytes begin with CR LF CR LF.
        const std::string separator = c.earlier.ends_with("\n") ? "" : c.lineEnd;
        EXPECT_TRUE(added.starts_with(separator + c.lineEnd + "   Dialog vom ")) << testing::PrintToString(added);
        EXPECT_NE(added.find(c.lineEnd + c.expectedLine + c.lineEnd), std::string::npos) << testing::PrintToString(added);
        EXPECT_TRUE(added.ends_with(c.lineEnd)) << testing::PrintToString(added);
    }
}

TEST_F(DialogShellTest, EarlierTranscriptEndingInALoneCarriageReturnKeepsTheEmptyLineBeforeTheHeader) {
    // A lone CR at the end counts as a line end, so 'Hans: b' stays its own line and only the
    // blank line comes before the header.
    WriteBytes(dir.path() / "Hans.txt", "Hans: a\nHans: b\r");
    StartAs("Hans");
    shell->End();
    const std::vector<std::string> lines = FileLines("Hans.txt");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Hans: b");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].starts_with("   Dialog vom ")) << lines[3];
}

TEST_F(DialogShellTest, SymlinkedTranscriptStaysALinkAndItsTargetGrows) {
    std::filesystem::create_directory(dir.path() / "real");
    WriteBytes(dir.path() / "real" / "hans.txt", "Hans: Hallo.\r\n");
    // The relative link stays a link, and its target receives the whole transcript, the earlier
    // line included.
    std::filesystem::create_symlink("real/hans.txt", dir.path() / "Hans.txt");
    StartAs("Hans");
    shell->End();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "Hans.txt"));
    EXPECT_EQ(ReadBytes(dir.path() / "real" / "hans.txt"), CrLfLines(ui.transcript));
}

TEST_F(DialogShellTest, EmptyTranscriptFileHoldsNoEarlierDialogSoTheGreetingComes) {
    // substr(5) strips the event prefix 'line ' from the greeting entry.
    WriteBytes(dir.path() / "Hans.txt", "");
    StartAs("Hans");
    EXPECT_EQ(ui.transcript.front(), kGreeting.front().substr(5));
}

TEST_F(DialogShellTest, SecondDialogWithTheSamePartnerIsRefusedWhileTheFirstRuns) {
    StartAs("Hans");
    const std::string before = ReadBytes(dir.path() / "Hans.txt");
    FakeFrontEnd secondUi;
    // Two names are queued because the failed Start uses one and the retry after End uses the
    // other.
    secondUi.names = {"Hans", "Hans"};
    DialogShell second(secondUi, settings, clock, random, dir.path());
    try {
        // While the first shell runs, a start for the same partner throws PartnerBusy naming the
        // transcript file and leaves its bytes untouched.
        second.Start();
        ADD_FAILURE() << "the second dialog started";
    } catch (const PartnerBusy& busy) {
        EXPECT_NE(std::string(busy.what()).find("Hans.txt"), std::string::npos) << busy.what();
    }
    EXPECT_FALSE(second.Running());
    EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), before);

    shell->End();
    EXPECT_TRUE(second.Start());
}

TEST_F(DialogShellTest, TwoPartnersInOneDirectoryBothKeepWhatTheyLearned) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?", "Wo wohnst du?"});
    StartAs("Hans");
    FakeFrontEnd gretesUi;
    gretesUi.names = {"Grete"};
    DialogShell grete(gretesUi, settings, clock, random, dir.path());
    ASSERT_TRUE(grete.Start());
    EXPECT_EQ(grete.State().PendingQuestion, "Wo wohnst du?");  // Hans took the first one

    shell->Turn("Ja, sehr.");
    grete.Turn("In Berlin.");
    shell->Turn("Sind Katzen Tiere?");
    grete.Turn("Ist Berlin eine Stadt?");
    grete.End();
    shell->End();

    // New questions from both partners are kept but in no fixed order, hence the sort; each
    // learned pair must appear as two neighbouring lines.
    std::vector<std::string> questions = FileLines("plaudo.frg");
    std::sort(questions.begin(), questions.end());
    EXPECT_EQ(questions, (std::vector<std::string>{"Ist Berlin eine Stadt?", "Sind Katzen Tiere?"}));
    const std::vector<std::string> pairs = FileLines("plaudo.ant");
    for (const std::vector<std::string>& pair : {std::vector<std::string>{"Magst du Katzen?", "Ja, sehr."},
                                                std::vector<std::string>{"Wo wohnst du?", "In Berlin."}}) {
        EXPECT_NE(std::search(pairs.begin(), pairs.end(), pair.begin(), pair.end()), pairs.end()) << pair[0];
    }
}

TEST_F(DialogShellTest, ADialogThatNeverEndsLosesNoQuestionItTookOrLearned) {
    WriteLinesReplacing(dir.path(), "plaudo.frg", {"Magst du Katzen?", "Wo wohnst du?"});
    StartAs("Hans");
    shell->Turn("Ja, sehr.");
    shell->Turn("Sind Katzen Tiere?");
    shell.reset();  // as after a kill: no end
    StartAs("Hans");
    // The question taken before the shell was dropped stays taken and the new question stays
    // learned, so the restart pends the next one; after End no file named .plaudo.frg.log is left.
    EXPECT_EQ(shell->State().PendingQuestion, "Wo wohnst du?");
    EXPECT_EQ(shell->State().QuestionList, std::vector<std::string>{"Sind Katzen Tiere?"});
    shell->End();
    EXPECT_EQ(FileLines("plaudo.frg"), std::vector<std::string>{"Sind Katzen Tiere?"});
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), ".plaudo.frg.log"), 0);
}

TEST_F(DialogShellTest, FullDiskKeepsTheEarlierTranscriptAndTheLinesComeWhenThereIsRoomAgain) {
    const std::string earlier = CrLfLines({"Hans: Hallo.", "Fragolin: Hallo Hans."});
    WriteBytes(dir.path() / "Hans.txt", earlier);
    CreateAnswerFile(dir.path());
    {
        // The limit lets the transcript grow by only ten bytes, too few for the new lines, and the
        // earlier bytes are kept rather than cut.
        FileSizeLimit limit(earlier.size() + 10);
        StartAs("Hans");
        EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), earlier);
    }
    const std::vector<std::string> events = ui.Take();
    // The failure message must name the transcript file and say that lines are missing from it.
    const auto failure = std::find_if(events.begin(), events.end(), [](const std::string& e) {
        return e.find("Hans.txt") != std::string::npos && e.find("fehlen darin") != std::string::npos;
    });
    EXPECT_NE(failure, events.end()) << testing::PrintToString(events);
    EXPECT_TRUE(shell->SaveFailed());

    // Once the limit is gone, the next save writes every shown line, but SaveFailed stays set.
    shell->Turn("Wie geht es dir?");
    shell->End();
    EXPECT_EQ(ReadBytes(dir.path() / "Hans.txt"), CrLfLines(ui.transcript));
    EXPECT_TRUE(shell->SaveFailed());
}

TEST_F(DialogShellTest, FifoInPlaceOfAFileStopsTheStartAtOnce) {
    // For each of the three files, a FIFO in its place makes Start throw FileError naming that
    // file, and the FIFO stays where it was; the test would hang if Start blocked opening it.
    for (const char* name : {"Hans.txt", "plaudo.frg", "plaudo.ant"}) {
        TempDir fresh;
        ASSERT_EQ(::mkfifo((fresh.path() / name).c_str(), 0600), 0);
        ui = FakeFrontEnd{};
        ui.names = {"Hans"};
        DialogShell fifo(ui, settings, clock, random, fresh.path());
        try {
            fifo.Start();
            ADD_FAILURE() << name << ": started";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
        EXPECT_FALSE(fifo.Running());
        EXPECT_TRUE(std::filesystem::is_fifo(fresh.path() / name));
    }
}

// ---- The reply's finish: capital letter and repetition mark ----

// Runs the finish of the turn cycle on a row of replies; returns what each turn shows.
std::vector<std::string> Polish(DialogState& s, const std::vector<std::string>& replies) {
    // Feeds each reply through PolishReply on the same state, so the history carries over from one
    // reply to the next.
    std::vector<std::string> shown;
    for (const std::string& reply : replies) {
        s.Answer = reply;
        PolishReply(s);
        shown.push_back(s.Answer);
    }
    return shown;
}

std::vector<std::string> Fillers(int count) {
    // Distinct replies, none of them a repeat of another or of the test's own reply.
    std::vector<std::string> fillers;
    for (int i = 0; i < count; ++i) fillers.push_back("Eine andere Antwort Nummer " + std::to_string(i) + ".");
    return fillers;
}

TEST(PolishReplyTest, RepeatFromTenRepliesBackIsMarkedButNotFromEleven) {
    // With 9 fillers the first reply is ten replies back and is marked; with 10 it is eleven back
    // and is not. The history keeps ten entries, newest first, each without its mark.
    for (const int between : {9, 10}) {
        DialogState s = NewDialogState("Hans");
        std::vector<std::string> replies = {"Das ist schön."_w};
        const std::vector<std::string> fillers = Fillers(between);
        replies.insert(replies.end(), fillers.begin(), fillers.end());
        replies.push_back("Das ist schön."_w);
        const std::string last = Polish(s, replies).back();
        EXPECT_EQ(last, between == 9 ? "Wie gesagt: Das ist schön."_w : "Das ist schön."_w) << between;
        EXPECT_EQ(s.AnswerRepeated, between == 9);
        EXPECT_EQ(s.RecentAnswers.size(), 10u);
        EXPECT_EQ(s.RecentAnswers.front(), "Das ist schön."_w);
    }
}

TEST(PolishReplyTest, ThreeTimesInARowIsPlainThenMarkedTwice) {
    DialogState s = NewDialogState("Hans");
    // Three equal replies in a row: the first is plain and both later ones get 'Noch einmal:',
    // while the history keeps three unmarked copies.
    EXPECT_EQ(Polish(s, {"Bist du sicher?", "Bist du sicher?", "Bist du sicher?"}),
              (std::vector<std::string>{"Bist du sicher?", "Noch einmal: Bist du sicher?", "Noch einmal: Bist du sicher?"}));
    EXPECT_EQ(s.RecentAnswers, (std::vector<std::string>(3, "Bist du sicher?")));
}

TEST(PolishReplyTest, RepliesUnderEightCharactersAreNeverMarked) {
    DialogState s = NewDialogState("Hans");
    // 'Na und?' has seven characters and is never marked, while 'Na und!!' has eight and is.
    EXPECT_EQ(Polish(s, {"Na und?", "Na und?", "Na und?"}), (std::vector<std::string>(3, "Na und?")));
    EXPECT_FALSE(s.AnswerRepeated);
    EXPECT_EQ(Polish(s, {"Na und!!", "Na und!!"}).back(), "Wie gesagt: Na und!!");  // eight are enough
}

TEST(PolishReplyTest, RepeatIgnoresCaseIncludingUmlauts) {
    DialogState s = NewDialogState("Hans");
    // Case is ignored when comparing, 'Ü' against 'ü' included, and the shown reply keeps the new
    // spelling.
    EXPECT_EQ(Polish(s, {"Über alles gern."_w, "über ALLES GERN."_w}).back(), "Wie gesagt: über ALLES GERN."_w);
}

TEST(PolishReplyTest, FirstLetterIsCapitalisedForAToZOnly) {
    DialogState s = NewDialogState("Hans");
    // Only a first letter from a to z is capitalised: 'über' stays as it is and a leading blank
    // blocks it. An empty reply passes through and becomes the newest history entry.
    EXPECT_EQ(Polish(s, {"ja, ich kann rechnen.", "über dich."_w, " ja.", ""}),
              (std::vector<std::string>{"Ja, ich kann rechnen.", "über dich."_w, " ja.", ""}));
    EXPECT_EQ(s.RecentAnswers.front(), "");
}

}  // namespace
}  // namespace fragolin::test
