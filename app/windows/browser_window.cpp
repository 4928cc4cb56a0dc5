#include "app/windows/browser_window.hpp"

#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

#include "app/windows/main_window.hpp"

namespace fragolin {

namespace {

constexpr QPoint kPosition(445, 14);
constexpr QSize kOuterSize(798, 495);

}  // namespace

BrowserWindow::BrowserWindow(MainWindow& mainWindow) : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow) {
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

void BrowserWindow::Navigate(const QString& url) {
    if (!pageView) CreateBrowser();
    pageView->load(QUrl(url));
}

void BrowserWindow::OnNavigationComplete(bool ok) {
    show();
    if (!ok) return;
    const QString title = pageView->title();
    if (windowTitle() != title)
        mainWindow_.AddTranscriptLine(QStringLiteral("  Im Internet-Fenster wird die Seite ") + title +
                          QStringLiteral(" angezeigt."));
    setWindowTitle(title);
}

void BrowserWindow::showEvent(QShowEvent* event) {
    // The size is that of the whole window, frame included; the frame is known
    // only once the window has a native counterpart.
    if (!outerSizeSet_ && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        resize(kOuterSize.shrunkBy(frame));
        outerSizeSet_ = !frame.isNull();
    }
    QWidget::showEvent(event);
}

void BrowserWindow::CreateBrowser() {
    pageView = new QWebEngineView(this);
    pageView->setObjectName(QStringLiteral("pageView"));
    layout()->addWidget(pageView);
    connect(pageView, &QWebEngineView::loadFinished, this,
            &BrowserWindow::OnNavigationComplete);
}

}  // namespace fragolin
