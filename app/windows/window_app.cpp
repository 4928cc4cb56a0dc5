#include "app/windows/window_app.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "text/line_file.hpp"
#include "app/windows/browser_window.hpp"
#include "app/windows/desktop.hpp"
#include "app/windows/end_signal_watcher.hpp"
#include "app/windows/main_window.hpp"

namespace fragolin {

namespace {

// The dialog that the end of the process must not lose: the loss of the display ends
// it, and so would Qt's exit() should anything else end the process while it runs.
MainWindow* g_runningDialog = nullptr;

extern "C" void SaveDialogAtExit() {
    if (g_runningDialog) g_runningDialog->EndWithoutDisplay();
}

// The X server is gone (logout, a crashed server): the dialog is saved, a German line
// says what happened, and the exit status tells whether everything was saved.
[[noreturn]] void EndAfterDisplayLoss() {
    std::fputs("Die Verbindung zum X-Server ist abgebrochen.\n", stderr);
    int status = 0;
    if (g_runningDialog) {
        g_runningDialog->EndWithoutDisplay();
        status = g_runningDialog->Shell().SaveFailed() ? 1 : 0;
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

class RunningDialog {
public:
    explicit RunningDialog(MainWindow& mainWindow) {
        static const bool registered = std::atexit(SaveDialogAtExit) == 0;
        if (registered) g_runningDialog = &mainWindow;
    }
    ~RunningDialog() { g_runningDialog = nullptr; }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;
};

void InstallGermanTranslations() {
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(qApp);
        if (translator->load(QLocale(QLocale::German), catalogue, QStringLiteral("_"), directory))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace

void SetUpWindowApplication() {
    QApplication::setApplicationName(QStringLiteral("Fragolin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fragolin"));
    // The browser engine asks pages in the default locale's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallGermanTranslations();
    // Warnings stay; QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.*.info=false\ndefault.info=false\njs.info=false\njs.debug=false"));
}

int RunWindowDialog(int argc, char** argv, const Options& options) {
    // Chromium refuses to start its page processes as root with its sandbox on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QApplication application(argc, argv);
    SetUpWindowApplication();
    OnDisplayLoss(&EndAfterDisplayLoss);

    const EndSignalWatcher endSignals;
    SystemClock clock;
    SeededRandom random(options.seed ? *options.seed : ClockSeed());
    MainWindow mainWindow(options.settings, clock, random, DataDirectory(options, DialogPlace::Windows));
    QObject::connect(&endSignals, &EndSignalWatcher::EndRequested, &mainWindow, &MainWindow::EndOnSignal);
    // A partner who is already in a dialog elsewhere is told so, and the name is asked again.
    for (;;) {
        try {
            if (!mainWindow.StartDialog()) return mainWindow.Shell().SaveFailed() ? 1 : 0;
            break;
        } catch (const PartnerBusy& busy) {
            mainWindow.ShowMessage(busy.what());
        } catch (const FileError& error) {
            mainWindow.ShowMessage(std::string("Der Dialog kann nicht beginnen: ") + error.what());
            return 1;
        }
    }
    const RunningDialog running(mainWindow);
    BrowserWindow browserWindow(mainWindow);
    mainWindow.AttachBrowser(browserWindow);
    mainWindow.show();
    QApplication::exec();
    return mainWindow.Shell().SaveFailed() ? 1 : 0;
}

}  // namespace fragolin
