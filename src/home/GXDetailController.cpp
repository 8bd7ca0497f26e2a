/*
 * Builds a detail page around one content view and sends what is tapped in it to other screens.
 * loadView creates the view, hidden, and hooks its picture, file and link callbacks to the
 * handlers here; viewDidLoad then sets up the bar and calls loadItem, which a subclass supplies
 * along with attachmentURL. The handlers push the chosen screen on the navigation controller and
 * push nothing without one.
 */
#include "home/GXDetailController.h"

#include "home/FileButton.h"
#include "home/GXTXTBrowserController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"

GXDetailController::GXDetailController(QObject* parent) : GXController(parent) {}

void GXDetailController::loadView() {
    GXController::loadView();
    _detailView = new NewsDetailView(contentRect());
    // The content view keeps these callbacks, so they hold the controller weakly and a tap that
    // arrives after its end does nothing.
    QPointer<GXDetailController> self(this);
    _detailView->imageTapped = [self](const QUrl& url) {
        if (self) self->insetImageClicked(url);
    };
    _detailView->fileTapped = [self](const ReadingFile& file) {
        if (self) self->fileClicked(file);
    };
    // Asked once, while the view is built: for a subclass that answers false, linkTapped is not
    // set here.
    if (opensLinksOnWebPage())
        _detailView->linkTapped = [self](const QString& url) {
            if (self) self->navigateToWeb(url);
        };
    _detailView->setHidden(true);
    view()->addSubview(_detailView);
}

void GXDetailController::viewDidLoad() {
    GXController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    navbar()->setTitle(QStringLiteral("详情"));
    QPointer<GXDetailController> self(this);
    navbar()->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control* sender) {
        if (self) self->back(sender);
    }));
    navbar()->setRighView(GXNavigationBar::backToRootButtonTarget([self](pf::Control* sender) {
        if (self) self->backToRoot(sender);
    }));
    loadItem();
}

void GXDetailController::fileClicked(const ReadingFile& file) {
    const QString name = file.name;
    const FileButton::Opening opening = FileButton::openingFor(name);
    // The refusal comes before the navigation check, so the tip shows even when no screen could be
    // pushed.
    if (opening == FileButton::Opening::Refused) {
        GXTipView::showWithTitle(QStringLiteral("iPhone用户不支持该类文件打开，请登录学校网站下载。"));
        return;
    }
    if (!navigationController()) return;
    const QString url = attachmentURL(file.id);
    if (opening == FileButton::Opening::TextViewer) {
        auto* viewer = new GXTXTBrowserController();
        viewer->setUrl(url);
        viewer->setNavtitle(name);
        viewer->setFileName(name);
        navigationController()->pushViewController(viewer, true);
        return;
    }
    auto* page = new GXWebviewController();
    page->setUrl(url);
    page->setNavtitle(name);
    navigationController()->pushViewController(page, true);
}

void GXDetailController::insetImageClicked(const QUrl& url) {
    const QString address = url.toString();
    if (address.isEmpty() || !navigationController()) return;
    // The viewer takes a list of pictures, so the one address goes in as a list of a single map
    // with the key "big".
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("IMGOrigController"),
                                 {{"arrUrls", QVariantList{QVariantMap{{"big", address}}}}});
}

void GXDetailController::navigateToWeb(const QString& url) {
    if (!navigationController()) return;
    auto* page = new GXWebviewController();
    page->setUrl(url);
    navigationController()->pushViewController(page, true);
}

#include "moc_GXDetailController.cpp"
