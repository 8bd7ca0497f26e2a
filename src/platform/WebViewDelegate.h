#pragma once

#include <QString>
#include <QUrl>

namespace pf {

class WebView;

// Why a page is about to load.
enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A failed page load.
struct WebError {
    enum Code {
        Cancelled = -999,
        TimedOut = -1001,
        UnsupportedURL = -1002,
        CannotConnect = -1004,
        ResourceTooLarge = -1103,
        FileNotFound = -1100,
        NotPermitted = -1102,
    };
    int code = 0;
    QString message;
    QUrl url;
};

// Hears a web view's loads; a page change the delegate refuses does not happen.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoad(WebView* view, const QUrl& url, WebNavigationType type) { return true; }
    virtual void didStartLoad(WebView* view) {}
    virtual void didFinishLoad(WebView* view) {}
    virtual void didFailLoad(WebView* view, const WebError& error) {}
};

}  // namespace pf
