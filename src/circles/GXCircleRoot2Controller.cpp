/*
 * Hosts three pages side by side in a paging scroll view under a bar of titles, and turns the taps
 * those pages report into screens to open. The bar's selected index is the state the rest reads:
 * currentTableView goes by it, and a swipe updates it before the page is handled as selected.
 * loadView builds the pages and makes this object their delegate; viewDidLoad starts the first
 * load and then applies a page chosen earlier. Selecting a page loads it through loadPage when it
 * is empty, while refreshAtIndex loads it regardless.
 */
#include "circles/GXCircleRoot2Controller.h"

#include "circles/CircleTabMetrics.h"
#include "circles/CircleTabService.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleFind3Controller.h"
#include "headlines/CullingSquareView.h"
#include "headlines/GXShortCutView.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"
#include "users/GXUser.h"

namespace {
namespace M = CircleTabMetrics;
QColor hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
}  // namespace

GXCircleRoot2Controller::GXCircleRoot2Controller(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("圈子首页"));
}

// _progressShown counts the activity indicators shown by create checks that have not answered yet.
// Each is hidden here, so that leaving during a check does not keep the indicator on screen.
GXCircleRoot2Controller::~GXCircleRoot2Controller() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    // The views can still exist while this object is being destroyed, so they are detached first
    // and cannot call back into it. Each pointer is tested because loadView may never have run.
    if (_topBar) _topBar->setDelegate(nullptr);
    if (_touView) _touView->setDelegate(nullptr);
    if (_scrollView) _scrollView->setDelegate(nullptr);
    if (_postTableView) _postTableView->setDelegate(nullptr);
    if (_circleTableView) _circleTableView->setDelegate(nullptr);
}

void GXCircleRoot2Controller::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _topBar = new GXSelectedTopBar(QRectF(0, content.top(), M::kPageWidth, M::kTopBarHeight));
    _topBar->setDelegate(this);
    _topBar->setBackColor(Qt::white, hex(M::kTopIndexColor), hex(M::kTopTitleColor),
                          hex(M::kTopSelectedColor));
    _topBar->setTitleArray({QStringLiteral("热点"), QStringLiteral("刚刚发生"), QStringLiteral("我的圈子")});
    view()->addSubview(_topBar);

    const double top = _topBar->frame().bottom();
    // The pages fill what is left between the lower edge of the title bar and the tab bar.
    const double height = view()->bounds().height() - top - M::kTabBarHeight;
    _scrollView = new pf::ScrollView(QRectF(0, top, M::kPageWidth, height));
    _scrollView->setPagingEnabled(true);
    _scrollView->setContentSize(QSizeF(3 * M::kPageWidth, height));
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setDelegate(this);
    view()->addSubview(_scrollView);

    // The first page takes the scroll view's bounds, and the others are shifted by one and two
    // widths. didSelectedTopBar scrolls to index times the same width, so the two must change
    // together.
    const QRectF page0 = _scrollView->bounds();
    _touView = new GXTouView(page0);
    _touView->setDelegate(this);
    _scrollView->addSubview(_touView);
    _postTableView = new GXCircleRecentPostView(page0.translated(page0.width(), 0));
    _postTableView->setDelegate(this);
    _scrollView->addSubview(_postTableView);
    _circleTableView = new GXCircleMineView(page0.translated(2 * page0.width(), 0));
    _circleTableView->setDelegate(this);
    _scrollView->addSubview(_circleTableView);

    _bottomBar = new pf::View(QRectF(0, 0, M::kPageWidth, M::kTabBarHeight));
    _bottomBar->setBackgroundColor(Qt::transparent);
    _findButton = new pf::Button(
        QRectF(M::kFindButton[0], M::kFindButton[1], M::kFindButton[2], M::kFindButton[3]), _bottomBar);
    _findButton->setBackgroundColor(Qt::white);
    _findButton->setCornerRadius(3);
    _findButton->setClipsToBounds(true);
    _findButton->setBorder(0.5, hex(M::kLineColor));
    _findButton->titleLabel()->setFont(pf::Font::systemFont(15));
    _findButton->setTitleColor(GXThemeManager::themeColor());
    _findButton->setTitle(QStringLiteral("发现更多圈子"));
    _findButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { findCircleButtonClick(); });
    // The button bar lives in the footer of the circles table and therefore scrolls with that
    // list.
    if (pf::View* footer = _circleTableView->DataTable()->table()->tableFooterView())
        footer->addSubview(_bottomBar);
    // Page 0 is shown first; didSelectedTopBar reveals the bar when index 2 is selected.
    _bottomBar->setHidden(true);

    // The popup is shared, so it may already be open when this view is built. The button is then
    // created in its closing form.
    GXShortCutView* popup = GXShortCutView::existingShortCut();
    configRightButtonOfNavbar(popup && popup->isShowing());
}

void GXCircleRoot2Controller::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("身边事"));
    if (_touView) _touView->downloadCulling();
    // A page chosen before the view existed was merely remembered by moveToIndex, as there was no
    // bar to select it on. Page 0 needs no selection and its load has just been started.
    if (_pendingPage != 0) moveToIndex(_pendingPage);
}

void GXCircleRoot2Controller::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Coming back to the screen does not call loadPage: the headline page finishes its loading
    // state, the other pages reload their table.
    if (_topBar && _topBar->selectedIndex() == 0) {
        if (_touView) _touView->finishLoading();
    } else if (GXPullRefreshTableView* list = currentTableView()) {
        list->reloadTableViewData();
    }
}

// Null when the bar or the selected page does not exist, so test the result before using it.
GXPullRefreshTableView* GXCircleRoot2Controller::currentTableView() const {
    if (!_topBar) return nullptr;
    switch (_topBar->selectedIndex()) {
        case 0:
            return _touView ? _touView->DataTable() : nullptr;
        case 1:
            return _postTableView ? _postTableView->DataTable() : nullptr;
        case 2:
            return _circleTableView ? _circleTableView->DataTable() : nullptr;
        default:
            return nullptr;
    }
}

void GXCircleRoot2Controller::refreshCurrentList() {
    // Counted before the bar is tested, so this is the number of requests to reload and not of
    // finished loads.
    ++_reloadCount;
    if (_topBar) refreshAtIndex(_topBar->selectedIndex());
}

void GXCircleRoot2Controller::moveToIndex(int index) {
    // Stored even when the bar exists. Before that, selectedPage() answers with this value and
    // viewDidLoad applies it.
    _pendingPage = index;
    if (_topBar) _topBar->setSelectedIndex(index);
}

// Loads without asking whether the page is empty; that decision belongs to the caller. An index
// outside 0 to 2 loads nothing.
void GXCircleRoot2Controller::loadPage(int index) {
    if (index == 0 && _touView) _touView->downloadCulling();
    if (index == 1 && _postTableView) _postTableView->downloadLatest();
    if (index == 2 && _circleTableView) _circleTableView->loadCircleFromServer();
}

// The scrolling goes by the bar's selected title and the loading by index, so pass the selected
// index, as refreshCurrentList does.
void GXCircleRoot2Controller::refreshAtIndex(int index) {
    if (GXPullRefreshTableView* list = currentTableView())
        list->table()->setContentOffset(QPointF(0, 0), false);
    loadPage(index);
}

void GXCircleRoot2Controller::didSelectedTopBar(int index) {
    // The range matches the three pages; an index of 3 would scroll beyond the content.
    if (index < 0 || index > 2 || !_scrollView) return;
    // With pages 300 wide, index 2 gives an offset of 600, the left edge of the third page.
    _scrollView->setContentOffset(QPointF(index * _scrollView->bounds().width(), 0), false);
    // Switching between filled pages sends no request. A page that came back empty is asked for
    // again at each selection.
    if (index == 0 && _touView && _touView->postArray().isEmpty()) loadPage(0);
    if (index == 1 && _postTableView && _postTableView->arrPost().isEmpty()) loadPage(1);
    // This page has two lists, and it counts as empty when neither has a circle: a user who has
    // joined circles but manages none causes no reload.
    if (index == 2 && _circleTableView && _circleTableView->arrManager().isEmpty() &&
        _circleTableView->arrJoin().isEmpty())
        loadPage(2);
    if (_bottomBar) _bottomBar->setHidden(index != 2);
    if (GXPullRefreshTableView* list = currentTableView()) list->reloadTableViewData();
}

void GXCircleRoot2Controller::scrollViewDidScroll(pf::ScrollView* scrollView) {
    // The titles share one page width between three, so the marker moves a third as far as the
    // content: with pages 300 wide, an offset of 300 puts it at 100, the start of the second
    // title.
    if (_topBar) _topBar->setIndexPosition(scrollView->contentOffset().x() / 3);
}

void GXCircleRoot2Controller::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    const double width = scrollView->bounds().width();
    // A view not yet laid out can have no width, and the division below needs one.
    if (width <= 0 || !_topBar) return;
    // At rest the offset is a multiple of the width, for example 600 / 300 = 2. The cast drops any
    // fraction, so 450 would give page 1.
    const int index = int(scrollView->contentOffset().x() / width);
    // The bar comes first because didSelectedTopBar ends by reloading currentTableView(), which
    // reads the bar's index. In the other order the page just left would be reloaded.
    _topBar->setSelectedIndex(index);
    didSelectedTopBar(index);
}

void GXCircleRoot2Controller::configRightButtonOfNavbar(bool close) {
    if (!navbar()) return;
    // Both forms of the button run the same action; rightButtonClicked decides by the popup's
    // state whether to open or close.
    const auto action = [this](pf::Control*) { rightButtonClicked(); };
    navbar()->setRighView(close ? GXNavigationBar::closePostButtonTarget(action)
                                : GXNavigationBar::postButtonTarget(action));
}

void GXCircleRoot2Controller::rightButtonClicked() {
    GXShortCutView& popup = GXShortCutView::sharedShortCut();
    // An attached popup is taken as open, so this tap closes it. The button is not changed on this
    // path; that is left to the block given to the popup below.
    if (popup.superview()) return popup.hide();
    // The popup is shared and can outlive this controller, so its block holds a guarded pointer
    // and does nothing once the controller is gone.
    QPointer<GXCircleRoot2Controller> self(this);
    popup.setBlock([self] {
        if (self) self->configRightButtonOfNavbar(false);
    });
    popup.show();
    configRightButtonOfNavbar(true);
}

void GXCircleRoot2Controller::findCircleButtonClick() {
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(new GXCircleFind3Controller(), true);
}

void GXCircleRoot2Controller::sendRequestCreateCircleAvailable() {
    // Raised together with show() and lowered together with hide() in the answer, so the
    // destructor knows how many are still open.
    ++_progressShown;
    GXActivity::show(true);
    CircleTabService::createCheck(
        this, [this](CircleTabService::CreateCheck check, const ServiceFailure& failure) {
            --_progressShown;
            GXActivity::hide(true);
            // A transport failure has a fixed text. Any other failure shows the service's message,
            // or a general text when that is empty.
            if (failure.isTransport())
                return void(GXTipView::showWithTitle(QStringLiteral("服务器连接失败")));
            if (failure)
                return void(GXTipView::showWithTitle(
                    failure.message().isEmpty() ? QStringLiteral("验证失败！") : failure.message()));
            // An accepted answer without data ends here quietly: no form and no tip.
            if (!check.hasData) return;
            goAddCircleWithNum(check.num, 1, check.desc, check.instruction);
        });
}

void GXCircleRoot2Controller::goAddCircleWithNum(int num, int certify, const QString& tip,
                                                 const QString& desc) {
    // The form is made by name from the registry and gets its input as properties. With num 0 or
    // less showTipOnly is true, with 2 it is false; the form is presented in either case.
    pf::ViewController* form = GXScreenRegistry::createScreen(QStringLiteral("GXCircleCreateViewController"),
                                                              {{QStringLiteral("numCircle"), num},
                                                               {QStringLiteral("strtip"), tip},
                                                               {QStringLiteral("instruction"), desc},
                                                               {QStringLiteral("userAuthStatus"), certify},
                                                               {QStringLiteral("controllerType"), 0},
                                                               {QStringLiteral("showTipOnly"), num <= 0}});
    if (!form) return;
    // A created circle reloads "我的圈子" (the form says so half a second after the service took
    // it); a form closed without one changes nothing.
    QPointer<GXCircleMineView> mine = _circleTableView;
    // The signal exists on this class alone, so a screen of another type is still presented, just
    // without the reload.
    if (auto* create = qobject_cast<GXCircleCreateViewController*>(form))
        connect(create, &GXCircleCreateViewController::circleSaved, this, [mine] {
            if (mine) mine->loadCircleFromServer();
        });
    // The form becomes the root of its own navigation controller, separate from the stack push()
    // uses.
    auto* nav = new pf::NavigationController(form);
    nav->setNavigationBarHidden(true);
    presentViewController(nav, true);
}

void GXCircleRoot2Controller::cullingItemClicked(const CircleCullingRoute::Item& item,
                                                 const QString& tileSource) {
    const auto route = CircleCullingRoute::route(item, tileSource, GXSessionState::userCode());
    // A tile without a route is ignored: no screen is opened and no hit is reported.
    if (!route) return;
    push(route->screen, route->values);
    // The hit is optional in the route and is sent when present, whether or not push() found a
    // navigation controller.
    if (route->hit) CircleTabService::hitTakeaway(*route->hit);
}

void GXCircleRoot2Controller::cullingSquareViewDidClicked(CullingSquareView* view) {
    if (!view) return;
    const GXCullingItem& item = view->cullingitem();
    // The item's own source and the tile's source are separate values, and the route is built from
    // both.
    cullingItemClicked({item.cullingType(), item.cullingid(), item.source(), item.posterid, item.itemid},
                       view->source());
}

// Without a navigation controller the request is dropped silently, and so are the taps that end
// here.
void GXCircleRoot2Controller::push(const QString& screen, const QVariantMap& values) {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, screen, values);
}

void GXCircleRoot2Controller::didClickCircle2(const QString& circleId) {
    push(QStringLiteral("GXCircleDetailsViewController"), {{QStringLiteral("circleId"), circleId}});
}

void GXCircleRoot2Controller::didClickDynamic(const QString& postId) {
    push(QStringLiteral("DynamicDetailController"), {{QStringLiteral("initpostid"), postId}});
}

void GXCircleRoot2Controller::didClickCircle(const GXCircle& circle) { didClickCircle2(circle.circleid); }

void GXCircleRoot2Controller::didClickUser(const GXUser& user) {
    // The session's own code leads to the user centre, which is told to show a back button; any
    // other code opens the details page for that user.
    if (user.code() == GXSessionState::userCode())
        push(QStringLiteral("GXUserCenterRootViewController"), {{QStringLiteral("shouldShowBack"), true}});
    else
        push(QStringLiteral("GXUserDetailsViewController"), {{QStringLiteral("userCode"), user.code()}});
}

void GXCircleRoot2Controller::didClickMore(const QUrl& url) {
    push(QStringLiteral("ParticipantController"), {{QStringLiteral("url"), url.toString()}});
}

void GXCircleRoot2Controller::didClickMore(const QUrl& url, const QString& title) {
    push(QStringLiteral("ParticipantController"),
         {{QStringLiteral("url"), url.toString()}, {QStringLiteral("title"), title}});
}

// Presented over the screen instead of pushed, so it does not depend on a navigation controller.
// Nothing happens when the registry returns no screen.
void GXCircleRoot2Controller::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* viewer = GXScreenRegistry::createScreen(
        QStringLiteral("IMGOrigController"),
        {{QStringLiteral("objid"), objectId}, {QStringLiteral("module"), module}});
    if (viewer) presentViewController(viewer, true);
}

// The dynamic is not looked at: the selected page's table is reloaded as a whole. A page that is
// not selected gets its reload from didSelectedTopBar when it is next chosen.
void GXCircleRoot2Controller::didGetImage(const GXDynamic&) {
    if (GXPullRefreshTableView* list = currentTableView()) list->reloadTableViewData();
}

#include "moc_GXCircleRoot2Controller.cpp"
