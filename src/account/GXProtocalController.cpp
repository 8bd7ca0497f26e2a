/*
 * Shows a bundled HTML agreement in a web view. loadView has to run first, since it creates the
 * view that viewDidLoad then loads the document into.
 */
#include "account/GXProtocalController.h"

#include "kit/GXNavigationBar.h"
#include "kit/NSBundleGXExtend.h"
#include "platform/WebView.h"
#include "services/ServiceResources.h"

#include <QUrl>

GXProtocalController::GXProtocalController(QObject* parent) : GXController(parent) {}

void GXProtocalController::loadView() {
    GXController::loadView();
    _webview = new pf::WebView(contentRect());
    _webview->setScalesPageToFit(true);
    view()->addSubview(_webview);
    if (navbar()) navbar()->setTitle(QStringLiteral("%1注册协议").arg(NSBundleGXExtend::appName()));
}

void GXProtocalController::viewDidLoad() {
    GXController::viewDidLoad();
    // A missing document leaves the page empty.
    const QString path =
        ServiceResources::pathForResource(QStringLiteral("agreement"), QStringLiteral("html"));
    // The resource lookup gives a plain path, and fromLocalFile turns it into the file URL that
    // the request takes.
    if (!path.isEmpty()) _webview->loadRequest(QUrl::fromLocalFile(path));
}

#include "moc_GXProtocalController.cpp"
