#pragma once
// The browser window: shows the article or weather page a reply asked for.
#include <QWidget>

class QWebEngineView;

namespace fragolin {

class MainWindow;

class BrowserWindow final : public QWidget {
    Q_OBJECT

public:
    // Pages shown are reported into the transcript of the main window.
    explicit BrowserWindow(MainWindow& mainWindow);

    // Opens the page. The browser control is created on the first navigation,
    // so a dialog that never opens a page does not pay for it.
    void Navigate(const QString& url);

    // A navigation has completed: shows the window and reports a newly shown title.
    void OnNavigationComplete(bool ok);

    QWebEngineView* pageView = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateBrowser();

    MainWindow& mainWindow_;
    bool outerSizeSet_ = false;
};

}  // namespace fragolin
