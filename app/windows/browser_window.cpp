#include "app/windows/browser_window.hpp"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <utility>

#include "app/windows/main_window.hpp"

namespace fragolin {

namespace {

constexpr QPoint kPosition(445, 14);
constexpr QSize kOuterSize(798, 495);
constexpr int kFailedPageMargin = 24;

QString FailedPageCaption() { return QStringLiteral("Seite nicht erreichbar"); }

// What was asked for, and that it could not be reached.
QString FailedPageText(const QUrl& url) {
    return QStringLiteral(u"<h2>%1</h2><p>Fragolin wollte dir diese Seite zeigen:</p><p><b>%2</b></p>"
                          u"<p>Sie konnte nicht geladen werden. Vielleicht besteht gerade keine Verbindung "
                          u"zum Internet, oder der Server antwortet nicht.</p>")
        .arg(FailedPageCaption().toHtmlEscaped(), url.toDisplayString().toHtmlEscaped());
}

QLabel* NewFailedPage(QWidget* parent) {
    auto* page = new QLabel(parent);
    page->setObjectName(QStringLiteral("failedPage"));
    page->setTextFormat(Qt::RichText);
    page->setWordWrap(true);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page->setMargin(kFailedPageMargin);
    page->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    return page;
}

}  // namespace

BrowserWindow::BrowserWindow(MainWindow& mainWindow)
    : QWidget(nullptr, Qt::Window), failedPage(NewFailedPage(this)), mainWindow_(mainWindow),
      pages_(new QStackedLayout(this)) {
    setWindowTitle(QStringLiteral("Fragolin fragt Wikipedia"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    // Closing the main window ends the program, whether or not a page is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(failedPage);
    resize(kOuterSize);
    move(kPosition);
}

void BrowserWindow::Prepare() {
    if (!pageView) {
        pageView = new QWebEngineView(this);
        pageView->setObjectName(QStringLiteral("pageView"));
        // A failed load shows our own German page instead of the engine's English one.
        pageView->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        pages_->addWidget(pageView);
        pages_->setCurrentWidget(pageView);
        connect(pageView->page(), &QWebEnginePage::loadingChanged, this, &BrowserWindow::OnLoadingChanged);
    }
    if (!pendingUrl_.isEmpty()) pageView->load(std::exchange(pendingUrl_, QUrl()));
}

void BrowserWindow::Navigate(const QString& url) {
    pendingUrl_ = QUrl(url);
    if (pageView) Prepare();
}

void BrowserWindow::OnLoadingChanged(const QWebEngineLoadingInfo& loading) {
    switch (loading.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        pages_->setCurrentWidget(pageView);
        OnNavigationComplete(true, pageView->title());
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        failedPage->setText(FailedPageText(loading.url()));
        pages_->setCurrentWidget(failedPage);
        OnNavigationComplete(false, FailedPageCaption());
        break;
    default:  // started, or stopped because another navigation took its place
        break;
    }
}

// A page that could not be loaded is shown and captioned like any other, but not
// reported into the transcript.
void BrowserWindow::OnNavigationComplete(bool ok, const QString& locationName) {
    show();
    if (ok && windowTitle() != locationName)
        mainWindow_.AddTranscriptLine(QStringLiteral("  Im Internet-Fenster wird die Seite ") + locationName +
                               QStringLiteral(" angezeigt."));
    setWindowTitle(locationName);
    emit NavigationCompleted(ok);
}

bool BrowserWindow::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) SetOuterSizeOnceFramed();
    return QWidget::event(event);
}

// The size is that of the whole window, frame included. A window manager frames
// the window only after it has been shown, so the size is set once the frame is
// known; without a window manager there is no frame and the size is right as it is.
void BrowserWindow::SetOuterSizeOnceFramed() {
    if (outerSizeSet_ || !windowHandle()) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    outerSizeSet_ = true;
    resize(kOuterSize.shrunkBy(frame));
    move(kPosition);
}

}  // namespace fragolin
