// The browser control on Qt WebEngine, as a plugin of its own: the windows program
// loads it only when the first page is to be shown, so the name dialog and the main
// window start without the web engine.
#include <QContextMenuEvent>
#include <QMenu>
#include <QObject>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>
#include <utility>

#include "app/windows/page_view.hpp"

namespace fragolin {

namespace {

class WebPageView final : public QWebEngineView, public PageView {
public:
    WebPageView(QWidget* parent, std::function<void(const PageLoad&)> loaded)
        : QWebEngineView(parent), loaded_(std::move(loaded)) {
        setObjectName(QStringLiteral("pageView"));
        // A failed load shows the browser window's German page instead of the engine's English one.
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(page(), &QWebEnginePage::loadingChanged, this, &WebPageView::OnLoadingChanged);
    }

    QWidget* Widget() override { return this; }
    void Load(const QUrl& url) override { load(url); }

protected:
    // Saving the page and showing its source would need a download place and a window
    // of their own, which this program does not have: the menu leaves them out.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        for (const QWebEnginePage::WebAction action : {QWebEnginePage::SavePage, QWebEnginePage::ViewSource})
            menu->removeAction(pageAction(action));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& loading) {
        switch (loading.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loaded_({true, loading.url(), title()});
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            loaded_({false, loading.url(), QString()});
            break;
        default:  // started, or stopped because another navigation took its place
            break;
        }
    }

    std::function<void(const PageLoad&)> loaded_;
};

}  // namespace

class WebEnginePlugin final : public QObject, public PageViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FRAGOLIN_PAGE_VIEW_FACTORY_IID)
    Q_INTERFACES(fragolin::PageViewFactory)

public:
    PageView* NewPageView(QWidget* parent, std::function<void(const PageLoad&)> loaded) override {
        return new WebPageView(parent, std::move(loaded));
    }
};

}  // namespace fragolin

#include "web_engine_plugin.moc"
