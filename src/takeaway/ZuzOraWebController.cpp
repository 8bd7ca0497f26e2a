/*
 * Shows one web page in the area under the takeaway bar. loadView() builds the web view with this
 * controller as its delegate, then viewDidLoad() checks the network and starts the load. The link
 * has to be set before that, because setUrl() only stores it and starts nothing.
 */
#include "takeaway/ZuzOraWebController.h"

#include "kit/GXTipView.h"
#include "platform/Reachability.h"
#include "platform/WebView.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_DECLARE_LOGGING_CATEGORY(lcTakeaway)

ZuzOraWebController::ZuzOraWebController(QObject* parent) : ZuzOraCommenController(parent) {}

ZuzOraWebController::~ZuzOraWebController() {
    if (_webview) _webview->setDelegate(nullptr);
}

void ZuzOraWebController::loadView() {
    ZuzOraCommenController::loadView();
    _webview = new pf::WebView(contentRect());
    _webview->setDelegate(this);
    _webview->setBackgroundColor(Qt::transparent);
    _webview->setScalesPageToFit(true);
    view()->addSubview(_webview);
}

void ZuzOraWebController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    initHomeButton();
    // Only NotReachable stops here, with a tip and an empty page; any other status goes on to the
    // load.
    if (pf::Reachability::shared().statusForHostName(QString::fromLatin1(kProbeHost)) ==
        pf::Reachability::NetworkStatus::NotReachable) {
        GXTipView::tipNetworkFail();
        return;
    }
    loadPage();
}

QUrl ZuzOraWebController::addressForLink(const QString& link) {
    if (link.isEmpty()) return QUrl();
    // Only an address without a scheme of its own gets one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString full = scheme.match(link).hasMatch() ? link : QStringLiteral("http://") + link;
    const QUrl address(full, QUrl::StrictMode);
    return address.isValid() ? address : QUrl();
}

void ZuzOraWebController::loadPage() {
    if (_url.isEmpty()) {
        qCInfo(lcTakeaway) << "url is nil";
        return;
    }
    const QUrl address = addressForLink(_url);
    if (!address.isValid()) return;
    _webview->loadRequest(address);
}

// An address without a scheme passes along with http and https; "ftp" or "file" gives false.
bool ZuzOraWebController::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType) {
    // Pages lead only to web pages: no local files, no other schemes.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme.isEmpty();
}

void ZuzOraWebController::didFinishLoad(pf::WebView* view) {
    if (navbar()) navbar()->setTitle(view->stringByEvaluatingJavaScript(QStringLiteral("document.title")));
}

#include "moc_ZuzOraWebController.cpp"
