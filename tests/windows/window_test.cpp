// The desktop windows, driven through their controls under the offscreen platform.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/text.hpp"
#include "app/windows/main_window.hpp"
#include "app/windows/browser_window.hpp"
#include "app/windows/end_signal_watcher.hpp"
#include "app/windows/launch.hpp"
#include "app/windows/window_app.hpp"
#include "app/windows/window_placement.hpp"
#include "support/fakes.hpp"
#include "windows/modal_responder.hpp"
#include "windows/page_server.hpp"

namespace fragolin::test {
namespace {

// Upper bound, in milliseconds, for every wait in these tests on a child process, the web engine
// or a page load.
constexpr int kPageTimeout = 30000;

// The main window takes and gives its strings as Windows-1252 bytes; this and ToCp1252 convert
// between those bytes and Qt strings, so tests can compare against literals that hold umlauts and
// the euro sign.
QString FromCp1252(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// One dialog in a fresh directory below the test's working directory, with a
// fixed clock and scripted chance; the modal dialogs are answered as "Hans".
struct Dialog {
    // Members are built in declaration order, so the directory, clock, chance, settings and
    // responder exist before the main window takes them, and the browser window is attached once
    // both windows exist; a null name makes the responder cancel the name dialog.
    explicit Dialog(const QString& name = QStringLiteral("Hans"))
        : responder(name), mainWindow(settings, clock, random, dir.path().toStdString()), browserWindow(mainWindow) {
        mainWindow.AttachBrowser(browserWindow);
    }

    // False when StartDialog fails, e.g. after the name dialog was cancelled; the window is shown
    // only on success, so such tests see no visible window.
    bool Start() {
        if (!mainWindow.StartDialog()) return false;
        mainWindow.show();
        return true;
    }

    // Decodes each transcript line from Windows-1252; an empty transcript gives an empty list.
    QStringList Lines() const {
        QStringList lines;
        for (const std::string& line : mainWindow.TranscriptLines()) lines.append(FromCp1252(line));
        return lines;
    }

    // Key events carry their text, so letters that no plain key click gives
    // (umlauts, "ß", "€") arrive as typed.
    void Type(const QString& text) {
        // The key code is the upper-case code point, which matches Qt's key codes for Latin
        // letters, while the event text carries the real character: 'ü' is sent as key 0xDC with
        // the text "ü".
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, mainWindow.inputLine, static_cast<Qt::Key>(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
    }

    void Say(const QString& text) {
        Type(text);
        // Return ends the turn as a user would end it.
        QTest::keyClick(mainWindow.inputLine, Qt::Key_Return);
    }

    QByteArray File(const QString& name) const {
        QFile file(dir.filePath(name));
        // Empty when the file is missing or cannot be read, so it compares unequal to any
        // non-empty expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines as a file in the dialog's format: Windows-1252, CR LF after every line.
    static QByteArray AsFile(const QStringList& lines) {
        std::string bytes;
        // Each line gets its CR LF, empty ones too: {"a", ""} gives "a\r\n\r\n".
        for (const QString& line : lines) bytes += ToCp1252(line) + "\r\n";
        return QByteArray::fromStdString(bytes);
    }

    // Created below the working directory and removed together with the Dialog.
    QTemporaryDir dir{QDir::current().filePath(QStringLiteral("dialog-XXXXXX"))};
    FixedClock clock;
    ScriptedRandom random;
    Settings settings;
    // Built before mainWindow, so its timer is already polling when StartDialog opens the name
    // dialog.
    ModalResponder responder;
    MainWindow mainWindow;
    BrowserWindow browserWindow;
};

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    void Set(const char* name, const QByteArray& value) {
        // Records the value before every change, even for a name changed earlier, so undoing all
        // records in reverse restores the first value.
        Remember(name);
        qputenv(name, value);
    }
    void Unset(const char* name) {
        Remember(name);
        qunsetenv(name);
    }
    // Newest first, so a variable changed twice gets its first value back.
    ~EnvironmentGuard() {
        for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry) {
            // A recorded nullopt means the variable was absent, so it is removed rather than set
            // to an empty value.
            if (entry->second) qputenv(entry->first, *entry->second);
            else qunsetenv(entry->first);
        }
    }

private:
    void Remember(const char* name) {
        // qEnvironmentVariableIsSet tells an empty value from an absent one, which qgetenv alone
        // cannot.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
    }
    // Names are kept as pointers, so they must outlive the guard, as the string literals passed
    // here do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// True when the process has a handler of its own for the signal.
bool CatchesSignal(qint64 pid, int signal) {
    // Reads the Linux status file of the process; a process that is gone or a file that cannot be
    // opened counts as not catching the signal.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // SigCgt is a hexadecimal mask with bit n-1 set for each caught signal n; for SIGTERM (15)
        // the mask is shifted right by 14 and its lowest bit kept.
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The web engine answers a right click only once it has drawn the page: clicks
// until its menu comes.
QMenu* RightClickMenu(QWidget* page) {
    // Only a QMenu that is the application's active popup counts; any other kind of popup is
    // ignored.
    const auto popupMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    for (const QDeadlineTimer deadline(kPageTimeout); !deadline.hasExpired();) {
        // Press and release are sent apart with a pause between them, and each round waits up to
        // half a second for the menu before clicking again, until kPageTimeout runs out.
        QTest::mousePress(page, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::qWait(100);
        QTest::mouseRelease(page, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        if (QTest::qWaitFor(popupMenu, 500)) return popupMenu();
    }
    // Null when no menu came within kPageTimeout.
    return nullptr;
}

// The focusable controls in tab order, starting after the given one.
QList<QWidget*> TabOrderAfter(QWidget* start) {
    QList<QWidget*> order;
    // Walks the focus chain once round until it is back at the start, which is itself left out;
    // only widgets that take Tab focus and would be visible in the start's window are kept, so
    // hidden or click-only controls drop out.
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(start->window())) order.append(w);
    return order;
}

}  // namespace

// Each slot builds its own windows, directory and servers, and changes to the environment are put
// back by EnvironmentGuard, so no slot leaves state behind for the next.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void displayIsFoundOnlyWhenReachable() {
        QTemporaryDir runtime;
        EnvironmentGuard environment;
        // With no platform, Wayland name or X display set and a fresh, empty runtime directory,
        // DisplayAvailable must find nothing.
        environment.Unset("QT_QPA_PLATFORM");
        environment.Unset("WAYLAND_DISPLAY");
        environment.Unset("DISPLAY");
        environment.Set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(!DisplayAvailable());

        // Names alone are not enough: the test expects nothing to answer at either name, and the
        // runtime directory has no socket yet.
        environment.Set("DISPLAY", ":97");
        environment.Set("WAYLAND_DISPLAY", "wayland-97");
        QVERIFY(!DisplayAvailable());

        // A compositor counts only where Qt has its Wayland plugin to reach it.
        QLocalServer compositor;
        // A local socket with the Wayland name in the runtime directory makes that name reachable;
        // the expected result then depends only on whether a libqwayland plugin lies among Qt's
        // platform plugins.
        QVERIFY(compositor.listen(runtime.filePath(QStringLiteral("wayland-97"))));
        const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        QCOMPARE(DisplayAvailable(), !platforms.entryList({QStringLiteral("libqwayland*")}).isEmpty());
        compositor.close();

        // An explicit offscreen platform needs no server, so it counts as a display whatever else
        // is set.
        environment.Set("QT_QPA_PLATFORM", "offscreen");
        QVERIFY(DisplayAvailable());
    }

    void withoutADisplayTheProgramHoldsTheDialogInTheTerminal() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without any of the three variables the program finds no display.
        for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                    QStringLiteral("WAYLAND_DISPLAY")})
            environment.remove(name);
        QTemporaryDir directory(QDir::current().filePath(QStringLiteral("program-XXXXXX")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(directory.path());
        program.start(QStringLiteral(FRAGOLIN_BINARY), QStringList());
        program.closeWriteChannel();  // no name: the dialog ends at once
        QVERIFY(program.waitForFinished(kPageTimeout));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The prompt is the only output expected before the closed input ends the dialog.
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), QStringLiteral(u"Wie heißt du?"));
    }

    void withADisplayTheProgramHandsTheDialogToTheWindowsProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform counts as a display, so the program hands the dialog over.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QTemporaryDir directory(QDir::current().filePath(QStringLiteral("program-XXXXXX")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(directory.path());
        program.start(QStringLiteral(FRAGOLIN_BINARY), QStringList());
        QVERIFY(program.waitForStarted());
        // The same process goes on as the windows program, which shows the name dialog.
        const QString self = QStringLiteral("/proc/%1/exe").arg(program.processId());
        // Polls the executable behind the same pid until it is fragolin-windows, which shows that
        // the process now runs the other program.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(QFile::symLinkTarget(self)).fileName(), QStringLiteral("fragolin-windows"),
                                  kPageTimeout);
        // Terminating before the handler is in place would end the process by the default action
        // and fail the exit checks below, so the test waits until SIGTERM shows as caught.
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(program.processId(), SIGTERM), kPageTimeout);
        program.terminate();  // SIGTERM closes the name dialog: no dialog, no file
        QVERIFY(program.waitForFinished(kPageTimeout));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().isEmpty());
        // No name was given, so nothing may have been written to the working directory.
        QVERIFY(QDir(directory.path()).isEmpty());
    }

    void mainWindowHasItsLayout() {
        Dialog d;
        MainWindow& f = d.mainWindow;
        QCOMPARE(f.windowTitle(), QStringLiteral("Das beliebte Programm Fragolin"));
        // Minimum and maximum size are equal, so the window cannot be resized and the geometries
        // below stay exact.
        QCOMPARE(f.size(), QSize(732, 435));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.transcriptBox->geometry(), QRect(24, 24, 641, 329));
        QCOMPARE(f.inputLabel->geometry(), QRect(24, 368, 112, 13));
        QCOMPARE(f.inputLine->geometry(), QRect(24, 384, 577, 24));
        QCOMPARE(f.statisticsLabel->geometry(), QRect(176, 8, 339, 16));
        QCOMPARE(f.quitButton->geometry(), QRect(649, 0, 75, 25));
        // Clear of the window's right edge.
        QCOMPARE(f.width() - f.quitButton->geometry().right() - 1, 8);

        QCOMPARE(f.inputLabel->text(), QStringLiteral("Hier ist die Eingabezeile"));
        // The label's text must fit its 112-pixel width in the label's own font.
        QVERIFY(f.inputLabel->fontMetrics().horizontalAdvance(f.inputLabel->text()) <= f.inputLabel->width());
        QCOMPARE(f.statisticsLabel->text(), QStringLiteral(u"Bei jeder falschen Antwort des Programms erhältst du 1 €!"));
        QCOMPARE(f.statisticsLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(f.quitButton->text(), QStringLiteral("Beenden"));
        QCOMPARE(f.quitButton->palette().color(QPalette::ButtonText), QColor(0x80, 0x00, 0x00));

        // These four controls use 13-pixel Liberation Sans, unlike the 11 pixels of the window
        // itself, which the input label keeps.
        for (QWidget* control : {static_cast<QWidget*>(f.transcriptBox), static_cast<QWidget*>(f.inputLine),
                                 static_cast<QWidget*>(f.statisticsLabel), static_cast<QWidget*>(f.quitButton)}) {
            QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(QFontInfo(control->font()).pixelSize(), 13);
        }
        QCOMPARE(QFontInfo(f.font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(f.font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(f.inputLabel->font()).pixelSize(), 11);

        QVERIFY(f.transcriptBox->isReadOnly());
        QCOMPARE(f.transcriptBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Tab from the input line reaches the transcript, then the quit button, and nothing else;
        // labels are not expected in the chain.
        QCOMPARE(TabOrderAfter(f.inputLine), (QList<QWidget*>{f.transcriptBox, f.quitButton}));
        // The raise timer starts at 2 seconds; timerTicksEveryTwentySecondsAndScrollsToTheEnd
        // checks that a tick sets it to 20 seconds.
        QCOMPARE(f.raiseTimer->interval(), 2000);
        QVERIFY(f.raiseTimer->isActive());
    }

    void longStatisticsStayClearOfTheQuitButton() {
        Dialog d;
        QVERIFY(d.Start());
        const QString caption = QStringLiteral("Fragen: dreihundertsiebenundsiebzig,  Antworten: zweihundertachtundachtzig,"
                                               "  Mensch: siebenundvierzig,  Maschine: dreiundzwanzig");
        // SetStatistics takes Windows-1252 bytes, like the other strings the window is given.
        d.mainWindow.SetStatistics(ToCp1252(caption));
        const QLabel* label = d.mainWindow.statisticsLabel;
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), QPoint(176, 8));
        // The label keeps its position, must end left of the quit button and must still fit the
        // whole caption.
        QVERIFY(label->geometry().right() < d.mainWindow.quitButton->geometry().left());
        QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->width());

        // After a short caption the label must be back at normal letter spacing and its natural
        // width, so no change made for the long caption remains.
        d.mainWindow.SetStatistics("Fragen: eins,  Antworten: null,  Mensch: null,  Maschine: null");
        QCOMPARE(label->font().letterSpacing(), 0.0);
        QCOMPARE(label->width(), label->sizeHint().width());
    }

    void enterOnTheFocusedQuitButtonEndsTheDialog() {
        Dialog d;
        QVERIFY(d.Start());
        d.mainWindow.quitButton->setFocus();
        // Return on the focused button presses it, which ends the dialog at once and saves the
        // transcript file.
        QTest::keyClick(d.mainWindow.quitButton, Qt::Key_Return);
        QVERIFY(!d.mainWindow.Shell().Running());
        QVERIFY(!d.mainWindow.isVisible());
        QVERIFY(QFile::exists(d.dir.filePath(QStringLiteral("Hans.txt"))));
    }

    void browserWindowIsHiddenWithoutABrowserControlUntilAPageIsAskedFor() {
        Dialog d;
        QVERIFY(d.Start());
        // Waits for the main window to be exposed and a little longer, so a browser window that
        // had come up on its own would be visible by now.
        QVERIFY(QTest::qWaitForWindowExposed(&d.mainWindow));
        QTest::qWait(100);
        BrowserWindow& f = d.browserWindow;
        QVERIFY(!f.isVisible());
        // No page view exists before a page is asked for.
        QVERIFY(!f.pageView);
        QCOMPARE(f.windowTitle(), QStringLiteral("Fragolin fragt Wikipedia"));
    }

    void browserWindowKeepsTheMainWindowOrAtLeastItsInputLineFree_data() {
        // Each row gives the available area, the main window's frame and the expected browser
        // frame, which is 798 x 495 with its frame wherever the area allows.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QRect>("expected");
        // The main window at a quarter of the screen (as far as it fits), 734 x 460 with its frame.
        QTest::newRow("1920x1080: its own place, above the input line")
            << QRect(0, 0, 1920, 1080) << QRect(480, 270, 734, 460) << QRect(445, 14, 798, 495);
        // Here the browser fits right of the main window: x = 640 + 734 = 1374, at the main
        // window's top, y = 360.
        QTest::newRow("2560x1440: beside the main window")
            << QRect(0, 0, 2560, 1440) << QRect(640, 360, 734, 460) << QRect(1374, 360, 798, 495);
        // Beside the main window it would end at 990 + 798 > 1024, so it moves in to end at the
        // edge (226 + 798 = 1024) and lies high, its bottom at 14 + 495 = 509 above the input line
        // at y 598.
        QTest::newRow("1024x768: moved in from the right edge")
            << QRect(0, 0, 1024, 768) << QRect(256, 192, 734, 460) << QRect(226, 14, 798, 495);
        // The main window itself is moved in to end at 800 x 600 (66 + 734, 140 + 460); the
        // browser ends at 2 + 798 = 800 with its bottom at 509, above the input line at y 546.
        QTest::newRow("800x600: moved in, the main window too")
            << QRect(0, 0, 800, 600) << QRect(66, 140, 734, 460) << QRect(2, 14, 798, 495);
        // The panel takes the top 30 pixels, so the browser starts at y 30 instead of 14; its
        // bottom at 525 is still above the input line at y 598.
        QTest::newRow("1024x768 below a panel")
            << QRect(0, 30, 1024, 738) << QRect(256, 192, 734, 460) << QRect(226, 30, 798, 495);
        // The area is smaller than either window, so the browser is given the whole available
        // area.
        QTest::newRow("640x480: as large as the screen, where nothing is free")
            << QRect(0, 0, 640, 480) << QRect(0, 0, 734, 460) << QRect(0, 0, 640, 480);
    }

    void browserWindowKeepsTheMainWindowOrAtLeastItsInputLineFree() {
        QFETCH(QRect, available);
        QFETCH(QRect, mainWindow);
        QFETCH(QRect, expected);
        // Where the input line lies in a main window framed by openbox.
        const QRect inputLine(mainWindow.topLeft() + QPoint(1 + 24, 22 + 384), QSize(577, 24));
        // For the 1024x768 row the input line spans x 281 to 858 and y 598 to 622.
        QCOMPARE(PlaceBrowserWindow(available, mainWindow, inputLine), expected);
    }

    void windowsLargerThanTheScreenLieAtItsTopLeftCorner() {
        // A window larger than the area goes to its top-left corner, here (0, 30) below the panel;
        // a smaller one is only pushed back inside, e.g. x -20 becomes 0 and y 700 becomes 768 -
        // 100 = 668.
        QCOMPARE(KeepWithin(QRect(0, 30, 640, 450), QRect(100, 100, 734, 460)), QRect(0, 30, 734, 460));
        QCOMPARE(KeepWithin(QRect(0, 0, 1024, 768), QRect(-20, 700, 100, 100)), QRect(0, 668, 100, 100));
    }

    void nameDialogSpeaksGermanAndShowsItsWholeCaption() {
        Dialog d;
        QVERIFY(d.Start());
        QCOMPARE(d.responder.nameButtons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        // Room for the caption and, beside it, the title bar's icon and buttons.
        QVERIFY(d.responder.nameDialogWidth >= QFontMetrics(titleFont).horizontalAdvance(d.responder.nameCaption) + 100);
    }

    void contextMenusSpeakGerman() {
        Dialog d;
        QVERIFY(d.Start());
        for (QMenu* menu : {d.mainWindow.transcriptBox->createStandardContextMenu(),
                            d.mainWindow.inputLine->createStandardContextMenu()}) {
            QStringList texts;
            for (const QAction* action : menu->actions()) texts.append(action->text());
            // The standard context menus belong to the caller, so each is deleted once its texts
            // are read.
            delete menu;
            // The texts include the mnemonic and the shortcut after a tab, so they match only the
            // German translations of Qt's own menu entries.
            QVERIFY(texts.contains(QStringLiteral("&Kopieren\tStrg+C")));
            QVERIFY(texts.contains(QStringLiteral(u"Alles auswählen\tStrg+A")));
        }
    }

    void startAsksTheNameAndPlacesTheWindowAtAQuarterOfTheScreenAsFarAsItFits() {
        Dialog d;
        QVERIFY(d.Start());
        QCOMPARE(d.responder.nameCaption, QStringLiteral("Name des Dialogpartners"));
        QCOMPARE(d.responder.namePrompt, QStringLiteral(u"Wie heißt du?"));
        QCOMPARE(d.responder.messages, QStringList{QStringLiteral("Frage-Antwort-Datei plaudo.ant wird angelegt")});
        QCOMPARE(d.Lines().last(), QStringLiteral("Fragolin: Nun Hans, lass uns mit der Unterhaltung beginnen."));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The expected top-left is a quarter of the screen's width and height, e.g. (256, 192) on
        // 1024 x 768; the position is checked only where that frame fits the available area,
        // otherwise only that the window lies within it.
        const QRect quarter(QPoint(screen.width() / 4, screen.height() / 4), d.mainWindow.frameGeometry().size());
        if (available.contains(quarter)) QCOMPARE(d.mainWindow.pos(), quarter.topLeft());
        QVERIFY(available.contains(d.mainWindow.frameGeometry()));
    }

    void cancelledNameEndsBeforeAnyWindowOrFile() {
        Dialog d{QString()};
        QVERIFY(!d.Start());
        QVERIFY(!d.mainWindow.isVisible());
        // Cancelling leaves the directory empty: not even the question-answer file announced after
        // the name is created.
        QVERIFY(QDir(d.dir.path()).isEmpty());
    }

    void enterAppendsBothLinesAndClearsTheInput() {
        Dialog d;
        QVERIFY(d.Start());
        const int before = d.Lines().size();
        d.Say(QStringLiteral(u"Schöne Grüße, ich zahle 5 €."));
        const QStringList lines = d.Lines();
        // One turn adds exactly two lines, the user's and the reply, and the box shows all lines
        // joined by newlines.
        QCOMPARE(lines.size(), before + 2);
        QCOMPARE(lines[before], QStringLiteral(u"Hans: Schöne Grüße, ich zahle 5 €."));
        QVERIFY(lines[before + 1].startsWith(QStringLiteral("Fragolin: ")));
        QVERIFY(lines[before + 1].size() > QStringLiteral("Fragolin: ").size());
        QCOMPARE(d.mainWindow.transcriptBox->toPlainText(), lines.join(QChar(u'\n')));
        QVERIFY(d.mainWindow.inputLine->text().isEmpty());
    }

    void lettersTypedInTheTranscriptGoToTheInputLine() {
        Dialog d;
        QVERIFY(d.Start());
        const int before = d.Lines().size();
        d.mainWindow.transcriptBox->setFocus();
        // Letters typed while the transcript has the focus reach the input line and the focus
        // moves there, so the Return after them ends a turn.
        QTest::keyClicks(d.mainWindow.transcriptBox, QStringLiteral("Hallo du"));
        QTest::keyClick(d.mainWindow.transcriptBox, Qt::Key_Return);
        QCOMPARE(d.Lines().value(before), QStringLiteral("Hans: Hallo du"));
        QCOMPARE(d.mainWindow.focusWidget(), static_cast<QWidget*>(d.mainWindow.inputLine));
    }

    void otherKeysAreLeftToTheInputLine() {
        Dialog d;
        QVERIFY(d.Start());
        const int before = d.Lines().size();
        // Umlauts and ß stay in the input line without starting a turn, so the transcript keeps
        // its length.
        d.Type(QStringLiteral(u"Grüß"));
        QCOMPARE(d.mainWindow.inputLine->text(), QStringLiteral(u"Grüß"));
        QCOMPARE(d.Lines().size(), before);
    }

    void statisticsReplaceTheStartCaptionAfterATurn() {
        Dialog d;
        QVERIFY(d.Start());
        d.Say(QStringLiteral("Wie alt bist du?"));
        // After one question the caption counts in number words, with two spaces between its
        // parts.
        QCOMPARE(d.mainWindow.statisticsLabel->text(),
                 QStringLiteral("Fragen: eins,  Antworten: null,  Mensch: null,  Maschine: null"));
        QCOMPARE(d.mainWindow.statisticsLabel->pos(), QPoint(176, 8));
        QCOMPARE(d.mainWindow.statisticsLabel->width(), d.mainWindow.statisticsLabel->sizeHint().width());
    }

    void beendenSavesTranscriptAndQuestionList() {
        Dialog d;
        {
            QFile questions(d.dir.filePath(QStringLiteral("plaudo.frg")));
            QVERIFY(questions.open(QIODevice::WriteOnly));
            // A list with two questions: the first is asked at start, and saving drops it, so the
            // second then comes first in the file.
            questions.write("Wie alt bist du?\r\nMagst du Müsli?\r\n"_w);
        }
        QVERIFY(d.Start());
        QCOMPARE(d.Lines().last(), QStringLiteral("Fragolin: Wie alt bist du?"));
        d.Say(QStringLiteral(u"Ich bin zwölf."));
        const QStringList lines = d.Lines();
        QTest::mouseClick(d.mainWindow.quitButton, Qt::LeftButton);
        QVERIFY(!d.mainWindow.isVisible());
        QVERIFY(!d.mainWindow.Shell().Running());
        QCOMPARE(d.responder.messages.last(), QStringLiteral("Dialog wird als Datei Hans.txt gespeichert."));
        // The saved file must equal the shown lines in the dialog's format, byte for byte.
        QCOMPARE(d.File(QStringLiteral("Hans.txt")), Dialog::AsFile(lines));
        QVERIFY(d.File(QStringLiteral("plaudo.frg")).startsWith("Magst du Müsli?\r\n"_w));
    }

    void earlierTranscriptIsKeptLineForLine() {
        Dialog d;
        {
            QFile transcript(d.dir.filePath(QStringLiteral("Hans.txt")));
            QVERIFY(transcript.open(QIODevice::WriteOnly));
            // An earlier transcript that begins with an empty line: its lines, empty ones
            // included, come first, followed by an empty line and the heading of the new dialog.
            transcript.write("\r\nHans: Grüß dich\r\n"_w);
        }
        QVERIFY(d.Start());
        QCOMPARE(d.Lines().mid(0, 3), (QStringList{QString(), QStringLiteral(u"Hans: Grüß dich"), QString()}));
        QTest::mouseClick(d.mainWindow.quitButton, Qt::LeftButton);
        QVERIFY(d.File(QStringLiteral("Hans.txt")).startsWith("\r\nHans: Grüß dich\r\n\r\n   Dialog vom "_w));
    }

    void farewellEndsTheDialogAndSavesBothFiles() {
        Dialog d;
        QVERIFY(d.Start());
        // A farewell ends the dialog like the quit button: window hidden, both files saved, and
        // the reply names the user.
        d.Say(QStringLiteral(u"Tschüss Fragolin"));
        QVERIFY(!d.mainWindow.isVisible());
        QVERIFY(!d.mainWindow.Shell().Running());
        const QStringList lines = d.Lines();
        QCOMPARE(lines.last(), QStringLiteral(u"Fragolin: Tschüss Hans!"));
        QCOMPARE(d.responder.messages.last(), QStringLiteral("Dialog wird als Datei Hans.txt gespeichert."));
        QCOMPARE(d.File(QStringLiteral("Hans.txt")), Dialog::AsFile(lines));
        QVERIFY(QFile::exists(d.dir.filePath(QStringLiteral("plaudo.frg"))));
    }

    void weatherPageOpensTheBrowserAndReportsItsTitleOnce() {
        Dialog d;
        PageServer server(QStringLiteral(u"Wetter in Grüntal"));
        d.settings.WeatherPageUrl = ToCp1252(server.Url(QStringLiteral("/deutschland")));
        QVERIFY(d.Start());
        QVERIFY(!d.browserWindow.pageView);
        const int before = d.Lines().size();

        QSignalSpy finished(&d.browserWindow, &BrowserWindow::NavigationCompleted);
        // This turn adds three lines: the user's, the reply and, once the page is there, a line
        // with the page's title.
        d.Say(QStringLiteral(u"Das Wetter ist schön."));
        QTRY_VERIFY_WITH_TIMEOUT(d.browserWindow.isVisible(), kPageTimeout);
        QCOMPARE(d.Lines().size(), before + 3);
        QCOMPARE(d.Lines().last(), QStringLiteral(u"  Im Internet-Fenster wird die Seite Wetter in Grüntal angezeigt."));
        QCOMPARE(d.browserWindow.windowTitle(), QStringLiteral(u"Wetter in Grüntal"));

        // The browser is hidden until the new load completes; the second load of the same page
        // adds only the turn's two lines, so a title already reported is not reported again.
        d.Say(QStringLiteral("Heute ist das Wetter gut."));
        QVERIFY(!d.browserWindow.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kPageTimeout);
        QVERIFY(d.browserWindow.isVisible());
        QCOMPARE(d.Lines().size(), before + 5);
    }

    void pageMenuOffersOnlyWhatWorks() {
        Dialog d;
        PageServer server(QStringLiteral("Wetter"));
        d.settings.WeatherPageUrl = ToCp1252(server.Url(QStringLiteral("/deutschland")));
        QVERIFY(d.Start());
        d.Say(QStringLiteral("Heute ist das Wetter gut."));
        QTRY_VERIFY_WITH_TIMEOUT(d.browserWindow.isVisible(), kPageTimeout);
        QVERIFY(QTest::qWaitForWindowExposed(&d.browserWindow));
        // A right click on the page, which the web engine answers with its menu.
        QWidget* page = d.browserWindow.pageView->focusProxy();
        QVERIFY(page);
        QMenu* menu = RightClickMenu(page);
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) texts.append(action->text());
        menu->close();
        QVERIFY(texts.contains(QStringLiteral("Neu laden")));
        QVERIFY(!texts.contains(QStringLiteral("Seite speichern")));
        QVERIFY(!texts.contains(QStringLiteral("Quelltext der Seite anzeigen")));
    }

    void encyclopediaLookupOpensTheArticleAddress() {
        Dialog d;
        PageServer server(QStringLiteral(u"Jürgen Müller"));
        d.settings.ArticleUrlPrefix = ToCp1252(server.Url(QStringLiteral("/wiki/")));
        QVERIFY(d.Start());
        d.Say(QStringLiteral(u"Wer ist Jürgen Müller?"));
        QTRY_VERIFY_WITH_TIMEOUT(d.browserWindow.isVisible(), kPageTimeout);
        // Spaces in the article name become underscores and its UTF-8 bytes are percent-encoded:
        // "Jürgen Müller" is asked for as J%C3%BCrgen_M%C3%BCller after the prefix /wiki/.
        QCOMPARE(server.requestedPaths.first(), QByteArray("/wiki/J%C3%BCrgen_M%C3%BCller"));
        QCOMPARE(d.Lines().last(), QStringLiteral(u"  Im Internet-Fenster wird die Seite Jürgen Müller angezeigt."));
    }

    void turnThatRequestsAPageShowsBothLinesBeforeThePageIsReady() {
        Dialog d;
        PageServer server(QStringLiteral("Wetter"));
        d.settings.WeatherPageUrl = ToCp1252(server.Url(QStringLiteral("/deutschland")));
        QVERIFY(d.Start());
        const int before = d.Lines().size();
        d.Say(QStringLiteral("Das Wetter ist gut."));
        // The turn is over, its lines are there, and it did not wait for the browser.
        QCOMPARE(d.Lines().size(), before + 2);
        QVERIFY(d.Lines().last().startsWith(QStringLiteral("Fragolin: ")));
        QVERIFY(d.mainWindow.inputLine->text().isEmpty());
        // The turn returned before any browser control existed, so the page is loaded after the
        // turn and its title line follows later.
        QVERIFY(!d.browserWindow.pageView);
        QTRY_VERIFY_WITH_TIMEOUT(d.browserWindow.isVisible(), kPageTimeout);
        QCOMPARE(d.Lines().last(), QStringLiteral("  Im Internet-Fenster wird die Seite Wetter angezeigt."));
    }

    void failedLoadShowsTheGermanPageAndItsCaptionButReportsNothing() {
        Dialog d;
        // Listening and then closing yields a loopback port with nothing behind it, so the load
        // fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The address holds an umlaut and HTML-like text, which the failure page must show as
        // text.
        const QString url = QStringLiteral(u"http://127.0.0.1:%1/wiki/Grüße?<b>&amp;").arg(closed.serverPort());
        closed.close();
        QVERIFY(d.Start());
        const int before = d.Lines().size();

        QSignalSpy finished(&d.browserWindow, &BrowserWindow::NavigationCompleted);
        d.mainWindow.Navigate(ToCp1252(url));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPageTimeout);
        // The first argument of NavigationCompleted is false for a failed load.
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(d.browserWindow.isVisible());
        QCOMPARE(d.browserWindow.windowTitle(), QStringLiteral("Seite nicht erreichbar"));
        QVERIFY(d.browserWindow.failedPage->isVisible());
        QVERIFY(!d.browserWindow.pageView->isVisible());
        // What was asked for stands on the page as it was asked for, markup included.
        const QString shown = QTextDocumentFragment::fromHtml(d.browserWindow.failedPage->text()).toPlainText();
        QVERIFY(shown.contains(QUrl(url).toDisplayString()));
        QVERIFY(shown.contains(QStringLiteral("konnte nicht geladen werden")));
        // A failed load adds no line to the transcript.
        QCOMPARE(d.Lines().size(), before);
    }

    void pageAfterAFailedLoadIsShownAndReportedAgain() {
        Dialog d;
        PageServer server(QStringLiteral("Wetter"));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString unreachable = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        QVERIFY(d.Start());
        QSignalSpy finished(&d.browserWindow, &BrowserWindow::NavigationCompleted);
        const int before = d.Lines().size();
        int completed = 0;
        // Loads a page, an unreachable address and the page again, waiting for each completion
        // before the next, so the count grows by one per address.
        for (const QString& url : {server.Url(), unreachable, server.Url()}) {
            d.mainWindow.Navigate(ToCp1252(url));
            ++completed;
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), completed, kPageTimeout);
        }
        QVERIFY(d.browserWindow.pageView->isVisible());
        QVERIFY(!d.browserWindow.failedPage->isVisible());
        // Both loads of the page report the same title, because the failed load in between lets it
        // be reported again, unlike two loads in a row.
        QCOMPARE(d.Lines().mid(before),
                 QStringList(2, QStringLiteral("  Im Internet-Fenster wird die Seite Wetter angezeigt.")));
    }

    void endSignalSavesTranscriptAndQuestionList() {
        for (const int signal : {SIGTERM, SIGHUP}) {
            // A fresh watcher per signal, made before the dialog and connected to this dialog's
            // main window.
            const EndSignalWatcher endSignals;
            Dialog d;
            QObject::connect(&endSignals, &EndSignalWatcher::EndRequested, &d.mainWindow, &MainWindow::EndOnSignal);
            {
                QFile questions(d.dir.filePath(QStringLiteral("plaudo.frg")));
                QVERIFY(questions.open(QIODevice::WriteOnly));
                questions.write("Wie alt bist du?\r\nMagst du Müsli?\r\n"_w);
            }
            QVERIFY(d.Start());
            d.Say(QStringLiteral(u"Ich bin zwölf."));
            const QStringList lines = d.Lines();

            // The signal goes to this process; the watcher turns it into EndRequested, and QTRY
            // keeps the event loop running until the dialog has ended.
            std::raise(signal);
            QTRY_VERIFY_WITH_TIMEOUT(!d.mainWindow.Shell().Running(), kPageTimeout);
            QVERIFY(!d.mainWindow.isVisible());
            QCOMPARE(d.File(QStringLiteral("Hans.txt")), Dialog::AsFile(lines));
            // Ending by a signal saves like the quit button, with the asked question removed from
            // the list.
            QCOMPARE(d.File(QStringLiteral("plaudo.frg")), QByteArray("Magst du Müsli?\r\n"_w));
        }
    }

    void endSignalAtTheNameDialogEndsWithoutAnyFile() {
        const EndSignalWatcher endSignals;
        Dialog d;
        QObject::connect(&endSignals, &EndSignalWatcher::EndRequested, &d.mainWindow, &MainWindow::EndOnSignal);
        // The responder raises SIGTERM when the name dialog appears instead of answering it, and
        // clears the setting so the signal comes only once.
        d.responder.signalAtNameDialog = SIGTERM;
        QVERIFY(!d.Start());
        QVERIFY(!d.mainWindow.isVisible());
        // Ending at the name dialog writes nothing, not even the question-answer file.
        QVERIFY(QDir(d.dir.path()).isEmpty());
    }

    void timerTicksEveryTwentySecondsAndScrollsToTheEnd() {
        Dialog d;
        {
            QFile transcript(d.dir.filePath(QStringLiteral("Hans.txt")));
            QVERIFY(transcript.open(QIODevice::WriteOnly));
            // Sixty lines make the transcript taller than its box, so the scroll to the end shows
            // in the scroll bar's value.
            for (int i = 0; i < 60; ++i) transcript.write("Hans: Hallo\r\n");
        }
        QVERIFY(d.Start());
        d.mainWindow.transcriptBox->verticalScrollBar()->setValue(0);
        // Called directly rather than waiting for the 2-second tick; after it the interval is 20
        // seconds.
        d.mainWindow.OnRaiseTimer();
        QCOMPARE(d.mainWindow.raiseTimer->interval(), 20000);
        // The last three characters of the last line are selected, so the text cursor stands at
        // the end.
        QCOMPARE(d.mainWindow.transcriptBox->textCursor().selectedText(), d.Lines().last().right(3));
        QCOMPARE(d.mainWindow.transcriptBox->verticalScrollBar()->value(), d.mainWindow.transcriptBox->verticalScrollBar()->maximum());
    }
};

}  // namespace fragolin::test

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The same setup as the windows program, done before any test builds a window.
    fragolin::SetUpWindowApplication();
    // The browser control's plugin, next to the windows program.
    QCoreApplication::addLibraryPath(QStringLiteral(FRAGOLIN_PLUGIN_DIR));
    fragolin::test::WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
