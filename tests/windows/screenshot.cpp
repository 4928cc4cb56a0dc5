// Draws both windows into one PNG, side by side, with the frames the window
// manager gave them: the main window after a short dialog and the browser window
// with a page served on 127.0.0.1. Run it on an X display with a window manager
// (scripts/screenshot starts one with xvfb-run and openbox).
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include "app/windows/main_window.hpp"
#include "app/windows/browser_window.hpp"
#include "app/windows/window_app.hpp"
#include "support/fakes.hpp"
#include "windows/modal_responder.hpp"
#include "windows/page_server.hpp"

namespace {

using fragolin::MainWindow;
using fragolin::BrowserWindow;

constexpr int kGap = 16;
constexpr int kFrameWait = 5000;

void Settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the screen shows of the window, frame included, once it is on top. The
// window manager frames a window a moment after it is shown.
QPixmap Grab(QWidget& window) {
    window.raise();
    window.activateWindow();
    for (int waited = 0; window.windowHandle()->frameMargins().isNull() && waited < kFrameWait; waited += 100)
        Settle(100);
    if (window.windowHandle()->frameMargins().isNull())
        std::fprintf(stderr, "fragolin_screenshot: no window manager framed the window\n");
    Settle(500);
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

void Say(MainWindow& mainWindow, const QString& text) {
    mainWindow.inputLine->setText(text);
    mainWindow.OnInputKey(QChar(13));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fragolin_screenshot OUTPUT.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    fragolin::SetUpWindowApplication();
    // The browser control's plugin, next to the windows program.
    QCoreApplication::addLibraryPath(QStringLiteral(FRAGOLIN_PLUGIN_DIR));

    QTemporaryDir dir;
    fragolin::test::FixedClock clock;
    fragolin::SeededRandom random(1);
    fragolin::Settings settings;
    fragolin::test::ModalResponder responder(QStringLiteral("Hans"));
    fragolin::test::PageServer server(
        QStringLiteral("Fragolin (Testseite)"),
        QStringLiteral(u"<h1>Fragolin</h1><p>Diese Seite kommt von 127.0.0.1. Grüße!</p>"));

    MainWindow mainWindow(settings, clock, random, dir.path().toStdString());
    if (!mainWindow.StartDialog()) return 1;
    BrowserWindow browserWindow(mainWindow);
    mainWindow.AttachBrowser(browserWindow);
    mainWindow.show();
    Say(mainWindow, QStringLiteral("Wie alt bist du?"));
    Say(mainWindow, QStringLiteral(u"Schöne Grüße!"));
    mainWindow.inputLine->setText(QStringLiteral("Was ist ein Fragolin?"));
    mainWindow.Navigate(server.Url(QStringLiteral("/wiki/Fragolin")).toStdString());

    QEventLoop pageLoad;
    QObject::connect(&browserWindow, &BrowserWindow::NavigationCompleted, &pageLoad, &QEventLoop::quit);
    QTimer::singleShot(60000, &pageLoad, [&pageLoad] { pageLoad.exit(1); });
    if (pageLoad.exec() != 0) {
        std::fprintf(stderr, "fragolin_screenshot: the page did not load\n");
        return 1;
    }
    Settle(1500);

    const QPixmap main = Grab(mainWindow);
    const QPixmap browser = Grab(browserWindow);
    QPixmap both(main.width() + kGap + browser.width(), std::max(main.height(), browser.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, main);
    painter.drawPixmap(main.width() + kGap, 0, browser);
    painter.end();
    if (!both.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "fragolin_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
