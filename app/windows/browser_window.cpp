#include "app/windows/browser_window.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QScreen>
#include <QStackedLayout>
#include <QWindow>
#include <QtGui/private/qopenglcontext_p.h>

#include <utility>

#include "app/windows/desktop.hpp"
#include "app/windows/main_window.hpp"
#include "app/windows/page_view.hpp"
#include "app/windows/window_placement.hpp"

namespace fragolin {

namespace {

constexpr int kFailedPageMargin = 24;

QString FailedPageCaption() { return QStringLiteral("Seite nicht erreichbar"); }

QString UnreachableReason() {
    return QStringLiteral("Vielleicht besteht gerade keine Verbindung zum Internet, oder der Server antwortet nicht.");
}

// What was asked for, that it could not be loaded, and why it may be.
QString FailedPageText(const QUrl& url, const QString& reason) {
    return QStringLiteral(u"<h2>%1</h2><p>Fragolin wollte dir diese Seite zeigen:</p><p><b>%2</b></p>"
                          u"<p>Sie konnte nicht geladen werden. %3</p>")
        .arg(FailedPageCaption().toHtmlEscaped(), url.toDisplayString().toHtmlEscaped(), reason.toHtmlEscaped());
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

// The web engine draws pages through an OpenGL context it shares with the windows,
// and expects it to be there when it is loaded. It is made only then, since making
// it costs more than the whole rest of the start.
void ShareOpenGLContextWithTheWebEngine() {
    if (qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(qGuiApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

// The plugin with the web engine, next to the windows program (or in Qt's library
// paths); loaded once and kept for the rest of the run.
QPluginLoader& WebEnginePlugin() {
    static QPluginLoader loader(QStringLiteral("fragolin-web-engine"));
    return loader;
}

// The frame around the window's client area.
QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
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
    // A page that arrives while the user types leaves the keyboard where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(failedPage);
}

void BrowserWindow::Prepare() {
    if (!pageView) {
        ShareOpenGLContextWithTheWebEngine();
        auto* factory = qobject_cast<PageViewFactory*>(WebEnginePlugin().instance());
        if (!factory) {
            ShowFailedPage(std::exchange(pendingUrl_, QUrl()),
                           QStringLiteral("Die Seitenanzeige fehlt: ") + WebEnginePlugin().errorString());
            return;
        }
        page_ = factory->NewPageView(this, [this](const PageLoad& load) { OnPageLoaded(load); });
        pageView = page_->Widget();
        pages_->addWidget(pageView);
        pages_->setCurrentWidget(pageView);
    }
    if (!pendingUrl_.isEmpty()) page_->Load(std::exchange(pendingUrl_, QUrl()));
}

void BrowserWindow::Navigate(const QString& url) {
    pendingUrl_ = QUrl(url);
    if (pageView) Prepare();
}

void BrowserWindow::OnPageLoaded(const PageLoad& load) {
    if (!load.ok) {
        ShowFailedPage(load.url, UnreachableReason());
        return;
    }
    pages_->setCurrentWidget(pageView);
    OnNavigationComplete(true, load.title);
}

void BrowserWindow::ShowFailedPage(const QUrl& url, const QString& reason) {
    failedPage->setText(FailedPageText(url, reason));
    pages_->setCurrentWidget(failedPage);
    OnNavigationComplete(false, FailedPageCaption());
}

// A page that could not be loaded is shown and captioned like any other, but not
// reported into the transcript.
void BrowserWindow::OnNavigationComplete(bool ok, const QString& locationName) {
    ShowBesideMainWindow();
    if (ok && windowTitle() != locationName)
        mainWindow_.AddTranscriptLine(QStringLiteral("  Im Internet-Fenster wird die Seite ") + locationName +
                               QStringLiteral(" angezeigt."));
    setWindowTitle(locationName);
    emit NavigationCompleted(ok);
}

// The first time, the window is placed by the main window; its frame is taken to be
// that of the main window until the window manager has framed it. Later it stays
// where the user left it.
void BrowserWindow::ShowBesideMainWindow() {
    if (!windowHandle()) Place(FrameOf(mainWindow_));
    show();
}

// A window manager frames the window only after it has been shown; once the frame is
// known the window is placed again with it, in case it differs from the main window's.
// Without a window manager there is no frame and the place is right as it is.
bool BrowserWindow::event(QEvent* event) {
    if (FramedForTheFirstTime(*this, *event, framed_)) Place(windowHandle()->frameMargins());
    return QWidget::event(event);
}

void BrowserWindow::Place(const QMargins& frame) {
    const QRect outer = PlaceBrowserWindow(mainWindow_.screen()->availableGeometry(), mainWindow_.frameGeometry(),
                                           mainWindow_.InputLineOnScreen());
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft());
}

}  // namespace fragolin
