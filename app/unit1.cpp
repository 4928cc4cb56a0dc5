/*
 * Builds the fixed-size main dialog window from pixel-placed controls and ties it to shell_, which
 * runs the dialog. A line typed into Edit1 goes to shell_.Turn when Enter is pressed, and the
 * transcript in Memo1 is replaced, extended and read back as cp1252 strings, converted to and from
 * Qt text at each crossing. FormCreate starts shell_ and reports whether it started, and every
 * accepted close reaches shell_.End through closeEvent. A timer raises and activates the
 * application's last active window, first after 2 seconds and then every 20. That tick and every
 * activation of this form select the transcript's last characters so the box stays scrolled to its
 * end.
 */
#include "app/unit1.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "analysis/text.hpp"
#include "app/unit2.hpp"

namespace fragolin {

namespace {

// The first tick comes soon after start; Timer1Timer then switches the timer to the long interval
// for all later ticks.
constexpr int kFirstTimerInterval = 2000;
constexpr int kTimerInterval = 20000;
constexpr int kStatisticsHeight = 16;

// Converts through UTF-8, since Qt and std::string meet there; ToCp1252 below goes the other way.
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

// The fallback font is a little wider than the original one; a fixed-size label
// whose caption would be cut closes up its letters just enough to show it whole.
void FitCaption(QLabel* label) {
    // Example: the 25-character caption of Label1 measuring 122 px in its 112 px label gives an
    // excess of 10, so each letter moves closer by 0.4 px.
    const int excess = label->fontMetrics().horizontalAdvance(label->text()) - label->width();
    // The emptiness check keeps the division below from dividing by zero.
    if (excess <= 0 || label->text().isEmpty()) return;
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          -static_cast<qreal>(excess) / label->text().size());
    label->setFont(font);
}

}  // namespace

// The flags give a fixed-size window with a title and a close button but no minimize or maximize
// button. The controls are created before connecting, since the pointers are null until then.
TForm1::TForm1(const Settings& settings, Clock& clock, RandomSource& random,
               std::filesystem::path workingDirectory)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      shell_(*this, settings, clock, random, std::move(workingDirectory)) {
    CreateControls();
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::RememberActiveWindow);
    // Key presses on Edit1 and focus changes on Memo1 are handled in eventFilter.
    Edit1->installEventFilter(this);
    Memo1->installEventFilter(this);
    ShowSelectionOnlyWhenFocused();
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    setWindowTitle(QStringLiteral("Das beliebte Programm Fragolin"));
    setFixedSize(732, 435);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(DialogFont(11));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 24, 641, 329);
    Memo1->setFont(DialogFont(13));
    Memo1->setReadOnly(true);
    // Read-only, but its text can still be selected and copied.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of inserting a tab.
    Memo1->setTabChangesFocus(true);

    Label1 = new QLabel(QStringLiteral("Hier ist die Eingabezeile"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 368, 112, 13);
    FitCaption(Label1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(24, 384, 577, 24);
    Edit1->setFont(DialogFont(13));

    Label2 = new QLabel(QStringLiteral(u"Bei jeder falschen Antwort des Programms erhältst du 1 €!"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(DialogFont(13));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // SetStatistics later sets the width to fit the caption, but the height stays at
    // kStatisticsHeight.
    Label2->setGeometry(176, 8, 339, kStatisticsHeight);

    Button1 = new QPushButton(QStringLiteral("Beenden"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(664, 0, 75, 25);
    Button1->setFont(DialogFont(13));
    Button1->setAutoDefault(false);
    QPalette buttonPalette = Button1->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(0x80, 0x00, 0x00));
    Button1->setPalette(buttonPalette);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kFirstTimerInterval);

    // Focus order is input line, transcript, then the quit button.
    setTabOrder(Edit1, Memo1);
    setTabOrder(Memo1, Button1);
    Edit1->setFocus();
}

bool TForm1::FormCreate() {
    if (!shell_.Start()) return false;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Example: on a 1920×1080 primary screen the window's corner goes to (480, 270).
    move(screen.width() / 4, screen.height() / 4);
    return true;
}

void TForm1::FormClose() {
    shell_.End();
}

void TForm1::FormActivate() {
    SelectTranscriptEnd();
}

bool TForm1::Edit1KeyPress(QChar key) {
    // eventFilter turns both Return and Enter into 13. A true result consumes the key, while any
    // other key returns false and is left to the line edit.
    if (key != QChar(13)) return false;
    shell_.Turn(ToCp1252(Edit1->text()));
    Edit1->clear();
    return true;
}

void TForm1::Button1Click() {
    close();
}

void TForm1::Timer1Timer() {
    Timer1->setInterval(kTimerInterval);
    // While another program has the focus, the window of ours that had it last.
    QWidget* window = QApplication::activeWindow();
    if (!window) window = lastActive_;
    if (!window || !window->isVisible()) window = this;
    window->raise();
    window->activateWindow();
    SelectTranscriptEnd();
}

void TForm1::AppendLine(const QString& line) {
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document still holds one empty block, so the first line is written into it and no
    // new block is started. Each later line gets its own block.
    if (hasLines_) cursor.insertBlock();
    cursor.insertText(line);
    hasLines_ = true;
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

std::optional<std::string> TForm1::AskPartnerName(std::string_view caption,
                                                  std::string_view prompt) {
    bool accepted = false;
    const QString name = QInputDialog::getText(nullptr, ToQString(caption), ToQString(prompt),
                                               QLineEdit::Normal, QString(), &accepted);
    // A cancelled dialog gives nullopt. An accepted one may still give an empty name.
    if (!accepted) return std::nullopt;
    return ToCp1252(name);
}

void TForm1::ShowMessage(std::string_view message) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQString(message),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    box.exec();
}

void TForm1::LoadTranscript(const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) text.append(ToQString(line));
    Memo1->setPlainText(text.join(QChar(u'\n')));
    // Example: {""} sets hasLines_ and TranscriptLines returns {""}, while {} leaves the same
    // empty document but returns {}.
    hasLines_ = !lines.empty();
}

void TForm1::AppendTranscriptLine(std::string_view line) {
    AppendLine(ToQString(line));
}

std::vector<std::string> TForm1::TranscriptLines() const {
    std::vector<std::string> lines;
    if (!hasLines_) return lines;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(ToCp1252(block.text()));
    return lines;
}

void TForm1::HideBrowser() {
    if (form2_) form2_->hide();
}

void TForm1::Navigate(std::string_view url) {
    if (form2_) form2_->Navigate(ToQString(url));
}

void TForm1::SetStatistics(std::string_view caption) {
    Label2->setText(ToQString(caption));
    // Fits the label's width to the new caption, keeping its left edge at 176.
    Label2->resize(Label2->sizeHint().width(), kStatisticsHeight);
}

void TForm1::Close() {
    close();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keys that produce no text, such as arrows, become a null QChar and do not submit.
        const QChar typed = enter ? QChar(13) : key->text().isEmpty() ? QChar() : key->text()[0];
        return Edit1KeyPress(typed);
    }
    if (watched == Memo1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ShowSelectionOnlyWhenFocused();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    // The close is always accepted, so shell_.End runs each time the window closes.
    event->accept();
}

void TForm1::SelectTranscriptEnd() {
    // characterCount counts the final paragraph separator too, so length is the text length.
    // Example: for "Hallo" the count is 6 and the selection covers "llo" (positions 2 to 5). For
    // an empty box the selection is empty at 0.
    const int length = Memo1->document()->characterCount() - 1;
    QTextCursor cursor(Memo1->document());
    cursor.setPosition(std::max(0, length - 3));
    cursor.setPosition(length, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

// The selection that keeps the box scrolled to its end is not meant to be seen
// while the focus is elsewhere.
void TForm1::ShowSelectionOnlyWhenFocused() {
    // The palette is taken from the form each time, so regaining focus restores the normal
    // highlight.
    QPalette palette = this->palette();
    if (!Memo1->hasFocus()) {
        // Highlight colors match the ordinary ones, so the selection cannot be seen.
        palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
        palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    }
    Memo1->setPalette(palette);
}

void TForm1::RememberActiveWindow(QWindow* window) {
    // A null window means the focus left the application. lastActive_ then keeps the last window
    // of ours for Timer1Timer.
    if (!window) return;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) lastActive_ = widget;
}

}  // namespace fragolin
