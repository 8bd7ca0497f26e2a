#pragma once

#include "platform/WebViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QString>

namespace pf {
class WebView;
}

// A web page inside the takeaway (a link followed in a shop's introduction or a goods
// description): the page at url, titled with the page's own title, with the home button.
class ZuzOraWebController : public ZuzOraCommenController, public pf::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    // The host whose reachability decides whether the page is loaded at all.
    static constexpr char kProbeHost[] = "www.example.com";

    explicit ZuzOraWebController(QObject* parent = nullptr);
    ~ZuzOraWebController() override;

    pf::WebView* webview() const { return _webview; }
    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }

    // The address that is loaded for a link: one without a scheme gets "http://" in front; an
    // empty text gives nothing.
    static QUrl addressForLink(const QString& link);

    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadPage();

    pf::WebView* _webview = nullptr;
    QString _url;
};
