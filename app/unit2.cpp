#include "app/unit2.hpp"

#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

#include "app/unit1.hpp"

namespace fragolin {

namespace {

constexpr QPoint kPosition(445, 14);
constexpr QSize kOuterSize(798, 495);

}  // namespace

TForm2::TForm2(TForm1& form1) : QWidget(nullptr, Qt::Window), form1_(form1) {
    setWindowTitle(QStringLiteral("Fragolin fragt Wikipedia"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    // Closing the main window ends the program, whether or not a page is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(kOuterSize);
    move(kPosition);
}

void TForm2::Navigate(const QString& url) {
    if (!WebBrowser1) CreateBrowser();
    WebBrowser1->load(QUrl(url));
}

void TForm2::WebBrowser1NavigateComplete2(bool ok) {
    show();
    if (!ok) return;
    const QString title = WebBrowser1->title();
    if (windowTitle() != title)
        form1_.AppendLine(QStringLiteral("  Im Internet-Fenster wird die Seite ") + title +
                          QStringLiteral(" angezeigt."));
    setWindowTitle(title);
}

void TForm2::showEvent(QShowEvent* event) {
    // The size is that of the whole window, frame included; the frame is known
    // only once the window has a native counterpart.
    if (!outerSizeSet_ && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        resize(kOuterSize.shrunkBy(frame));
        outerSizeSet_ = !frame.isNull();
    }
    QWidget::showEvent(event);
}

void TForm2::CreateBrowser() {
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    layout()->addWidget(WebBrowser1);
    connect(WebBrowser1, &QWebEngineView::loadFinished, this,
            &TForm2::WebBrowser1NavigateComplete2);
}

}  // namespace fragolin
