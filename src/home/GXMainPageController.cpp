/*
 * Runs the home page: a poster carousel above a grid of shortcut tiles, inside one scroll view
 * with a pull-down header. Two lists hold the content; loadLocalData fills them from the cache, a
 * successful downloadData from the server, and refreshUI then rebuilds the carousel and the tiles
 * from them. Lists and tiles share the shortcut objects, so a notice, an unread count or a tap
 * changes msgFlag on the object and then refreshes the tile. The carousel is stopped when the page
 * disappears, the application leaves the foreground or the post menu opens.
 */
#include "home/GXMainPageController.h"

#include "headlines/GXShortCutView.h"
#include "home/ActivityHold.h"
#include "home/AnnounceManager.h"
#include "home/HomeMetrics.h"
#include "home/HomeService.h"
#include "home/MPButton.h"
#include "home/MainManager.h"
#include "home/NewsManager.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXIMMessage.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "posters/MainAdCell.h"
#include "posters/MainAdView.h"

using namespace home_metrics;

namespace {

const QString kNoticeName = QStringLiteral("mainnewnotification");

}  // namespace

GXMainPageController::GXMainPageController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("主页"));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, kNoticeName, nullptr, [this](const pf::Notification& notification) {
            // A notification without a message under "msg" gives a null pointer here and is
            // dropped.
            const auto message = notification.userInfo.value("msg").value<std::shared_ptr<GXIMMessage>>();
            if (message) newNotice(*message);
        });
    if (GXAppContext* context = GXAppContext::shared()) {
        if (pf::Observable<bool>* flag = context->refreshTableFlag()) {
            QPointer<GXMainPageController> self(this);
            // Only a change to true loads the page. The same flag is what isLoggedIn reads, so
            // while it is false downloadData turns every load away.
            flag->observe(
                [self](const bool&, const bool& refresh) {
                    if (self && refresh) self->downloadData();
                },
                this);
        }
    }
    if (pf::Application* app = pf::Application::shared()) {
        _lastAppState = int(app->applicationState());
        connect(app, &pf::Application::stateChanged, this,
                [this](pf::Application::State state) { applicationStateChanged(int(state)); });
    }
}

GXMainPageController::~GXMainPageController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (GXAppContext* context = GXAppContext::shared())
        if (pf::Observable<bool>* flag = context->refreshTableFlag()) flag->removeObservers(this);
    if (_cellAd) _cellAd->clearRequest();
}

// The refreshTable flag doubles as the login state; without a context or a flag nobody counts as
// logged in.
bool GXMainPageController::isLoggedIn() {
    GXAppContext* context = GXAppContext::shared();
    pf::Observable<bool>* flag = context ? context->refreshTableFlag() : nullptr;
    return flag && flag->get();
}

void GXMainPageController::loadView() {
    GXObjectJumpController::loadView();
    view()->setBackgroundColor(Qt::white);
    navbar()->setLeftView(nullptr);
    navbar()->setTitle(NSBundleGXExtend::appName());
    GXShortCutView* menu = GXShortCutView::existingShortCut();
    // The menu is shared and may already be open when this view is built, so the button starts
    // from the menu's real state.
    configRightButtonOfNavbar(menu && menu->superview());

    const QRectF content = contentRect();
    _scroll = new pf::ScrollView(content);
    _scroll->setBounces(true);
    _scroll->setAlwaysBounceVertical(true);
    _scroll->setShowsVerticalScrollIndicator(false);
    _scroll->setShowsHorizontalScrollIndicator(false);
    _scroll->setBackgroundColor(QColor(0xf0, 0xf0, 0xf0));
    _scroll->setDelegate(this);
    view()->addSubview(_scroll);

    // Height and default picture follow the same test, so they stay matched: a screen 480 points
    // high gets the short carousel, one of 568 the tall one.
    const bool tall = pf::Screen::mainScreen().bounds().height() > 480;
    _cellAd =
        new MainAdCell(QRectF(0, 0, content.width(), tall ? kCarouselTallHeight : kCarouselShortHeight));
    _cellAd->ivDefault()->setImage(
        pf::Image::named(tall ? "choiceness_ic_defaultposetr_homepage" : "choiceness_ic_defaultposetr"));
    _cellAd->setDelegate(this);
    _scroll->addSubview(_cellAd);

    QRectF header = _scroll->bounds();
    // Moves the header up by one full height, just above the content: in a scroll view 400 high it
    // covers -400 to 0 and shows only when the page is pulled down.
    header.translate(0, -_scroll->frame().height());
    _viewPullDown = new RefreshTableHeaderView(header);
    _viewPullDown->setDelegate(this);
    _scroll->addSubview(_viewPullDown);
}

void GXMainPageController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    loadLocalData();
    if (GXAppContext* context = GXAppContext::shared()) context->refreshMessagesBadge();
}

void GXMainPageController::viewWillAppear(bool animated) {
    GXObjectJumpController::viewWillAppear(animated);
    turnAutoScrolling(true);
    loadUnreadCount();
}

void GXMainPageController::viewWillDisappear(bool animated) {
    GXObjectJumpController::viewWillDisappear(animated);
    turnAutoScrolling(false);
}

void GXMainPageController::applicationStateChanged(int state) {
    using State = pf::Application::State;
    // Updated before the view check, so the previous state stays right even for changes that come
    // before the view is loaded.
    const int previous = std::exchange(_lastAppState, state);
    if (!isViewLoaded()) return;
    // Inactive lies between Active and Background in both directions, so only the previous state
    // tells leaving from coming back: Active to Inactive stops the carousel, Background to
    // Inactive starts it.
    if (state == int(State::Inactive) && previous == int(State::Active)) {
        turnAutoScrolling(false);
    } else if (state == int(State::Background)) {
        turnAutoScrolling(false);
        MainManager::saveShorcuts(_arrShortcut);  // keeps the badge flags
    } else if (state == int(State::Inactive) && previous == int(State::Background)) {
        turnAutoScrolling(true);
    }
}

void GXMainPageController::newNotice(const GXIMMessage& message) {
    const QString type = message.type();
    if (type == QLatin1String("17")) {
        const QString link = message.strurl();
        // A notice without a link has nothing to match.
        if (link.isEmpty()) return;
        markShortcuts([&](const MPShortcutNew& s) { return s.url.contains(link); });
    } else if (type == QLatin1String("18")) {
        markShortcuts([](const MPShortcutNew& s) { return s.url.contains(QLatin1String("/activity")); });
    }
}

// Sets the flag on each matching shortcut and redraws its tile. Position i in the list is position
// i in _arrButtons, because refreshUI adds the tiles in list order; before the view is built there
// are no tiles and only the flag is kept for later.
void GXMainPageController::markShortcuts(const std::function<bool(const MPShortcutNew&)>& matches) {
    for (int i = 0; i < _arrShortcut.size(); ++i) {
        MPShortcutNew& shortcut = *_arrShortcut[i];
        if (shortcut.url.isEmpty() || !matches(shortcut)) continue;
        shortcut.msgFlag = QStringLiteral("1");
        if (i < _arrButtons.size()) _arrButtons[i]->refresh();
    }
}

// Turned away, unanswered or answered, a load ends in finishPullDownRfreshing, since it may have
// come from a pull and the header would otherwise still be told that loading goes on.
void GXMainPageController::downloadData() {
    if (!isLoggedIn()) return finishPullDownRfreshing();
    delete _download.data();
    auto* download = new QObject(this);
    _download = download;
    auto hold = ActivityHold::show();
    HomeService::index(download, [hold, this, download](HomeIndex index, const ServiceFailure& failure) {
        hold->release();
        // Deleted later, not here, because this callback belongs to a request made with that
        // object.
        download->deleteLater();
        if (failure && failure.layer() != ServiceFailure::Layer::Envelope) {
            // No answer: nothing changes.
            GXTipView::tipNetworkFail();
            return finishPullDownRfreshing();
        }
        // An envelope failure shows the tip and keeps the old lists and cache, but still rebuilds
        // the page and asks the unread counts again.
        if (failure) {
            GXTipView::tipNetworkFail();
        } else {
            _arrAd = std::move(index.posters);
            _arrShortcut = std::move(index.shortcuts);
            MainManager::saveAds(_arrAd);
            MainManager::saveShorcuts(_arrShortcut);
        }
        refreshUI();
        loadUnreadCount();
        finishPullDownRfreshing();
    });
}

void GXMainPageController::reDownload() {
    ++_reloadCount;
    downloadData();
}

void GXMainPageController::loadLocalData() {
    const MainAdList ads = MainManager::ads();
    if (!ads.isEmpty()) _arrAd = ads;
    const MPShortcutList shortcuts = MainManager::shorcuts();
    if (!shortcuts.isEmpty()) _arrShortcut = shortcuts;
    refreshUI();
}

void GXMainPageController::showAds() {
    if (!_cellAd) return;
    _cellAd->clearRequest();
    _cellAd->setArrItems(_arrAd);
}

void GXMainPageController::turnAutoScrolling(bool on) {
    if (!_cellAd) return;
    _cellAd->rectifyScrollView();
    if (on)
        _cellAd->startAnimating();
    else
        _cellAd->stopAnimating();
}

void GXMainPageController::refreshUI() {
    if (!_scroll) return;
    showAds();
    // The tiles are made anew each time. deleteLater lets one whose tap handler is still running
    // finish first.
    for (MPButton* tile : _arrButtons) {
        tile->removeFromSuperview();
        tile->deleteLater();
    }
    _arrButtons.clear();

    double y = _cellAd->frame().bottom() + kGridTop;
    double x = kGridLeft;
    for (int i = 0; i < _arrShortcut.size(); ++i) {
        auto* tile = new MPButton(QRectF(x, y, kTileWidth, kTileHeight));
        tile->setShortcut(_arrShortcut.at(i));
        QPointer<MPButton> weak(tile);
        tile->button()->addAction(pf::Control::TouchUpInside, [this, weak](pf::Control*) {
            if (weak) shortcutClicked(weak);
        });
        _scroll->addSubview(tile);
        _arrButtons.append(tile);
        // Leaving here keeps y on the row of the last tile. Otherwise a full last row would move y
        // one step down and the content size below would count an empty row.
        if (i == _arrShortcut.size() - 1) break;
        if ((i + 1) % kTilesPerRow != 0) {
            x += kTileStepX;
        } else {
            y += kTileStepY;
            x = kGridLeft;
        }
    }
    _scroll->setContentSize(QSizeF(_scroll->frame().width(), y + kTileHeight + kGridBottom));
}

void GXMainPageController::loadUnreadCount() {
    if (!isLoggedIn() || _arrButtons.isEmpty()) return;
    for (MPButton* tile : _arrButtons) {
        const std::shared_ptr<MPShortcutNew> shortcut = tile->shortcut();
        if (!shortcut) continue;
        QPointer<MPButton> weak(tile);
        // Announcement is tested first, so an address with both words counts as an announcement;
        // one with neither asks nothing.
        const bool announcement = shortcut->url.contains(QLatin1String("announcement"));
        if (!announcement && !shortcut->url.contains(QLatin1String("news"))) continue;
        // Each answer touches only its own shortcut and, while it is shown, its tile.
        auto apply = [hold = ActivityHold::show(), shortcut, weak](qint64 count,
                                                                   const ServiceFailure& failure) {
            hold->release();
            // Three unread items give the flag "3". The captured pointer keeps the shortcut alive
            // even when refreshUI has replaced its tile in the meantime.
            shortcut->msgFlag = failure ? QString() : QString::number(count);
            if (weak) weak->refresh();
        };
        if (announcement)
            HomeService::announceUnreadCount(AnnounceManager::timestampForAppid(shortcut->appid),
                                             shortcut->appid, this, apply);
        else
            HomeService::newsUnreadCount(NewsManager::timestamp(), this, apply);
    }
}

void GXMainPageController::configRightButtonOfNavbar(bool menuOpen) {
    if (!navbar()) return;
    QPointer<GXMainPageController> self(this);
    auto action = [self](pf::Control*) {
        if (self) self->rightButtonClicked();
    };
    navbar()->setRighView(menuOpen ? GXNavigationBar::closePostButtonTarget(action)
                                   : GXNavigationBar::postButtonTarget(action));
}

// Whether the shared menu has a superview decides between closing and opening. On closing, the bar
// button is not touched here; turning it back is left to the block set at opening.
void GXMainPageController::rightButtonClicked() {
    GXShortCutView& menu = GXShortCutView::sharedShortCut();
    if (menu.superview()) {
        menu.hide();
        if (_cellAd) _cellAd->startAnimating();
        return;
    }
    if (_cellAd) _cellAd->stopAnimating();
    QPointer<GXMainPageController> self(this);
    menu.setBlock([self] {
        if (self) self->configRightButtonOfNavbar(false);
    });
    menu.show();
    configRightButtonOfNavbar(true);
}

void GXMainPageController::shortcutClicked(MPButton* tile) {
    const std::shared_ptr<MPShortcutNew> shortcut = tile ? tile->shortcut() : nullptr;
    if (!shortcut) return;
    // The flag is reset before the jump, so the tile is already redrawn when another screen covers
    // the page. The local shared pointer keeps the shortcut valid for the hit call after the jump.
    shortcut->msgFlag = QStringLiteral("0");
    tile->refresh();
    jumpWithShortcut(GXShortcutLink{shortcut->url, shortcut->name, shortcut->appid}, QString());
    HomeService::hitShortcut(shortcut->code);
}

void GXMainPageController::adSquareViewDidClicked(MainAdView* page) {
    if (!page) return;
    // A copy, so the address outlives a rebuild of the carousel during the calls below.
    const MainAd item = page->item();
    HomeService::hitPoster(item.code);
    jumpWithURL(item.url, QString());
}

void GXMainPageController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (scrollView == _scroll && _viewPullDown) _viewPullDown->refreshScrollViewDidScroll(scrollView);
}

void GXMainPageController::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool) {
    if (scrollView == _scroll && _viewPullDown) _viewPullDown->refreshScrollViewDidEndDragging(scrollView);
}

void GXMainPageController::finishPullDownRfreshing() {
    // Cleared first, so the header gets false if it asks whether loading is going on. This also
    // runs for loads that no pull started.
    _isPullDownRefreshing = false;
    if (_viewPullDown && _scroll) _viewPullDown->refreshScrollViewDataSourceDidFinishedLoading(_scroll);
}

void GXMainPageController::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView*) {
    _isPullDownRefreshing = true;
    downloadData();
}

bool GXMainPageController::refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView*) {
    return _isPullDownRefreshing;
}

std::optional<QDateTime> GXMainPageController::refreshTableHeaderDataSourceLastUpdated(
    RefreshTableHeaderView*) {
    return QDateTime::currentDateTime();
}

#include "moc_GXMainPageController.cpp"
