#pragma once
// The browser window: shows the article or weather page a reply asked for.
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace fragolin {

class MainWindow;

class BrowserWindow final : public QWidget {
    Q_OBJECT

public:
    // Pages shown are reported into the transcript of the main window.
    explicit BrowserWindow(MainWindow& mainWindow);

    // Creates the browser control, which takes a moment the first time; done while
    // nobody waits for it, once the main window has been drawn. Opens the page
    // asked for meanwhile.
    void Prepare();
    bool Prepared() const { return pageView != nullptr; }

    // Opens the page, at once when the browser control is there, else once it is.
    void Navigate(const QString& url);

    QWebEngineView* pageView = nullptr;
    // Our German page for a page that could not be loaded, shown in its place.
    QLabel* failedPage;

signals:
    // A navigation has completed (ok) or failed, and its caption is set.
    void NavigationCompleted(bool ok);

protected:
    bool event(QEvent* event) override;

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& loading);
    void OnNavigationComplete(bool ok, const QString& locationName);
    void SetOuterSizeOnceFramed();

    MainWindow& mainWindow_;
    QStackedLayout* pages_;
    QUrl pendingUrl_;
    bool outerSizeSet_ = false;
};

}  // namespace fragolin
