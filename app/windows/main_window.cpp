#include "app/windows/main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "text/text.hpp"
#include "app/windows/browser_window.hpp"
#include "app/windows/desktop.hpp"
#include "app/windows/window_placement.hpp"

namespace fragolin {

namespace {

constexpr int kFirstTimerInterval = 2000;
constexpr int kTimerInterval = 20000;
// The quit button keeps a gap to the window's right edge as wide as the one that
// divides it from the statistics caption.
constexpr QRect kQuitButton(649, 0, 75, 25);
constexpr QRect kStatistics(176, 8, 339, 16);
// The statistics caption ends this far left of the quit button.
constexpr int kStatisticsGap = 8;
// Room in the name dialog's title bar besides its caption: icon and buttons.
constexpr int kTitleBarControlsWidth = 120;

QString ToQString(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// "MS Sans Serif" does not exist on Linux; the fallbacks resolve to Liberation Sans
// (the metrics of Arial), which fits the fixed layout far better than the wider
// DejaVu Sans that a plain request for the missing family would give.
QFont DialogFont(int pixelHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

// How far a caption's letters may close up before its font gets smaller instead,
// and the smallest font it gets.
constexpr qreal kLegibleSpacing = -0.5;
constexpr int kSmallestCaptionPixels = 9;

// Closes up the letters of the caption by the pixels it is too wide, but not
// past the given spacing. Widths are rounded, so a second look may close them up
// a little more, at least by the finest step a font's spacing takes (1/64 pixel).
void CloseUpLetters(QFont& font, const QString& text, int width, qreal tightest) {
    for (int look = 0; look < 3; ++look) {
        const int excess = QFontMetrics(font).horizontalAdvance(text) - width;
        if (excess <= 0 || font.letterSpacing() <= tightest) return;
        const qreal step = std::max(static_cast<qreal>(excess) / text.size(), 1.0 / 64);
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::max(font.letterSpacing() - step, tightest));
    }
}

// The fallback font is a little wider than the original one; a fixed-size label
// whose caption would be cut closes up its letters just enough to show it whole.
// A caption far too wide for that gets a smaller font first.
void FitCaption(QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty()) return;
    QFont font = label->font();
    CloseUpLetters(font, text, label->width(), kLegibleSpacing);
    while (QFontMetrics(font).horizontalAdvance(text) > label->width() && font.pixelSize() > kSmallestCaptionPixels)
        font.setPixelSize(font.pixelSize() - 1);
    CloseUpLetters(font, text, label->width(), -std::numeric_limits<qreal>::infinity());
    label->setFont(font);
}

// A key that types into a line: a printable character without Ctrl or Alt, or Enter.
bool IsTyping(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return true;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return !key.text().isEmpty() && key.text().front().isPrint();
}

}  // namespace

MainWindow::MainWindow(const Settings& settings, Clock& clock, RandomSource& random,
               std::filesystem::path workingDirectory)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      shell_(*this, settings, clock, random, std::move(workingDirectory)) {
    CreateControls();
    connect(quitButton, &QPushButton::clicked, this, &MainWindow::OnQuitClick);
    connect(raiseTimer, &QTimer::timeout, this, &MainWindow::OnRaiseTimer);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::RememberActiveWindow);
    connect(transcriptBox, &QWidget::customContextMenuRequested, this, &MainWindow::ShowTranscriptMenu);
    for (QObject* watched : {static_cast<QObject*>(inputLine), static_cast<QObject*>(transcriptBox),
                             static_cast<QObject*>(transcriptBox->viewport()), static_cast<QObject*>(quitButton)})
        watched->installEventFilter(this);
    ShowSelectionOnlyWhenFocused();
    raiseTimer->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
    setWindowTitle(QStringLiteral("Das beliebte Programm Fragolin"));
    setFixedSize(732, 435);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(DialogFont(11));

    transcriptBox = new QPlainTextEdit(this);
    transcriptBox->setObjectName(QStringLiteral("transcriptBox"));
    transcriptBox->setGeometry(24, 24, 641, 329);
    transcriptBox->setFont(DialogFont(13));
    transcriptBox->setReadOnly(true);
    transcriptBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    transcriptBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    transcriptBox->setTabChangesFocus(true);
    // Its menu hands the focus back to the input line once it closes.
    transcriptBox->setContextMenuPolicy(Qt::CustomContextMenu);

    inputLabel = new QLabel(QStringLiteral("Hier ist die Eingabezeile"), this);
    inputLabel->setObjectName(QStringLiteral("inputLabel"));
    inputLabel->setGeometry(24, 368, 112, 13);
    FitCaption(inputLabel);

    inputLine = new QLineEdit(this);
    inputLine->setObjectName(QStringLiteral("inputLine"));
    inputLine->setGeometry(24, 384, 577, 24);
    inputLine->setFont(DialogFont(13));

    statisticsLabel = new QLabel(QStringLiteral(u"Bei jeder falschen Antwort des Programms erhältst du 1 €!"),
                        this);
    statisticsLabel->setObjectName(QStringLiteral("statisticsLabel"));
    statisticsLabel->setFont(DialogFont(13));
    statisticsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    statisticsLabel->setGeometry(kStatistics);

    quitButton = new QPushButton(QStringLiteral("Beenden"), this);
    quitButton->setObjectName(QStringLiteral("quitButton"));
    quitButton->setGeometry(kQuitButton);
    quitButton->setFont(DialogFont(13));
    // Enter presses the button when it has the focus, as Space does.
    quitButton->setAutoDefault(true);
    QPalette buttonPalette = quitButton->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(0x80, 0x00, 0x00));
    quitButton->setPalette(buttonPalette);

    raiseTimer = new QTimer(this);
    raiseTimer->setObjectName(QStringLiteral("raiseTimer"));
    raiseTimer->setInterval(kFirstTimerInterval);

    setTabOrder(inputLine, transcriptBox);
    setTabOrder(transcriptBox, quitButton);
    inputLine->setFocus();
}

bool MainWindow::StartDialog() {
    if (!shell_.Start()) return false;
    if (endRequested_) {
        FinishDialog();
        return false;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.width() / 4, screen.height() / 4);
    KeepOnScreen();
    return true;
}

void MainWindow::FinishDialog() {
    shell_.End();
}

void MainWindow::OnActivate() {
    SelectTranscriptEnd();
}

bool MainWindow::OnInputKey(QChar key) {
    if (key != QChar(13)) return false;
    inTurn_ = true;
    shell_.Turn(ToCp1252(inputLine->text()));
    inTurn_ = false;
    inputLine->clear();
    if (endRequested_) CloseWhenIdle();
    return true;
}

void MainWindow::OnQuitClick() {
    close();
}

void MainWindow::OnRaiseTimer() {
    raiseTimer->setInterval(kTimerInterval);
    // While another program has the focus, the window of ours that had it last.
    QWidget* window = QApplication::activeWindow();
    if (!window) window = lastActive_;
    if (!window || !window->isVisible()) window = this;
    // Only the stacking order: the keyboard stays with whatever program has it.
    BringToFront(*window);
    SelectTranscriptEnd();
}

void MainWindow::EndOnSignal() {
    endRequested_ = true;
    messagesToStandardError_ = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
        else if (widget->windowType() == Qt::Popup) widget->close();
    }
    CloseWhenIdle();
}

void MainWindow::EndWithoutDisplay() {
    messagesToStandardError_ = true;
    FinishDialog();
}

// Not in the middle of a turn, whose lines belong to the saved transcript, nor
// before the window is shown: the start ends the dialog itself then.
void MainWindow::CloseWhenIdle() {
    if (inTurn_ || !isVisible()) return;
    close();
}

void MainWindow::AppendLine(const QString& line) {
    QTextCursor cursor(transcriptBox->document());
    cursor.movePosition(QTextCursor::End);
    if (hasLines_) cursor.insertBlock();
    cursor.insertText(line);
    hasLines_ = true;
    transcriptBox->setTextCursor(cursor);
    transcriptBox->ensureCursorVisible();
}

QRect MainWindow::InputLineOnScreen() const {
    return {inputLine->mapToGlobal(QPoint(0, 0)), inputLine->size()};
}

void MainWindow::AddTranscriptLine(const QString& line) {
    shell_.AddTranscriptLine(ToCp1252(line));
}

std::optional<std::string> MainWindow::AskPartnerName(std::string_view caption,
                                                  std::string_view prompt) {
    if (endRequested_) return std::nullopt;
    QInputDialog dialog;
    dialog.setWindowTitle(ToQString(caption));
    dialog.setLabelText(ToQString(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    // The dialog's layout sets its width from its controls: the prompt is made as wide
    // as the caption needs the title bar to be.
    dialog.findChild<QLabel*>()->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) +
                                                 kTitleBarControlsWidth);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

void MainWindow::ShowMessage(std::string_view message) {
    if (messagesToStandardError_) {
        const std::string line = Cp1252ToUtf8(message) + "\n";
        std::fputs(line.c_str(), stderr);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQString(message),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    box.exec();
}

// The box holds the whole earlier transcript, built line by line into one text.
void MainWindow::LoadTranscript(const EarlierTranscript& earlier) {
    QString text;
    bool first = true;
    earlier.ForEachLine([&](std::string_view line) {
        if (!std::exchange(first, false)) text.append(QChar(u'\n'));
        text.append(ToQString(line));
    });
    transcriptBox->setPlainText(text);
    hasLines_ = !earlier.empty();
}

void MainWindow::AppendTranscriptLine(std::string_view line) {
    AppendLine(ToQString(line));
}

std::vector<std::string> MainWindow::TranscriptLines() const {
    std::vector<std::string> lines;
    if (!hasLines_) return lines;
    for (QTextBlock block = transcriptBox->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(ToCp1252(block.text()));
    return lines;
}

void MainWindow::HideBrowser() {
    if (browserWindow_) browserWindow_->hide();
}

void MainWindow::Navigate(std::string_view url) {
    if (!browserWindow_) return;
    browserWindow_->Navigate(ToQString(url));
    // The turn's lines are drawn before the browser control is made.
    if (!browserWindow_->Prepared()) PrepareBrowserAfterPaint();
}

// The caption grows to the right from its left edge and stops short of the quit
// button; a longer one closes up its letters.
void MainWindow::SetStatistics(std::string_view caption) {
    statisticsLabel->setText(ToQString(caption));
    statisticsLabel->setFont(DialogFont(13));
    const int room = kQuitButton.left() - kStatisticsGap - kStatistics.left();
    statisticsLabel->resize(std::min(statisticsLabel->sizeHint().width(), room), kStatistics.height());
    FitCaption(statisticsLabel);
}

void MainWindow::Close() {
    close();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) OnActivate();
    // Once more with the frame the window manager has added.
    if (FramedForTheFirstTime(*this, *event, framed_)) KeepOnScreen();
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputLine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const QChar typed = enter ? QChar(13) : key->text().isEmpty() ? QChar() : key->text()[0];
        return OnInputKey(typed);
    }
    if (watched == transcriptBox && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ShowSelectionOnlyWhenFocused();
    if (watched == transcriptBox && event->type() == QEvent::KeyPress && IsTyping(*static_cast<QKeyEvent*>(event))) {
        inputLine->setFocus();
        QCoreApplication::sendEvent(inputLine, event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched != inputLine)
        QTimer::singleShot(0, this, &MainWindow::ReturnFocusAfterClick);
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    FinishDialog();
    event->accept();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!std::exchange(prepareBrowserAfterPaint_, false)) return;
    // Once the drawn window is on the screen and no event waits.
    QTimer::singleShot(0, this, [this] {
        if (browserWindow_) browserWindow_->Prepare();
    });
}

void MainWindow::ShowTranscriptMenu(const QPoint& position) {
    const std::unique_ptr<QMenu> menu(transcriptBox->createStandardContextMenu());
    menu->exec(transcriptBox->viewport()->mapToGlobal(position));
    inputLine->setFocus();
}

// A click elsewhere in the window hands the focus back to the input line, unless it
// selected text in the transcript, which stays focused so that the text can be copied.
void MainWindow::ReturnFocusAfterClick() {
    if (transcriptBox->hasFocus() && transcriptBox->textCursor().hasSelection()) return;
    inputLine->setFocus();
}

void MainWindow::KeepOnScreen() {
    move(KeepWithin(screen()->availableGeometry(), frameGeometry()).topLeft());
}

void MainWindow::PrepareBrowserAfterPaint() {
    prepareBrowserAfterPaint_ = true;
    update();
}

void MainWindow::SelectTranscriptEnd() {
    const int length = transcriptBox->document()->characterCount() - 1;
    QTextCursor cursor(transcriptBox->document());
    cursor.setPosition(std::max(0, length - 3));
    cursor.setPosition(length, QTextCursor::KeepAnchor);
    transcriptBox->setTextCursor(cursor);
    transcriptBox->ensureCursorVisible();
}

// The selection that keeps the box scrolled to its end is not meant to be seen
// while the focus is elsewhere.
void MainWindow::ShowSelectionOnlyWhenFocused() {
    QPalette palette = this->palette();
    if (!transcriptBox->hasFocus()) {
        palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
        palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    }
    transcriptBox->setPalette(palette);
}

void MainWindow::RememberActiveWindow(QWindow* window) {
    if (!window) return;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) lastActive_ = widget;
}

}  // namespace fragolin
