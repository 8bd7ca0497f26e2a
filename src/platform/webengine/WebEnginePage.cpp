// The web engine module: remote pages for WebView through Qt WebEngine. Loaded at run time (see
// RemotePage::create), so only a process that shows a remote page maps the engine.
#include "platform/RemotePage.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    std::function<bool(const QUrl&, bool)> ask;
    QUrl expected;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // Frames inside the page load what the page shows.
        if (!isMainFrame) return true;
        const QString scheme = url.scheme().toLower();
        if (url == expected) {
            expected.clear();
            return true;
        }
        // Only web addresses are followed inside the engine; the delegate decides every one.
        const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
        const bool allowed = ask ? ask(url, type == NavigationTypeLinkClicked) : web;
        return allowed && web;
    }
};

class WebEngineRemotePage final : public pf::RemotePage {
public:
    explicit WebEngineRemotePage(QWidget* parent) {
        _view = new QWebEngineView(parent);
        // An off-the-record profile: nothing of the pages stays on disk. The engine lets go of a
        // profile only once no page uses it, so it outlives the view and the page inside it.
        _profile = new QWebEngineProfile();
        _page = new Page(_profile, _view);
        _page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        _page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        _view->setPage(_page);
        _page->ask = [this](const QUrl& url, bool linkClicked) {
            return navigationRequested ? navigationRequested(url, linkClicked) : true;
        };
        QObject::connect(
            _page, &QWebEnginePage::loadingChanged, _view, [this](const QWebEngineLoadingInfo& info) {
                // A load stopped or cut short by the next one is not the end of the page shown.
                constexpr int kAborted = -3;
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
                    info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
                    return;
                const QUrl url = info.url();
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                    if (info.errorCode() == kAborted) return;
                    if (loadEnded) loadEnded(false, url, {});
                    return;
                }
                // The page's height and text are read before the load is reported, so both answer
                // at once from then on.
                QPointer<QWebEngineView> view(_view);
                _page->runJavaScript(QStringLiteral("document.body ? document.body.offsetHeight : 0"),
                                     [this, url, view](const QVariant& height) {
                                         if (!view) return;
                                         _height = height.toDouble();
                                         _page->toPlainText([this, url, view](const QString& text) {
                                             if (view && loadEnded) loadEnded(true, url, text);
                                         });
                                     });
            });
    }
    ~WebEngineRemotePage() override {
        delete _view;
        delete _profile;
    }

    QWidget* widget() override { return _view; }
    void load(const QUrl& url) override {
        _page->expected = url;
        _page->load(url);
    }
    void stop() override { _page->triggerAction(QWebEnginePage::Stop); }
    QString title() const override { return _page->title(); }
    double contentHeight() const override { return _height; }

private:
    QWebEngineView* _view = nullptr;
    QWebEngineProfile* _profile = nullptr;
    Page* _page = nullptr;
    double _height = 0;
};

}  // namespace

extern "C" Q_DECL_EXPORT pf::RemotePage* campus_create_remote_page(QWidget* parent) {
    return new WebEngineRemotePage(parent);
}
