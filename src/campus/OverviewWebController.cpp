/*
 * Shows a service text or a web address in a web view and keeps the activity indicator in step
 * with the load. viewDidLoad starts the one source that is set, so the setters must be called
 * before the view loads. Service texts are wrapped into a small page first, while an address goes
 * to the web view directly. Either way the web view reports back through the delegate methods,
 * which end the progress, fill in a missing title and send link taps to a new controller.
 */
#include "campus/OverviewWebController.h"

#include "campus/CampusService.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"

OverviewWebController::OverviewWebController(QObject* parent) : GXOrlentController(parent) {
    setStrPageName(QStringLiteral("查看网页"));
}

OverviewWebController::~OverviewWebController() {
    // The web view may still be there after this controller, so it must not keep a delegate
    // pointer to it. Hiding the progress next ends an indicator that a load in flight would
    // otherwise leave on the screen.
    if (_webview) _webview->setDelegate(nullptr);
    hideProgress();
}

QString OverviewWebController::pageForText(const QString& text) {
    // The colour repeats kBackground, so that the page and the inset around it look like one
    // surface; change both together.
    return QStringLiteral("<html><body bgcolor=\"#f9f9f9\">%1</body></html>").arg(text);
}

void OverviewWebController::loadView() {
    GXOrlentController::loadView();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kBackground)));
    const QRectF content = contentRect();
    _webview = new pf::WebView(content.adjusted(kInset, kInset, -kInset, -kInset));
    _webview->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kBackground)));
    _webview->setDelegate(this);
    view()->addSubview(_webview);
    showBackToRootButton();
}

void OverviewWebController::viewDidLoad() {
    GXOrlentController::viewDidLoad();
    loadContent();
    if (navbar()) {
        if (!_navtitle.isEmpty()) navbar()->setTitle(_navtitle);
        navbar()->setLeftView(
            GXNavigationBar::backButtonTarget([this](pf::Control* sender) { back(sender); }));
    }
}

void OverviewWebController::loadContent() {
    if (_profileType) {
        showProgress();
        CampusService::profileText(this, *_profileType,
                                   [this](const QString& text, const ServiceFailure& failure) {
                                       // Runs before the failure is looked at, so that the
                                       // indicator ends on either outcome.
                                       hideProgress();
                                       if (!failure) showText(text);
                                   });
    } else if (_departmentId) {
        showProgress();
        CampusService::departmentText(this, *_departmentId,
                                      [this](const QString& text, const ServiceFailure& failure) {
                                          hideProgress();
                                          if (!failure) showText(text);
                                      });
    } else if (!_url.isEmpty()) {
        const QUrl address(_url, QUrl::StrictMode);
        // A bare host name parses as a relative path without a scheme and stops here. The check
        // comes before showProgress because no delegate call would follow to hide the indicator.
        if (!address.isValid() || address.scheme().isEmpty()) return;
        showProgress();
        _webview->loadRequest(address);
    }
}

void OverviewWebController::showText(const QString& text) {
    // An empty text brings up the tip, and the empty page is still loaded for its background.
    if (text.isEmpty()) GXTipView::showWithTitle(QStringLiteral("暂无数据"));
    _webview->loadHTMLString(pageForText(text));
}

bool OverviewWebController::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) {
    // Only tapped links are diverted; the page's own loads, such as the one started by showText,
    // must pass or nothing would appear.
    if (type != pf::WebNavigationType::LinkClicked) return true;
    // A link opens its own page on top instead of replacing this one.
    auto* next = new OverviewWebController();
    next->setUrl(url.toString());
    if (navigationController())
        navigationController()->pushViewController(next, true);
    else
        delete next;
    return false;
}

void OverviewWebController::didFinishLoad(pf::WebView* view) {
    hideProgress();
    // Scripts do not run in the page; its background is the page's own colour already.
    if (_navtitle.isEmpty() && navbar())
        navbar()->setTitle(view->stringByEvaluatingJavaScript(QStringLiteral("document.title")));
}

void OverviewWebController::didFailLoad(pf::WebView*, const pf::WebError& error) {
    hideProgress();
    // A cancelled load ends the progress like other failures but shows no message.
    if (error.code != pf::WebError::Cancelled)
        GXTipView::showWithTitle(QStringLiteral("网络异常, 请稍后再试"));
}

void OverviewWebController::showProgress() {
    // The flag makes repeated calls harmless: the indicator is shown once and hidden once per
    // stretch of progress, however many callbacks arrive.
    if (_progressShown) return;
    _progressShown = true;
    GXActivity::show(true);
}

void OverviewWebController::hideProgress() {
    if (!_progressShown) return;
    _progressShown = false;
    GXActivity::hide(true);
}

#include "moc_OverviewWebController.cpp"
