#pragma once

#include "kit/GXStatisticController.h"
#include "platform/WebView.h"
#include "platform/WebViewDelegate.h"

#include <QPointer>

// One web page inside the application, under the standard bar with a back button. Without a
// title from the opener the bar shows the page's own title. Opened from a counted place (both
// source and objectid set), it reports the hit first.
class GXWebviewController : public GXStatisticController, public pf::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString navtitle READ navtitle WRITE setNavtitle)
public:
    // Any always-reachable public web host, asked before loading.
    static constexpr int kLoadTimeOutSeconds = 60;

    explicit GXWebviewController(QObject* parent = nullptr);

    pf::WebView* webview() const { return _webview.data(); }
    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }
    QString navtitle() const { return _navtitle; }
    void setNavtitle(const QString& navtitle) { _navtitle = navtitle; }

    // Loads url; an address without an http or https scheme is loaded over "http://".
    virtual void loadContent();
    // The hit count of a counted place: a form POST of "source" and "idObject".
    void uploadCounting();
    // The address loadContent asks for (empty when there is none).
    static QUrl addressForLoading(const QString& url);

    // pf::WebViewDelegate
    void didFinishLoad(pf::WebView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<pf::WebView> _webview;
    QString _url;
    QString _navtitle;
};
