#pragma once

#include "platform/Clock.h"
#include "platform/View.h"
#include "platform/WebViewDelegate.h"

#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;

namespace pf {

// A page viewer: rich text over QTextBrowser, no scripts. Web pages are fetched over HTTP(S),
// local pages read from disk; every page change (links included) is offered to the delegate
// first. Loads finish from the event loop, like a real page load.
//
// Pages from the network may not lead to local files, and pages larger than kMaxPageBytes are
// refused.
class WebView : public View {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;
    static constexpr int kDefaultTimeoutSeconds = 60;

    explicit WebView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~WebView() override;

    WebViewDelegate* delegate() const { return _delegate; }
    void setDelegate(WebViewDelegate* delegate) { _delegate = delegate; }

    void loadRequest(const QUrl& url, int timeoutSeconds = kDefaultTimeoutSeconds);
    void loadHTMLString(const QString& html, const QUrl& baseURL = {});
    void reload();
    void stopLoading();
    bool canGoBack() const { return !_back.isEmpty(); }
    void goBack();
    bool isLoading() const { return _loading; }
    // The address of the page shown (the base address for a page given as text).
    QUrl url() const { return _current.url; }

    bool scalesPageToFit() const { return _scalesPageToFit; }
    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }

    // Scripts do not run; two questions pages are commonly asked are answered from the document:
    // "document.title" and "document.body.offsetHeight" (in points). Anything else gives "".
    QString stringByEvaluatingJavaScript(const QString& script) const;

    // The text of the page shown.
    QString plainText() const;
    // A click on a link of the page, as the user's click would go.
    void followLinkForTesting(const QUrl& href);

protected:
    void layoutSubviews() override;

private:
    struct Entry {
        QUrl url;
        QString html;  // set for pages given as text
        bool isHtmlString = false;
        int timeoutSeconds = kDefaultTimeoutSeconds;
    };
    void linkClicked(const QUrl& href);
    bool start(const Entry& entry, WebNavigationType type, bool pushHistory);
    void show(const QString& html, bool isHtml, const QUrl& base);
    void finish();
    void fail(int code, const QString& message, const QUrl& url);
    void fetch(const Entry& entry);
    void readLocal(const Entry& entry);
    void clearRequest();

    QTextBrowser* _browser = nullptr;
    QNetworkAccessManager* _network = nullptr;
    QPointer<QNetworkReply> _reply;
    Clock::TimerId _timeout = 0;
    WebViewDelegate* _delegate = nullptr;
    Entry _current;
    Entry _pending;
    bool _pushPending = false;
    QList<Entry> _back;
    bool _loading = false;
    bool _scalesPageToFit = false;
    quint64 _loadSerial = 0;
};

}  // namespace pf
