/*
 * Shows web pages, local files and HTML strings, in a text browser or, for web addresses, in a
 * page engine when one can be made. Loads asked for by the app or by a link in the text browser go
 * through start(), which fills _pending, raises _loadSerial and picks a route; navigations inside
 * the engine enter by remoteNavigation(). A load ends in finish(), which turns _pending into
 * _current, or in fail(), which leaves _current alone. Queued steps, timeouts and picture answers
 * remember their serial and do nothing once it has changed.
 */
#include "platform/WebView.h"

#include "platform/Dispatcher.h"
#include "platform/RemotePage.h"
#include "platform/ScrollView.h"
#include "platform/TouchHandOver.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtMath>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcWebView, "campus.platform.webview")

namespace pf {

namespace {

// A text browser that fetches nothing on its own: remote pages cannot pull local files, and web
// pictures are asked of the view's picture loader, shown once they are here.
class PageBrowser final : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {}
    // Set by show() from the page's base address before the content goes in, because setting the
    // content can already ask for resources.
    bool localAllowed = false;
    // Asked once per picture name of the page: the name as written, the address to fetch.
    std::function<void(const QUrl& name, const QUrl& address)> askPicture;
    QHash<QUrl, QImage> pictures;  // by the name as written
    // Keeps a new layout pass from asking again. A name stays here even if its picture does not
    // come, until the next page is shown.
    QSet<QUrl> asked;

    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) {
            const auto found = pictures.constFind(name);
            if (found != pictures.constEnd()) return *found;
            // A relative name is resolved for fetching but stays the key: pic.png on a page under
            // /news/ is fetched from /news/pic.png and stored as pic.png, the name the layout will
            // ask for.
            const QUrl address = name.isRelative() ? document()->baseUrl().resolved(name) : name;
            const QString scheme = address.scheme().toLower();
            if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && askPicture &&
                !asked.contains(name)) {
                asked.insert(name);
                askPicture(name, address);
            }
            if (address.isLocalFile() && localAllowed) return QTextBrowser::loadResource(type, address);
            return {};
        }
        // Resources other than pictures, such as style sheets, come from local files or not at
        // all. The name is not resolved here, so a relative one yields nothing.
        if (name.isLocalFile() && localAllowed) return QTextBrowser::loadResource(type, name);
        return {};
    }
    // Both must go together: a name left in asked without its picture would not be asked for on
    // the next page.
    void forgetPictures() {
        pictures.clear();
        asked.clear();
    }
};

QString stripScripts(QString html) {
    // The match is the shortest one, so text between two script blocks survives, and the dot also
    // matches line breaks, so a block may span lines.
    static const QRegularExpression script(
        QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return html.remove(script);
}

// Tries the charset of the header, then a byte order mark or a charset named in the HTML, then
// UTF-8. From charset="iso-8859-1" the pattern takes iso-8859-1 without the quotes.
QString decode(const QByteArray& data, const QByteArray& contentType) {
    static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = charsetRe.match(QString::fromLatin1(contentType));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        // A charset name the decoder does not know falls through to the next source instead of
        // failing the page.
        if (decoder.isValid()) return decoder.decode(data);
    }
    if (auto enc = QStringConverter::encodingForHtml(data)) {
        QStringDecoder decoder(*enc);
        return decoder.decode(data);
    }
    return QString::fromUtf8(data);
}

// The stated type outranks the suffix, and the suffix outranks a look at the first 512 bytes. A
// notes.txt without a type is text even if it holds a '<', but sent as text/html it is HTML. The
// type is compared as it stands, so callers pass it in lower case.
bool looksLikeHtml(const QByteArray& contentType, const QUrl& url, const QByteArray& data) {
    if (contentType.contains("html")) return true;
    if (contentType.startsWith("text/plain")) return false;
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    if (suffix == QLatin1String("txt")) return false;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return true;
    return data.left(512).toLower().contains("<html") || data.left(512).contains('<');
}

}  // namespace

WebView::WebView(const QRectF& frame, QWidget* parent) : View(frame, parent) {
    auto* browser = new PageBrowser(this);
    // With links not opened by the browser itself, a click just emits anchorClicked, and
    // linkClicked() decides what follows.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setGeometry(rect());
    // A finger follows links and scrolls; it selects nothing, and no desktop scroll bar takes room.
    browser->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TouchHandOver::letDragsGo(browser);
    // The mouse events of a scroll area arrive at its viewport, so the filter sits there and not
    // on the browser.
    browser->viewport()->installEventFilter(this);
    connect(browser, &QTextBrowser::anchorClicked, this, &WebView::linkClicked);
    browser->askPicture = [this](const QUrl& name, const QUrl& address) { askPicture(name, address); };
    _browser = browser;
    _network = new QNetworkAccessManager(this);
}

WebView::~WebView() {
    Clock::shared().cancelTarget(this);
    if (_remote) {
        // These callbacks capture this view, and the engine is still alive until the members are
        // destroyed, so they are emptied first.
        _remote->navigationRequested = nullptr;
        _remote->loadEnded = nullptr;
    }
    if (_reply) {
        // Disconnected before the abort, because abort() emits finished() at once and would run
        // the handler on a view being destroyed.
        _reply->disconnect(this);
        _reply->abort();
    }
}

// Both widgets are sized, the hidden one too, so showRemote() can switch between them without a
// layout.
void WebView::layoutSubviews() {
    _browser->setGeometry(rect());
    if (_remote) _remote->widget()->setGeometry(rect());
}

// Qt passes a mouse event that is not accepted on to the parent widget; accepting it here ends it
// at this view.
void WebView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void WebView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void WebView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void WebView::touchesCancelled() {
    View::touchesCancelled();
    // Without this reset, moves after a cancelled touch would still scroll from its old press
    // point.
    _pagePressed = false;
    _pageDragging = false;
}

// Turns a left-button drag on the text browser into scrolling. Returning false leaves the event to
// the browser, so a press and release short of the drag threshold still follows a link; once a
// drag is on, moves and the release are kept from it.
bool WebView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _browser->viewport()) return View::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QScrollBar* across = _browser->horizontalScrollBar();
    QScrollBar* down = _browser->verticalScrollBar();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        _pagePressed = true;
        _pageDragging = false;
        _pagePressGlobal = mouse->globalPosition();
        // Scrolling is worked out from the position at the press and not from move to move, so
        // rounding errors do not add up.
        _pagePressScroll = QPoint(across->value(), down->value());
        return false;
    }
    if (type == QEvent::MouseMove) {
        if (!_pagePressed || !(mouse->buttons() & Qt::LeftButton)) return false;
        const QPointF delta = mouse->globalPosition() - _pagePressGlobal;
        if (!_pageDragging && delta.manhattanLength() < ScrollView::kDragThreshold) return false;
        _pageDragging = true;
        // The page follows the finger: pressed at scroll 100 and moved up by 30, delta is -30 and
        // the new value 130. The scroll bar limits the value to its range.
        across->setValue(_pagePressScroll.x() - qRound(delta.x()));
        down->setValue(_pagePressScroll.y() - qRound(delta.y()));
        mouse->accept();
        return true;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    _pagePressed = false;
    // A drag ends without following the link it began on.
    if (!std::exchange(_pageDragging, false)) return false;
    mouse->accept();
    return true;
}

RemotePage* WebView::remotePage() {
    // Creation is tried once. A null result is remembered too, and web addresses then go through
    // fetch() for the life of this view.
    if (!_remoteTried) {
        _remoteTried = true;
        _remote.reset(RemotePage::create(this));
        if (_remote) {
            _remote->widget()->setGeometry(rect());
            _remote->widget()->hide();
            _remote->navigationRequested = [this](const QUrl& url, bool linkClicked) {
                return remoteNavigation(url, linkClicked);
            };
            _remote->loadEnded = [this](bool ok, const QUrl& url, const QString& text) {
                remoteEnded(ok, url, text);
            };
        }
    }
    return _remote.get();
}

void WebView::showRemote(bool remote) {
    // Without an engine this stays false even when asked for, so the text browser remains visible.
    _remoteShown = remote && _remote;
    if (_remote) _remote->widget()->setVisible(_remoteShown);
    _browser->setVisible(!_remoteShown);
}

void WebView::armTimeout(int seconds) {
    const quint64 serial = _loadSerial;
    // Seconds become milliseconds, widened first so that a large count does not overflow an int.
    // The timer is tied to this view, whose destructor cancels it.
    _timeout = Clock::shared().schedule(
        qint64(seconds) * 1000,
        [this, serial] {
            if (_loadSerial != serial) return;
            // The timer has fired, so its handle is dropped before clearRequest() would try to
            // cancel it.
            _timeout = 0;
            clearRequest();
            fail(WebError::TimedOut, QStringLiteral("timed out"), _pending.url);
        },
        this);
}

void WebView::loadRemote(const Entry& entry) {
    // Set before load(): if the engine calls back from inside it, remoteNavigation() must see this
    // load as running, or it would count the call as a new navigation.
    _remoteLoading = true;
    showRemote(true);
    armTimeout(entry.timeoutSeconds);
    _remote->load(entry.url);
}

// A navigation the page starts itself: asked of the delegate like a link of the text view, and
// kept in the history; only web addresses load in the engine.
bool WebView::remoteNavigation(const QUrl& url, bool linkClicked) {
    const WebNavigationType type = linkClicked ? WebNavigationType::LinkClicked : WebNavigationType::Other;
    // The delegate is asked before the scheme is checked, so it hears of addresses the engine will
    // not load too.
    if (_delegate && !_delegate->shouldStartLoad(this, url, type)) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    if (_loading && _remoteLoading) {
        // The page moves on before it has finished (a redirecting page): the same load goes on.
        _pending.url = url;
        // The serial and the timer stay as they are, so one timeout covers the whole chain of
        // redirects, and the history gets one entry.
        return true;
    }
    // Reached when the load in progress is not the engine's, such as a queued HTML string; it is
    // reported as cancelled first.
    if (_loading) stopLoading();
    Entry entry;
    entry.url = url;
    entry.timeoutSeconds = _current.timeoutSeconds;
    _pending = entry;
    _pushPending = true;
    _loading = true;
    _remoteLoading = true;
    ++_loadSerial;
    if (_delegate) _delegate->didStartLoad(this);
    armTimeout(entry.timeoutSeconds);
    // Does the same bookkeeping as start(), but does not call load(): the engine is already
    // navigating and waits for this answer.
    return true;
}

void WebView::remoteEnded(bool ok, const QUrl& url, const QString& text) {
    if (!_remoteLoading) return;
    // The end of a load the page itself moved on from (a redirecting page) is not this load's.
    const auto same = [](const QUrl& a, const QUrl& b) {
        // Lets small differences in spelling pass: /news/ and /news#top count as the same page.
        const auto options = QUrl::RemoveFragment | QUrl::StripTrailingSlash | QUrl::NormalizePathSegments;
        return a.adjusted(options) == b.adjusted(options);
    };
    // The flag and the timer stay untouched here, since the load that counts is still on its way.
    if (url.isValid() && !same(url, _pending.url)) return;
    _remoteLoading = false;
    if (_timeout) Clock::shared().cancel(_timeout);
    _timeout = 0;
    if (!_loading) return;
    if (!ok) {
        fail(WebError::CannotConnect, QStringLiteral("the page did not load"), _pending.url);
        return;
    }
    // The address the engine ended on goes into the history and becomes the base for later links.
    if (url.isValid()) _pending.url = url;
    _remoteText = text;
    finish();
}

void WebView::loadRequest(const QUrl& url, int timeoutSeconds) {
    Entry e;
    e.url = url;
    // Zero or a negative timeout means the default.
    e.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
    start(e, WebNavigationType::Other, true);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseURL) {
    Entry e;
    e.url = baseURL;
    e.html = html;
    e.isHtmlString = true;
    start(e, WebNavigationType::Other, true);
}

void WebView::reload() {
    // Nothing has finished loading yet, so there is nothing to repeat. A page made from a string
    // may have an empty address and is still reloaded.
    if (_current.url.isEmpty() && !_current.isHtmlString) return;
    start(_current, WebNavigationType::Reload, false);
}

void WebView::goBack() {
    if (_back.isEmpty()) return;
    // The entry leaves the history once the load has started; a refusal by the delegate keeps it.
    // The page being left is not pushed, so going back does not build a loop.
    if (start(_back.last(), WebNavigationType::BackForward, false)) _back.removeLast();
}

void WebView::followLinkForTesting(const QUrl& href) { emit _browser->anchorClicked(href); }

void WebView::linkClicked(const QUrl& href) {
    // On /news/list.html the link item.html becomes /news/item.html. With no address shown, the
    // link is taken as written.
    const QUrl target = _current.url.isEmpty() ? href : _current.url.resolved(href);
    // A jump inside the page shown.
    if (href.toString().startsWith(QLatin1Char('#')) ||
        (target.adjusted(QUrl::RemoveFragment) == _current.url.adjusted(QUrl::RemoveFragment) &&
         target.hasFragment() && !_current.url.isEmpty())) {
        // The delegate may refuse a jump as well, but no load starts: it hears of no start or
        // finish, and the history stays the same.
        if (_delegate && !_delegate->shouldStartLoad(this, target, WebNavigationType::LinkClicked)) return;
        _browser->scrollToAnchor(href.fragment());
        return;
    }
    Entry e;
    e.url = target;
    e.timeoutSeconds = _current.timeoutSeconds;
    start(e, WebNavigationType::LinkClicked, true);
}

// Ends the timer, the engine's load and the reply without reporting anything; the caller follows
// with fail() where the delegate should know.
void WebView::clearRequest() {
    if (_timeout) Clock::shared().cancel(_timeout);
    _timeout = 0;
    if (_remoteLoading && _remote) {
        // Cleared before stop(), so that an end reported from inside it is ignored by
        // remoteEnded().
        _remoteLoading = false;
        _remote->stop();
    }
    if (_reply) {
        // abort() emits finished() at once, so the handlers are cut off first.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
        _reply = nullptr;
    }
}

void WebView::stopLoading() {
    if (!_loading) return;
    clearRequest();
    // Raising the serial drops steps that start() has queued but that have not run yet, which
    // clearRequest() cannot reach.
    ++_loadSerial;
    fail(WebError::Cancelled, QStringLiteral("cancelled"), _pending.url);
}

// Returns false when the delegate refuses, which leaves the page and any load in progress alone.
// True means the load has begun, not that it will succeed: errors come later through
// didFailLoad(). HTML strings are not put to the delegate.
bool WebView::start(const Entry& entry, WebNavigationType type, bool pushHistory) {
    if (_delegate && !entry.isHtmlString && !_delegate->shouldStartLoad(this, entry.url, type)) return false;
    if (_loading) stopLoading();

    const QString scheme = entry.url.scheme().toLower();
    // Taken from the page now shown, because the check below concerns where the link was clicked.
    const bool currentIsRemote = !_current.url.isEmpty() && !_current.url.isLocalFile();
    _pending = entry;
    _pushPending = pushHistory;
    _loading = true;
    const quint64 serial = ++_loadSerial;
    if (_delegate) _delegate->didStartLoad(this);

    // Everything but a network fetch answers from the event loop, unless another load took over.
    auto later = [this, serial](std::function<void()> step) {
        Dispatcher::main(
            [this, serial, step = std::move(step)] {
                if (_loadSerial == serial) step();
            },
            this);
    };
    if (entry.isHtmlString) {
        later([this] {
            show(_pending.html, true, _pending.url);
            finish();
        });
        return true;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (remotePage()) {
            loadRemote(entry);
        } else {
            fetch(entry);
        }
        return true;
    }
    if (entry.url.isLocalFile()) {
        // Applies to clicked links alone: the app may still open a local file while a web page is
        // shown.
        if (type == WebNavigationType::LinkClicked && currentIsRemote) {
            later([this, url = entry.url] {
                fail(WebError::NotPermitted, QStringLiteral("a web page may not open local files"), url);
            });
        } else {
            later([this] { readLocal(_pending); });
        }
        return true;
    }
    if (entry.url.toString() == QLatin1String("about:blank")) {
        later([this] {
            show(QString(), true, _pending.url);
            finish();
        });
        return true;
    }
    // Any other scheme ends here, after the delegate has been asked and told of the start, so it
    // gets a failure to match.
    later([this, url = entry.url] {
        fail(WebError::UnsupportedURL, QStringLiteral("unsupported address"), url);
    });
    return true;
}

void WebView::fetch(const Entry& entry) {
    QNetworkRequest request(entry.url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = _network->get(request);
    _reply = reply;
    armTimeout(entry.timeoutSeconds);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // The announced size can end the download before the body has come; an unknown size is
        // reported as -1 and does not trip the test.
        if (received > kMaxPageBytes || total > kMaxPageBytes) {
            clearRequest();
            fail(WebError::ResourceTooLarge, QStringLiteral("page too large"), _pending.url);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // A reply that is no longer the current one must not touch the load that took its place.
        if (reply != _reply) return;
        if (_timeout) Clock::shared().cancel(_timeout);
        _timeout = 0;
        _reply = nullptr;
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An error page such as a 404 has a status, so its body is shown like any page. Without a
        // status, as when the host is not found, the load fails.
        if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
            fail(WebError::CannotConnect, reply->errorString(), _pending.url);
            return;
        }
        const QByteArray data = reply->readAll();
        // Checked again on the whole body, which is what counts in the end.
        if (data.size() > kMaxPageBytes) {
            fail(WebError::ResourceTooLarge, QStringLiteral("page too large"), _pending.url);
            return;
        }
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
        // After a redirect the reply's address differs from the one asked for; relative links and
        // pictures must resolve against the final one.
        const QUrl finalUrl = reply->url().isValid() ? reply->url() : _pending.url;
        _pending.url = finalUrl;
        show(decode(data, type), looksLikeHtml(type, finalUrl, data), finalUrl);
        finish();
    });
}

void WebView::readLocal(const Entry& entry) {
    QFile file(entry.url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(WebError::FileNotFound, file.errorString(), entry.url);
        return;
    }
    // Checked before reading, so that a huge file is not pulled into memory.
    if (file.size() > kMaxPageBytes) {
        fail(WebError::ResourceTooLarge, QStringLiteral("page too large"), entry.url);
        return;
    }
    const QByteArray data = file.readAll();
    // A file has no stated type, so its suffix and first bytes decide between HTML and plain text.
    show(decode(data, {}), looksLikeHtml({}, entry.url, data), entry.url);
    finish();
}

// Set the loader before loading a page: names asked for without one are marked as asked and are
// not tried again until the next show().
void WebView::setPictureLoader(PictureLoader loader) { _pictureLoader = std::move(loader); }

// Asked while the page is laid out: the loader is called from the event loop, and the answer is
// kept only while the same page is shown.
void WebView::askPicture(const QUrl& name, const QUrl& address) {
    if (!_pictureLoader) return;
    const quint64 serial = _loadSerial;
    Dispatcher::main(
        [this, name, address, serial] {
            // Both are checked again, since a new load or a change of loader may have come before
            // the event loop got here.
            if (_loadSerial != serial || !_pictureLoader) return;
            // The answer may come after the view is gone; the guarded pointer then reads as null.
            QPointer<WebView> self(this);
            _pictureLoader(address, this, [self, name, serial](const QImage& picture) {
                if (self && self->_loadSerial == serial && !picture.isNull())
                    self->pictureArrived(name, picture);
            });
        },
        this);
}

void WebView::pictureArrived(const QUrl& name, QImage picture) {
    auto* browser = static_cast<PageBrowser*>(_browser);
    // Wider pictures are narrowed to the page's width, as a phone's page fits them.
    const double room = frame().width() - 2 * browser->document()->documentMargin();
    if (room > 0 && picture.width() > room)
        picture = picture.scaledToWidth(qFloor(room), Qt::SmoothTransformation);
    browser->pictures.insert(name, picture);
    QTextDocument* document = browser->document();
    // The picture is stored by now, so laying the text out again finds it in loadResource() and
    // gives it its real size.
    document->markContentsDirty(0, document->characterCount());
    browser->viewport()->update();
}

void WebView::show(const QString& html, bool isHtml, const QUrl& base) {
    // The order matters: old pictures are dropped and the base address and local access set before
    // the content, since setting it may already ask for pictures by name.
    showRemote(false);
    static_cast<PageBrowser*>(_browser)->forgetPictures();
    static_cast<PageBrowser*>(_browser)->localAllowed = base.isEmpty() || base.isLocalFile();
    _browser->document()->setBaseUrl(base);
    if (isHtml) {
        _browser->setHtml(stripScripts(html));
        askPicturesOfPage();
    } else {
        _browser->setPlainText(html);
    }
}

// Every picture the page names is asked for once it is shown, laid out or not.
void WebView::askPicturesOfPage() {
    QTextDocument* document = _browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // loadResource() is called for its side effect of asking, and its result is dropped.
            // Names the layout has already asked for are skipped there.
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                static_cast<PageBrowser*>(_browser)->loadResource(QTextDocument::ImageResource,
                                                                  QUrl(format.toImageFormat().name()));
        }
    }
}

void WebView::finish() {
    // Must come before _current is replaced. The first page has nothing before it and pushes
    // nothing; loading A and then B leaves A in the history. Reloading and going back do not push.
    if (_pushPending && (!_current.url.isEmpty() || _current.isHtmlString)) _back.append(_current);
    _current = _pending;
    _loading = false;
    // Told last, so a delegate that starts another load from here finds the finished page as the
    // current one.
    if (_delegate) _delegate->didFinishLoad(this);
}

void WebView::fail(int code, const QString& message, const QUrl& url) {
    // Cleared before the delegate is told, so it may start a new load at once without that one
    // being cancelled first. _current stays, and reload() goes back to the last page that
    // finished.
    _loading = false;
    qCInfo(lcWebView) << "page load failed" << code << url.host();
    if (_delegate) _delegate->didFailLoad(this, WebError{code, message, url});
}

QString WebView::plainText() const { return _remoteShown ? _remoteText : _browser->toPlainText(); }

// Runs no script: it recognises two expressions, the title and the height of the page, and answers
// anything else with an empty string. Spaces and closing semicolons are removed first, so
// "document.title ; " matches too.
QString WebView::stringByEvaluatingJavaScript(const QString& script) const {
    QString s = script.trimmed();
    while (s.endsWith(QLatin1Char(';'))) s.chop(1);
    s = s.trimmed();
    if (_remoteShown) {
        if (s == QLatin1String("document.title")) return _remote->title();
        if (s == QLatin1String("document.body.offsetHeight"))
            return QString::number(qCeil(_remote->contentHeight()));
        return {};
    }
    if (s == QLatin1String("document.title"))
        return _browser->document()->metaInformation(QTextDocument::DocumentTitle);
    if (s == QLatin1String("document.body.offsetHeight")) {
        // Measured on a copy, because setting a text width on the shown document would change its
        // layout on screen.
        std::unique_ptr<QTextDocument> doc(_browser->document()->clone());
        // The copy lays the pictures that arrived out at their size.
        const auto& pictures = static_cast<PageBrowser*>(_browser)->pictures;
        for (auto it = pictures.constBegin(); it != pictures.constEnd(); ++it)
            doc->addResource(QTextDocument::ImageResource, it.key(), it.value());
        doc->setTextWidth(frame().width());
        // Rounded up, so a container sized to this height does not cut the last line: 100.2 gives
        // 101.
        return QString::number(qCeil(doc->size().height()));
    }
    return {};
}

}  // namespace pf

#include "moc_WebView.cpp"
