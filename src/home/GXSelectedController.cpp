/*
 * Hosts four side-by-side pages in a paging scroll view under a tab bar, and opens other screens
 * for what is tapped in them. Bar taps, finished swipes and the app-wide refresh flag all lead to
 * didSelectedTopBar, which scrolls to the page, builds it if needed and loads it. Only the first
 * page is built with the view. Pages 1 and 2 belong to child controllers made by name through
 * GXScreenRegistry, while pages 0 and 3 are plain views that report to this controller as
 * delegate.
 */
#include "home/GXSelectedController.h"

#include "feeditems/GXCircle.h"
#include "headlines/CullingSquareView.h"
#include "headlines/GXTouView.h"
#include "home/CullingDispatch.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/UIColorHex.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "router/ObjectLink.h"
#include "services/GXSessionState.h"
#include "users/GXUser.h"

#include <QUrl>

namespace {

constexpr double kPageWidth = 320;
constexpr double kBarHeight = 44;
constexpr double kBottomGap = 50;  // above the tab bar
// Pages 1 and 2 are inset by 4 on each side of their 320-wide slot: 324 to 636 within 320 to 640,
// and 644 to 956 within 640 to 960.
constexpr double kNarrowPage = 312;
constexpr double kHotRoomX = 324;
constexpr double kDarenX = 644;
constexpr int kTakeawayGoods = 8;
constexpr int kTakeawayShop = 10;
constexpr int kSelectedPostType = 3;
constexpr char kTopBarTitleColor[] = "7a7a7a";
constexpr char kTopBarSelectedColor[] = "00a0e9";

}  // namespace

GXSelectedController::GXSelectedController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("精选"));
    if (GXAppContext* context = GXAppContext::shared()) {
        if (pf::Observable<bool>* flag = context->refreshTableFlag()) {
            // The flag belongs to the app context and can change after this controller is gone, so
            // the block checks a weak pointer; this is passed as well, as the key the destructor
            // removes the observer by.
            QPointer<GXSelectedController> self(this);
            flag->observe(
                [self](const bool&, const bool& refresh) {
                    if (self) self->refreshTableChanged(refresh);
                },
                this);
        }
    }
}

GXSelectedController::~GXSelectedController() {
    if (GXAppContext* context = GXAppContext::shared())
        if (pf::Observable<bool>* flag = context->refreshTableFlag()) flag->removeObservers(this);
    // The views may outlive this destructor's body, so they must not call back into a
    // half-destroyed controller.
    if (_topBar) _topBar->setDelegate(nullptr);
    if (_container) _container->setDelegate(nullptr);
}

// Puts the tab bar in the 44 points just above the content area, with the navigation bar hidden,
// and gives the pages the rest down to the tab bar gap. With a view 568 high and content starting
// at 64, the bar spans 20 to 64 and the pages are 568 - 50 - 64 = 454 high.
void GXSelectedController::loadView() {
    GXObjectJumpController::loadView();
    navbar()->setHidden(true);
    const QRectF content = contentRect();
    _topBar = new GXSelectedTopBar(QRectF(0, content.top() - kBarHeight, kPageWidth, kBarHeight));
    _topBar->setTitleArray({QStringLiteral("头条"), QStringLiteral("热门圈子"), QStringLiteral("达人榜"),
                            QStringLiteral("串门")});
    // On the white strip: grey titles, the selected one and the underline in blue.
    _topBar->setBackColor(Qt::white, UIColorHex::hexChangeFloat(kTopBarSelectedColor),
                          UIColorHex::hexChangeFloat(kTopBarTitleColor),
                          UIColorHex::hexChangeFloat(kTopBarSelectedColor));
    _topBar->setDelegate(this);
    view()->addSubview(_topBar);
    const double top = _topBar->frame().bottom();
    const double height = view()->bounds().height() - kBottomGap - top;
    _container = new pf::ScrollView(QRectF(0, top, kPageWidth, height));
    _container->setContentSize(QSizeF(kPageWidth * kPages, height));
    _container->setPagingEnabled(true);
    _container->setShowsHorizontalScrollIndicator(false);
    _container->setDelegate(this);
    view()->addSubview(_container);
    // pageFrame reads the container's height, so the container has to exist first.
    _touView = new GXTouView(pageFrame(0));
    _touView->setDelegate(this);
    _container->addSubview(_touView);
}

void GXSelectedController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    GXAppContext* context = GXAppContext::shared();
    // Catches a refresh flag that was already set before the view existed, which
    // refreshTableChanged had to pass over. With the flag unset, nothing is loaded here.
    if (context && context->isRefreshTable()) didSelectedTopBar(0);
}

void GXSelectedController::refreshTableChanged(bool refresh) {
    // didSelectedTopBar uses the container and the first page without checking them, so it must
    // wait until loadView has run. The user is requested for either value of the flag.
    if (refresh && isViewLoaded()) didSelectedTopBar(0);
    if (GXAppContext* context = GXAppContext::shared()) context->acquireCurrentUser(false, false);
}

QRectF GXSelectedController::pageFrame(int index) const {
    const double height = _container->frame().height();
    switch (index) {
        case 1:
            return QRectF(kHotRoomX, 0, kNarrowPage, height);
        case 2:
            return QRectF(kDarenX, 0, kNarrowPage, height);
        default:
            return QRectF(kPageWidth * index, 0, kPageWidth, height);
    }
}

// Gives null for a page that has not been built yet, as well as for an index outside 0 to 3.
pf::View* GXSelectedController::pageView(int index) const {
    switch (index) {
        case 0:
            return _touView;
        case 1:
            return _hotRoomView;
        case 2:
            return _darenView;
        case 3:
            return _chuanView;
        default:
            return nullptr;
    }
}

// Builds page 1 or 2 from the screen registered under the given name and keeps its controller in
// _hosted, where later selections find it to reload. If no screen can be created, an empty view
// takes the slot: the page is then no longer null, so creation is not tried again, and no reload
// is sent.
pf::View* GXSelectedController::hostedPage(int index, const QString& screen) {
    pf::ViewController* hosted = GXScreenRegistry::createScreen(screen);
    pf::View* page = nullptr;
    if (hosted) {
        addChildViewController(hosted);
        _hosted[index] = hosted;
        page = hosted->view();  // loads its first page as it is made
    } else {
        page = new pf::View();  // the folder has not registered its screen
    }
    page->setFrame(pageFrame(index));
    _container->addSubview(page);
    return page;
}

void GXSelectedController::didSelectedTopBar(int index) {
    const QPointF target(kPageWidth * index, 0);
    // After a swipe the container already rests on the target, so the selection that
    // scrollViewDidEndDecelerating triggers starts no second scroll. A tap on the bar does need
    // the animated move.
    if (_container->contentOffset() != target) _container->setContentOffset(target, true);
    switch (index) {
        case 0:
            _touView->loadData();
            break;
        case 1:
        case 2: {
            // Made (and loaded) the first time; loaded again whenever it is selected again.
            QPointer<pf::View>& page = index == 1 ? _hotRoomView : _darenView;
            const char* screen = index == 1 ? kHotRoomScreen : kDarenScreen;
            if (!page) {
                page = hostedPage(index, QString::fromLatin1(screen));
            } else if (_hosted[index]) {
                GXScreenRegistry::performAction(QString::fromLatin1(screen) + QStringLiteral("::loadData"),
                                                _hosted[index]);
            }
            break;
        }
        case 3:
            if (!_chuanView) {
                _chuanView = new GXChuanView(pageFrame(3));
                // Set before the first load, so that the page can report to this controller from
                // the start.
                _chuanView->setDelegate(this);
                _container->addSubview(_chuanView);
            }
            _chuanView->loadData();
            break;
        default:
            break;
    }
}

// Returns page 0 or 3 to its top and fetches fresh entries. Page 3 is skipped until it has been
// selected once, and the hosted pages 1 and 2 are left alone.
void GXSelectedController::refreshAtIndex(int index) {
    if (index == 0) {
        _touView->DataTable()->table()->setContentOffset(QPointF(0, 0));
        _touView->downloadCulling();
    } else if (index == 3 && _chuanView) {
        _chuanView->DataTable()->table()->setContentOffset(QPointF(0, 0));
        _chuanView->downloadLatest();
    }
}

// Opens what a tapped square stands for, chosen by its type. Web pages and the two takeaway types
// are handled here, and everything else goes to CullingDispatch.
void GXSelectedController::cullingSquareViewDidClicked(CullingSquareView* view) {
    const GXCullingItem& item = view->cullingitem();
    switch (item.cullingType()) {
        case ObjectLink::WebPage: {
            pf::NavigationController* nav = navigationController();
            if (!nav) return;
            auto* web = new GXWebviewController();
            // For this type the entry's id field holds the page address.
            web->setUrl(item.cullingid());
            nav->pushViewController(web, true);
            return;
        }
        // Takeaway entries read their id from the entry's url and send no hit record here.
        case kTakeawayGoods:
            // The url field is read as a decimal number; text that is not one gives id 0.
            return jumpToGoodsDetailWithID(item.url().toLongLong(), view->source());
        case kTakeawayShop:
            return jumpToShopDetailWithID(item.url().toLongLong(), view->source());
        default: {
            // The source comes from the view that was tapped, and is set on a copy so the view's
            // own item keeps its value.
            GXCullingItem tapped = item;
            tapped.setSource(view->source());
            return CullingDispatch::open(*this, tapped);
        }
    }
}

void GXSelectedController::didClickDynamic(const QString& postid) {
    GXScreenRegistry::pushScreen(navigationController(), "DynamicDetailController",
                                 {{"initpostid", postid}, {"postType", kSelectedPostType}});
}

void GXSelectedController::didClickCircle(const GXCircle& circle) {
    GXScreenRegistry::pushScreen(navigationController(), "GXCircleDetailsViewController",
                                 {{"circleId", circle.circleid}});
}

void GXSelectedController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController", {{"url", url.toString()}});
}

void GXSelectedController::didClickMore(const QUrl& url, const QString& title) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController",
                                 {{"url", url.toString()}, {"title", title}});
}

void GXSelectedController::didClickUser(const GXUser& user) {
    // The signed-in user's own entry opens the user centre instead of the details page. Without
    // the empty check, an entry with no code would match a session with no code.
    if (!user.code().isEmpty() && user.code() == GXSessionState::userCode()) {
        GXScreenRegistry::pushScreen(navigationController(), "GXUserCenterRootViewController",
                                     {{"shouldShowBack", true}});
        return;
    }
    GXScreenRegistry::pushScreen(navigationController(), "GXUserDetailsViewController",
                                 {{"userCode", user.code()}});
}

void GXSelectedController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* viewer =
        GXScreenRegistry::createScreen("IMGOrigController", {{"objid", objectId}, {"module", module}});
    // Shown modally rather than pushed; if the viewer screen cannot be created, the tap does
    // nothing.
    if (viewer) presentViewController(viewer, true);
}

void GXSelectedController::didGetImage(const GXDynamic&) {
    // Redraws the whole table whichever entry the image belongs to; the page may not have been
    // built yet.
    if (_chuanView) _chuanView->DataTable()->reloadTableViewData();
}

void GXSelectedController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    // Scales the container's travel down to the bar's width, so the underline follows the finger.
    // With four pages, an offset of 640 becomes 160, where the third of four 80-wide titles
    // begins.
    if (scrollView == _container) _topBar->setIndexPosition(_container->contentOffset().x() / kPages);
}

void GXSelectedController::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    if (scrollView != _container) return;
    // Paging stops on multiples of the page width, so an offset of 640 gives index 2.
    const int index = static_cast<int>(_container->contentOffset().x() / kPageWidth);
    _topBar->setSelectedIndex(index);  // reports the selection back through didSelectedTopBar
}

#include "moc_GXSelectedController.cpp"
