/*
 * Shows one web page under the bar. loadView creates the web view, viewDidLoad checks the network,
 * reports the hit and starts the load, and didFinishLoad supplies a title when the opener gave
 * none. The opener sets url, source and objectid before the view loads, because viewDidLoad reads
 * them.
 */
#include "router/GXWebviewController.h"
#include "kit/ScreenMetrics.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/KitService.h"
#include "platform/Reachability.h"
#include "platform/WebView.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace {
Q_LOGGING_CATEGORY(lcWebview, "campus.kit.webview")
}

GXWebviewController::GXWebviewController(QObject* parent) : GXStatisticController(parent) {
    setStrPageName(QStringLiteral("查看网页"));
}

void GXWebviewController::loadView() {
    GXStatisticController::loadView();
    auto* web = new pf::WebView(contentRect());
    web->setDelegate(this);
    web->setBackgroundColor(QColor());
    web->setScalesPageToFit(true);
    view()->addSubview(web);
    // A QPointer, so it turns null once the web view is destroyed; loadContent checks for that.
    _webview = web;
}

void GXWebviewController::viewDidLoad() {
    GXStatisticController::viewDidLoad();
    const auto status = pf::Reachability::shared().statusForHostName(
        QString::fromLatin1(ScreenMetrics::kReachabilityProbeHost));
    if (status == pf::Reachability::NetworkStatus::NotReachable) {
        GXTipView::tipNetworkFail();
        return;
    }
    uploadCounting();
    loadContent();
    // Tests for null, not empty: an empty but non-null title counts as given and also keeps
    // didFinishLoad from using the page's title.
    if (!_navtitle.isNull()) navbar()->setTitle(_navtitle);
    navbar()->setLeftView(GXNavigationBar::backButtonTarget([this](pf::Control* sender) { back(sender); }));
}

QUrl GXWebviewController::addressForLoading(const QString& url) {
    if (url.isEmpty()) return {};
    QString address = url;
    // Secure addresses keep their scheme; anything else without "http://" is loaded over http.
    if (!address.contains(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://"))) {
        address.prepend(QLatin1String("http://"));
    }
    // Tolerant parsing encodes characters such as spaces instead of rejecting the address.
    const QUrl result(address, QUrl::TolerantMode);
    if (!result.isValid()) return {};
    return result;
}

void GXWebviewController::loadContent() {
    if (_url.isEmpty()) {
        qCInfo(lcWebview) << "url is nil";
        return;
    }
    const QUrl address = addressForLoading(_url);
    if (address.isEmpty() || !_webview) return;
    _webview->loadRequest(address, kLoadTimeOutSeconds);
}

void GXWebviewController::uploadCounting() {
    // One missing value is enough to skip the report.
    if (source().isEmpty() || objectid().isEmpty()) return;
    KitService::hitPoster(source(), objectid());
}

void GXWebviewController::didFinishLoad(pf::WebView* view) {
    if (!_navtitle.isNull() || !navbar()) return;
    navbar()->setTitle(view->stringByEvaluatingJavaScript(QStringLiteral("document.title")));
}

#include "moc_GXWebviewController.cpp"
