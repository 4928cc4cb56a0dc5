// The windows program on a real X desktop (Xvfb with openbox), typed at with xdotool
// as a user would and watched through the X11 API: which window has the keyboard,
// where the windows lie, what the program has loaded, how it ends when the X server
// goes away.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "windows/page_server.hpp"
#include "windows/x_desktop.hpp"

namespace fragolin::test {
namespace {

constexpr int kWindowTimeout = 30000;
constexpr int kPageTimeout = 60000;
// Long enough for typed keys to reach the program and be handled.
constexpr int kSettle = 1000;

const QString kMainWindow = QStringLiteral("Das beliebte Programm Fragolin");

// The built program in a directory of its own on the desktop.
class Fragolin {
public:
    explicit Fragolin(XDesktop& desktop, const QStringList& arguments = {}) : desktop_(desktop) {
        program_.setProcessEnvironment(desktop.Environment());
        program_.start(QStringLiteral(FRAGOLIN_BINARY), QStringList{QStringLiteral("--dir"), dir_.path()} + arguments);
    }

    ~Fragolin() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished();
    }

    // Answers the name dialog with "Hans" and the message about the new
    // question-answer file; the main window, or 0 when it did not come.
    xcb_window_t StartDialog() {
        const xcb_window_t nameDialog = desktop_.WaitForWindow(QStringLiteral("Name des Dialogpartners"));
        if (!nameDialog || !desktop_.Activate(nameDialog) || !desktop_.TypeLine(QStringLiteral("Hans"))) return 0;
        const xcb_window_t message = desktop_.WaitForWindow(QStringLiteral("Fragolin"));
        if (!message || !desktop_.Activate(message) || !desktop_.Xdotool({QStringLiteral("key"), QStringLiteral("Return")}))
            return 0;
        return desktop_.WaitForWindow(kMainWindow);
    }

    // Ends the dialog with SIGTERM, which saves it; true when the program ended well.
    bool End() {
        program_.terminate();
        return Finished();
    }

    bool Finished() {
        return program_.waitForFinished(kWindowTimeout) && program_.exitStatus() == QProcess::NormalExit &&
               program_.exitCode() == 0;
    }

    // The saved transcript; its lines here are plain ASCII.
    QStringList Transcript() const {
        QFile file(QDir(dir_.path()).filePath(QStringLiteral("Hans.txt")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    // Waits until the transcript file, written after every turn, holds the number of
    // lines that begin with the text.
    bool WaitForLines(const QString& start, qsizetype count = 1) const {
        const auto lines = [&] { return Transcript().filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(start))); };
        for (const QDeadlineTimer deadline(kWindowTimeout); lines().size() < count; Pause(100))
            if (deadline.hasExpired()) return false;
        return true;
    }

    // Whether a library whose name contains the text is loaded into the program.
    bool Loaded(const QString& library) const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program_.processId()));
        return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(library);
    }

    QStringList ErrorLines() {
        return QString::fromUtf8(program_.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    XDesktop& desktop_;
    QTemporaryDir dir_{QDir::current().filePath(QStringLiteral("desktop-XXXXXX"))};
    QProcess program_;
};

// Where the input line lies on the screen, from the main window's layout.
QRect InputLine(const XDesktop& desktop, xcb_window_t mainWindow) {
    return {desktop.Client(mainWindow).topLeft() + QPoint(24, 384), QSize(577, 24)};
}

// Clicks into the transcript with the mouse button (1 left, 3 right).
bool ClickTranscript(const XDesktop& desktop, xcb_window_t mainWindow, int button) {
    return desktop.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(mainWindow),
                            QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("click"),
                            QString::number(button)});
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void anotherProgramKeepsTheKeyboardWhileFragolinComesToTheFront() {
        XDesktop desktop;
        Fragolin fragolin(desktop);
        const xcb_window_t mainWindow = fragolin.StartDialog();
        QVERIFY(mainWindow);
        const xcb_window_t editor = desktop.OpenOtherWindow(QStringLiteral("Editor"));
        QVERIFY(editor);
        // 25 seconds take in a tick of the timer that brings Fragolin to the front.
        bool broughtToFront = false;
        for (const QDeadlineTimer deadline(25000); !deadline.hasExpired(); Pause(100)) {
            QCOMPARE(desktop.Focus(), editor);
            broughtToFront = broughtToFront || desktop.Stacking().back() == mainWindow;
        }
        QVERIFY(broughtToFront);
        QVERIFY(fragolin.End());
    }

    void aPageArrivesBesideTheMainWindowAndLeavesTheKeyboardInTheInputLine() {
        XDesktop desktop;
        PageServer server(QStringLiteral("Wetter heute"));
        Fragolin fragolin(desktop, {QStringLiteral("--weather-url"), server.Url(QStringLiteral("/wetter"))});
        const xcb_window_t mainWindow = fragolin.StartDialog();
        QVERIFY(mainWindow);
        QVERIFY(desktop.TypeLine(QStringLiteral("Heute ist das Wetter gut.")));
        QVERIFY(fragolin.WaitForLines(QStringLiteral("Hans: Heute ist das Wetter gut.")));
        const xcb_window_t browser = desktop.WaitForWindow(QStringLiteral("Wetter heute"), kPageTimeout);
        QVERIFY(browser);
        Pause(kSettle);
        QCOMPARE(desktop.Focus(), mainWindow);
        QVERIFY(desktop.TypeLine(QStringLiteral("Hallo du")));
        QVERIFY(fragolin.WaitForLines(QStringLiteral("Hans: Hallo du")));

        // On a 1024 x 768 screen: the main window at a quarter of the screen, the
        // browser window wholly on the screen and clear of the input line.
        const QRect screen(QPoint(0, 0), desktop.ScreenSize());
        QCOMPARE(screen.size(), QSize(1024, 768));
        QCOMPARE(desktop.Frame(mainWindow).topLeft(), QPoint(256, 192));
        QVERIFY(screen.contains(desktop.Frame(mainWindow)));
        QVERIFY(screen.contains(desktop.Frame(browser)));
        QVERIFY(!desktop.Frame(browser).intersects(InputLine(desktop, mainWindow)));

        QVERIFY(fragolin.End());
    }

    void theNameDialogAndTheMainWindowComeWithoutTheWebEngine() {
        XDesktop desktop;
        Fragolin fragolin(desktop);
        QVERIFY(desktop.WaitForWindow(QStringLiteral("Name des Dialogpartners")));
        QVERIFY(fragolin.Loaded(QStringLiteral("libQt6Widgets")));
        QVERIFY(!fragolin.Loaded(QStringLiteral("WebEngine")));
        QVERIFY(fragolin.StartDialog());
        Pause(kSettle);
        QVERIFY(!fragolin.Loaded(QStringLiteral("WebEngine")));
        QVERIFY(fragolin.End());
    }

    void menusAndClicksHandTheKeyboardBackToTheInputLine() {
        XDesktop desktop;
        Fragolin fragolin(desktop);
        const xcb_window_t mainWindow = fragolin.StartDialog();
        QVERIFY(mainWindow);
        const QStringList backspace{QStringLiteral("key"), QStringLiteral("BackSpace")};
        // Half a line typed, then the transcript's menu or a click into it: the
        // Backspace after it still reaches the input line.
        for (const int button : {3, 1}) {
            QVERIFY(desktop.Xdotool({QStringLiteral("type"), QStringLiteral("Hallo dux")}));
            const int popups = desktop.Popups();
            QVERIFY(ClickTranscript(desktop, mainWindow, button));
            if (button == 3) {
                QVERIFY(desktop.WaitForPopups(popups + 1));
                QVERIFY(desktop.Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
                QVERIFY(desktop.WaitForPopups(popups));
            }
            Pause(kSettle);
            QVERIFY(desktop.Xdotool(backspace));
            QVERIFY(desktop.TypeLine(QStringLiteral(", wie alt bist du?")));
            QVERIFY(fragolin.WaitForLines(QStringLiteral("Hans: Hallo du"), button == 3 ? 1 : 2));
        }
        QVERIFY(fragolin.End());
        QCOMPARE(fragolin.Transcript().filter(QStringLiteral("Hans: Hallo du")),
                 QStringList(2, QStringLiteral("Hans: Hallo du, wie alt bist du?")));
    }

    void losingTheXServerSavesTheDialogAndEndsWithStatusZeroInGerman() {
        XDesktop desktop;
        Fragolin fragolin(desktop);
        QVERIFY(fragolin.StartDialog());
        QVERIFY(desktop.TypeLine(QStringLiteral("Wie alt bist du?")));
        QVERIFY(fragolin.WaitForLines(QStringLiteral("Hans: Wie alt bist du?")));
        desktop.KillServer();
        QVERIFY(fragolin.Finished());
        QCOMPARE(fragolin.ErrorLines(), (QStringList{QStringLiteral("Die Verbindung zum X-Server ist abgebrochen."),
                                                     QStringLiteral("Dialog wird als Datei Hans.txt gespeichert.")}));
        QVERIFY(fragolin.Transcript().contains(QStringLiteral("Hans: Wie alt bist du?")));
    }
};

}  // namespace fragolin::test

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    {
        const fragolin::test::XDesktop desktop;
        if (!desktop.Problem().isEmpty()) {
            std::fprintf(stderr, "desktop tests skipped: %s\n", qPrintable(desktop.Problem()));
            return 77;
        }
    }
    fragolin::test::DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
