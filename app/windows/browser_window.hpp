#pragma once
// The browser window: shows the article or weather page a reply asked for.
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace fragolin {

class MainWindow;
class PageView;
struct PageLoad;

class BrowserWindow final : public QWidget {
    Q_OBJECT

public:
    // Pages shown are reported into the transcript of the main window.
    explicit BrowserWindow(MainWindow& mainWindow);

    // Loads the web engine and creates the browser control, which takes a moment;
    // done only once a page is asked for. Opens the page asked for meanwhile.
    void Prepare();
    bool Prepared() const { return pageView != nullptr; }

    // Opens the page, at once when the browser control is there, else once it is.
    void Navigate(const QString& url);

    // The browser control, once prepared.
    QWidget* pageView = nullptr;
    // Our German page for a page that could not be loaded, shown in its place.
    QLabel* failedPage;

signals:
    // A navigation has completed (ok) or failed, and its caption is set.
    void NavigationCompleted(bool ok);

protected:
    bool event(QEvent* event) override;

private:
    void OnPageLoaded(const PageLoad& load);
    void ShowFailedPage(const QUrl& url, const QString& reason);
    void OnNavigationComplete(bool ok, const QString& locationName);
    void ShowBesideMainWindow();
    void Place(const QMargins& frame);

    MainWindow& mainWindow_;
    QStackedLayout* pages_;
    PageView* page_ = nullptr;
    QUrl pendingUrl_;
    bool framed_ = false;
};

}  // namespace fragolin
