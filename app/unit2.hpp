#pragma once
// The browser window: shows the article or weather page a reply asked for.
#include <QWidget>

class QWebEngineView;

namespace fragolin {

class TForm1;

class TForm2 final : public QWidget {
    Q_OBJECT

public:
    // Pages shown are reported into the transcript of the main window.
    explicit TForm2(TForm1& form1);

    // Opens the page. The browser control is created on the first navigation,
    // so a dialog that never opens a page does not pay for it.
    void Navigate(const QString& url);

    // A navigation has completed: shows the window and reports a newly shown title.
    void WebBrowser1NavigateComplete2(bool ok);

    QWebEngineView* WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateBrowser();

    TForm1& form1_;
    bool outerSizeSet_ = false;
};

}  // namespace fragolin
