#pragma once
// The main window: transcript, input line, statistics caption and the quit button.
// It is the window front end of the dialog shell.
#include <QPointer>
#include <QWidget>

#include <filesystem>

#include "shell/dialog_shell.hpp"
#include "shell/front_end.hpp"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace fragolin {

class BrowserWindow;

class MainWindow final : public QWidget, public FrontEnd {
    Q_OBJECT

public:
    MainWindow(const Settings& settings, Clock& clock, RandomSource& random,
           std::filesystem::path workingDirectory);
    ~MainWindow() override;

    // The start of the dialog: asks for the name, loads the files and places the
    // window. False when no name was given; the window is then never shown.
    bool StartDialog();
    // The end of the dialog; runs once, whichever way the window is closed.
    void FinishDialog();
    // Scrolls the transcript to its end each time the window becomes active.
    void OnActivate();
    // Enter (character 13) runs a turn; every other key is left to the input line.
    // True when the key was taken.
    bool OnInputKey(QChar key);
    void OnQuitClick();
    void OnRaiseTimer();
    // An end signal came: closes the dialogs that wait for an answer and ends the
    // dialog as closing the window does, once a turn in progress is over.
    void EndOnSignal();
    // The display is gone: ends the dialog if it still runs, with its messages on
    // standard error.
    void EndWithoutDisplay();

    // The browser window that pages requested by the replies open in.
    void AttachBrowser(BrowserWindow& browserWindow) { browserWindow_ = &browserWindow; }
    // Where the input line is on the screen, so that other windows can keep it free.
    QRect InputLineOnScreen() const;
    // Appends one line to the transcript box and scrolls to it.
    void AppendLine(const QString& line);
    // A transcript line from outside a turn (the page the browser shows): shown and saved.
    void AddTranscriptLine(const QString& line);

    const DialogShell& Shell() const { return shell_; }

    // FrontEnd: texts arrive and leave as Windows-1252.
    std::optional<std::string> AskPartnerName(std::string_view caption,
                                              std::string_view prompt) override;
    void ShowMessage(std::string_view message) override;
    void LoadTranscript(const EarlierTranscript& earlier) override;
    void AppendTranscriptLine(std::string_view line) override;
    // The lines the transcript box shows.
    std::vector<std::string> TranscriptLines() const;
    void HideBrowser() override;
    void Navigate(std::string_view url) override;
    void SetStatistics(std::string_view caption) override;
    void Close() override;

    QPlainTextEdit* transcriptBox;
    QLineEdit* inputLine;
    QLabel* inputLabel;
    QLabel* statisticsLabel;
    QPushButton* quitButton;
    QTimer* raiseTimer;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void CloseWhenIdle();
    void ShowTranscriptMenu(const QPoint& position);
    void ReturnFocusAfterClick();
    // Moves the window, frame included, into the screen's available area.
    void KeepOnScreen();
    void PrepareBrowserAfterPaint();
    void SelectTranscriptEnd();
    void ShowSelectionOnlyWhenFocused();
    void RememberActiveWindow(QWindow* window);

    DialogShell shell_;
    BrowserWindow* browserWindow_ = nullptr;
    // An empty box cannot tell "no line" from "one empty line".
    bool hasLines_ = false;
    QPointer<QWidget> lastActive_;
    bool inTurn_ = false;
    bool endRequested_ = false;
    // Once the dialog ends without anyone to close a message box.
    bool messagesToStandardError_ = false;
    // The browser control is created once the window has been drawn after a page was asked for.
    bool prepareBrowserAfterPaint_ = false;
    bool framed_ = false;
};

}  // namespace fragolin
