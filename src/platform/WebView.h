#pragma once

#include "platform/Clock.h"
#include "platform/View.h"
#include "platform/WebViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;

namespace pf {

class RemotePage;

// A page viewer. Remote pages (http, https) show in the desktop's web engine where it can start
// (RemotePage); everywhere else, and for pages given as text or read from disk, rich text over
// QTextBrowser without scripts, web pages fetched over HTTP(S). Every page change (links included)
// is offered to the delegate first. Loads finish from the event loop, like a real page load.
//
// Pages from the network may not lead to local files, and pages larger than kMaxPageBytes are
// refused.
//
// The text view shows no scroll bars, as a phone's page shows none at rest: a page measured to its
// content (document.body.offsetHeight) shows all of it. A tap follows a link; a drag scrolls the
// page when it is longer than the view that way, and otherwise the scroll view the page sits in
// (the text view's text is not selected by dragging).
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

    // Fetches a picture that a page shown as text names (http and https addresses only): calls
    // `done` with the picture, or a null one when there is none, and never once `context` is gone.
    using PictureLoader =
        std::function<void(const QUrl& url, const QObject* context, std::function<void(const QImage&)> done)>;
    // The loader of the pictures of pages shown as text; without one they are not fetched (the
    // text view itself fetches nothing from the network).
    void setPictureLoader(PictureLoader loader);

    bool scalesPageToFit() const { return _scalesPageToFit; }
    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }

    // Scripts do not run; two questions pages are commonly asked are answered from the document:
    // "document.title" and "document.body.offsetHeight" (in points). Anything else gives "".
    QString stringByEvaluatingJavaScript(const QString& script) const;

    // The text of the page shown.
    QString plainText() const;
    // Whether the page shown is in the web engine (else in the text view).
    bool showsRemoteEngine() const { return _remoteShown; }
    // A click on a link of the page, as the user's click would go.
    void followLinkForTesting(const QUrl& href);

    // A touch on the page was taken by a scroll view around it: the page's own drag ends.
    void touchesCancelled() override;

protected:
    void layoutSubviews() override;
    // The page takes its touches: a press on it goes no further.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The text view's drags scroll its page.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    RemotePage* remotePage();
    void showRemote(bool remote);
    void loadRemote(const Entry& entry);
    bool remoteNavigation(const QUrl& url, bool linkClicked);
    void remoteEnded(bool ok, const QUrl& url, const QString& text);
    void armTimeout(int seconds);
    void askPicture(const QUrl& name, const QUrl& address);
    void askPicturesOfPage();
    void pictureArrived(const QUrl& name, QImage picture);

    QTextBrowser* _browser = nullptr;
    PictureLoader _pictureLoader;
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
    // The web engine, made on the first remote page (it parents its widget to this view).
    std::unique_ptr<RemotePage> _remote;
    bool _remoteTried = false;
    bool _remoteShown = false;
    bool _remoteLoading = false;
    QString _remoteText;
    // A finger on the text view: where it went down and the page's scroll position then.
    bool _pagePressed = false;
    bool _pageDragging = false;
    QPointF _pagePressGlobal;
    QPoint _pagePressScroll;
};

}  // namespace pf
