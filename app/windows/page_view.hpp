#pragma once
// The browser control as the browser window sees it. The web engine is large and
// slow to load, so it lives in a plugin (fragolin-web-engine) that is loaded only
// when the first page is to be shown; this header is all the two share.
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace fragolin {

// A navigation that has ended: loaded, or failed with the address asked for.
struct PageLoad {
    bool ok = false;
    QUrl url;
    // The title of the page shown (the location name).
    QString title;
};

class PageView {
public:
    virtual ~PageView() = default;
    // The control itself, owned by the parent it was made with.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
};

class PageViewFactory {
public:
    virtual ~PageViewFactory() = default;
    // A new control in the parent, which owns it; loaded is called once for each
    // navigation that ends.
    virtual PageView* NewPageView(QWidget* parent, std::function<void(const PageLoad&)> loaded) = 0;
};

}  // namespace fragolin

#define FRAGOLIN_PAGE_VIEW_FACTORY_IID "org.fragolin.PageViewFactory/1"
Q_DECLARE_INTERFACE(fragolin::PageViewFactory, FRAGOLIN_PAGE_VIEW_FACTORY_IID)
