/*
 * Shows one web page under a title. The opener must set the title and the address before the view
 * loads, because they are read only once, in viewDidLoad.
 */
#include "usercenter/GXGradeDescController.h"

#include "kit/GXNavigationBar.h"
#include "platform/WebView.h"

#include <QUrl>

GXGradeDescController::GXGradeDescController(QObject* parent) : GXController(parent) {}

void GXGradeDescController::loadView() {
    GXController::loadView();
    _webview = new pf::WebView(contentRect());
    _webview->setBackgroundColor(Qt::transparent);
    _webview->setScalesPageToFit(true);
    view()->addSubview(_webview);
}

void GXGradeDescController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(title());
    showBackToRootButton();
    // An address without a scheme, such as "help/level", counts as none and starts no request.
    const QUrl url(_strURL, QUrl::StrictMode);
    if (!_strURL.isEmpty() && url.isValid() && !url.scheme().isEmpty()) _webview->loadRequest(url);
}

#include "moc_GXGradeDescController.cpp"
