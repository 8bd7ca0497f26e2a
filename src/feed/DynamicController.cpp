/*
 * Runs the feed screen: two lists, friends' and own, of which _listType shows one (2 is the own
 * list, any other value the friends'). Offline items are put in first, then a first page is
 * requested. The lists load through the closures set in configList(), and results come back to
 * pageLoaded(), which shows failures, saves the items and sets the blank label. An ad may later
 * appear above the lists. Taps on items, users, circles and the ad become a Route, a screen name
 * with its values, which push() hands to the registry.
 */
#include "feed/DynamicController.h"

#include "feed/DynamicFeedView.h"
#include "feed/DynamicFriendsView.h"
#include "feed/DynamicMineView.h"
#include "feed/FeedService.h"
#include "feeditems/FeedValues.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXFeedItem.h"
#include "feeditems/GXPostRemoved.h"
#include "interfaces/KeyedArchive.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "services/OfflineFiles.h"

#include <QFile>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcFeed, "campus.feed")

namespace {

constexpr int kOfflineItems = 20;
// Separate from kOfflineItems although the number is the same: this one is the page size the lists
// work with, the other limits what is saved.
constexpr int kFullPage = 20;
constexpr qint64 kAdDelayMs = 3000;
constexpr double kAdHeight = 50;
const char* const kAdvertisementKey = "advertisement";
const char* const kAdClosedKey = "adclosed";

// Without a shared app context the answer is false, so neither feed pages nor the ad are
// requested.
bool loggedIn() {
    const GXAppContext* context = GXAppContext::shared();
    return context && context->isRefreshTable();
}

}  // namespace

DynamicController::DynamicController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("动态"));
    // A post removed anywhere (by its author or a moderator): the feed reads its posts again.
    GXChangeNotice<GXPostRemoved>::observe(this, [this](const GXPostRemoved&) { downloadLatest(); });
}

DynamicController::~DynamicController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    // The lists may already be gone with the view; the cells they still hold stop their downloads.
    for (const QPointer<DynamicFeedView>& list : {_friendGuard, _mineGuard}) {
        // The guards are QPointers and read null once their list has been destroyed, so a list
        // that went with the view is skipped.
        if (!list) continue;
        for (GXDCell* cell : list->findChildren<GXDCell*>()) cell->clearRequest();
    }
}

void DynamicController::loadView() {
    GXController::loadView();
    const QRectF r = contentRect();
    _btnAd = new pf::Button(QRectF(0, r.y(), r.width(), kAdHeight));
    // Both ad buttons start out transparent; showAd() reveals them once there is a picture.
    _btnAd->setAlpha(0);
    _btnAd->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { showAdDetail(); });
    _btnCloseAd = new pf::Button(QRectF(r.width() - 50, r.y(), 50, 50));
    _btnCloseAd->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnCloseAd->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")),
                          pf::Control::Highlighted);
    _btnCloseAd->setAlpha(0);
    _btnCloseAd->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { closeAd(); });
    view()->addSubview(_btnAd);
    // Added after the ad button and therefore on top of it: a tap in this corner closes the ad and
    // does not open it.
    view()->addSubview(_btnCloseAd);
    _tableFriend = new DynamicFriendsView(r);
    _tableMine = new DynamicMineView(r);
    _tableFriend->setDelegate(this);
    _tableMine->setDelegate(this);
    configList(_tableFriend, 1);
    configList(_tableMine, 2);
    _friendGuard = _tableFriend;
    _mineGuard = _tableMine;
    // Adding a list empties it: the offline items come after (viewDidLoad).
    view()->addSubview(_tableFriend);
    view()->addSubview(_tableMine);
    // Added after the lists so that it lies over them; pageLoaded() decides when it shows.
    _labBlank = GXController::blankLabelWithFrame(r, QStringLiteral("还没有动态？快去圈子里发帖报到吧~"));
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void DynamicController::viewDidLoad() {
    GXController::viewDidLoad();
    configNavBar();
    // Has to run before the first page is requested below: setItems() replaces the whole list, so
    // the saved items must not arrive after fresh ones.
    getLocalCache();
    if (_listType == 2) {
        showMine();
    } else {
        showFriends();
    }
    // The ad waits three seconds after loading, so its request does not start together with the
    // first page of the feed.
    pf::Clock::shared().schedule(
        kAdDelayMs, [this] { getAdInfo(); }, static_cast<const QObject*>(this));
}

void DynamicController::configNavBar() {
    if (navbar())
        navbar()->setTitle(_listType == 2 ? QStringLiteral("与我相关") : QStringLiteral("好友动态"));
}

DynamicFeedView* DynamicController::currentTableView() const {
    // Any type other than 2 means the friends' list; offlinePath() and pageLoaded() follow the
    // same rule.
    return _listType == 2 ? static_cast<DynamicFeedView*>(_tableMine)
                          : static_cast<DynamicFeedView*>(_tableFriend);
}

QList<GXDynamicPtr> DynamicController::currentArray() const {
    DynamicFeedView* list = currentTableView();
    return list ? list->items() : QList<GXDynamicPtr>();
}

void DynamicController::reloadTable() {
    if (DynamicFeedView* list = currentTableView()) list->dataTable()->reloadTableViewData();
}

int DynamicController::runningRequestCount() const {
    int count = 0;
    for (const PendingCall& call : _arrRequest) {
        // Finished calls stay in the list until the next track(), so its size alone would count
        // too many.
        if (call.isRunning()) ++count;
    }
    return count;
}

void DynamicController::track(PendingCall call) {
    // Finished requests leave the list; the running ones are tied to this screen and end with it.
    _arrRequest.removeIf([](const PendingCall& kept) { return !kept.isRunning(); });
    if (call) _arrRequest.append(std::move(call));
}

void DynamicController::configList(DynamicFeedView* list, int type) {
    DynamicFeedView::List* pages = list->list();
    // Being logged out refuses the load silently, while a missing network refuses it with a tip.
    pages->setCanLoad([](const GXPageCursor&) {
        if (!loggedIn()) return false;
        if (pf::Reachability::shared().isReachable()) return true;
        GXTipView::showWithTitle(QStringLiteral("无网络请稍后再试"));
        return false;
    });
    // The page goes straight to the list; a reply without a list keeps the items and says nothing.
    pages->setLoader([this, type](const GXPageCursor& at, DynamicFeedView::List::Done done) {
        // The type picks the feed and the cursor gives the direction and the starting stamp. The
        // list's own completion is passed straight through, so the service reports to the list and
        // not to this screen; pageLoaded() hears of it from the list.
        track(FeedService::sevenFeedList(this, type,
                                         at.isNewer() ? QStringLiteral("refresh") : QStringLiteral("more"),
                                         at.stamp, std::move(done)));
    });
    // Only an empty older page ends the feed; a full first page starts it again, and a first page
    // that brings nothing to an empty list ends it.
    pages->setPageSize(kFullPage);
    pages->setOlderEndsOnlyWhenEmpty(true);
    pages->setFirstPageEnd(GXFirstPageEnd::FullOrEmptyOnly);
    pages->setOnLoaded([this, type](const GXPageCursor& cursor, const ServiceFailure& failure) {
        pageLoaded(type, cursor, failure);
    });
}

void DynamicController::pageLoaded(int type, const GXPageCursor& cursor, const ServiceFailure& failure) {
    DynamicFeedView* list =
        type == 2 ? static_cast<DynamicFeedView*>(_tableMine) : static_cast<DynamicFeedView*>(_tableFriend);
    const bool empty = list->items().isEmpty();
    // A transport failure ends here without a message, and neither the saved files nor the blank
    // label change.
    if (failure.isTransport()) return;
    // A reply without a list has its own code and is not shown as an error; other failures show
    // their message.
    if (failure && failure.code() != FeedService::kNoListCode) GXTipView::showWithTitle(failure.message());
    // Only a load of newer items saves. Older pages are added further down, beyond the part that
    // saveArray() keeps once the first 20 are filled.
    if (cursor.isNewer()) saveToLocal();
    // Only the own list uses the blank text; a result for the friends' list hides it, even when
    // that list is empty.
    if (type == 2) {
        _labBlank->setHidden(!empty);
    } else {
        _labBlank->setHidden(true);
    }
}

void DynamicController::showFriends() {
    _tableFriend->setHidden(false);
    _tableMine->setHidden(true);
    // Scroll-to-top is switched on for the visible list and off for the hidden one, so that the
    // two do not both claim it.
    _tableFriend->dataTable()->table()->setScrollsToTop(true);
    _tableMine->dataTable()->table()->setScrollsToTop(false);
    _tableFriend->list()->loadFirstPage();
    // Draws the items already held, such as the offline ones, without waiting for the page
    // requested above.
    _tableFriend->dataTable()->reloadTableViewData();
}

void DynamicController::showMine() {
    _tableMine->setHidden(false);
    _tableFriend->setHidden(true);
    _tableMine->dataTable()->table()->setScrollsToTop(true);
    _tableFriend->dataTable()->table()->setScrollsToTop(false);
    _tableMine->list()->loadFirstPage();
    _tableMine->dataTable()->reloadTableViewData();
}

// Saving and reading both take their path from here, so a changed name leaves the items saved
// under the old one unread.
QString DynamicController::offlinePath(int listType) {
    return GXFileManager::pathForOffline() +
           (listType == 2 ? QStringLiteral("/dynamic_mine") : QStringLiteral("/dynamic_friend"));
}

void DynamicController::saveArray(const QList<GXDynamicPtr>& items, const QString& path) {
    // An empty list is not written: the file from an earlier save stays as it is.
    if (items.isEmpty() || path.isEmpty()) return;
    KeyedArchive::Array array;
    // Keeps the head of the list: of 45 items, those at 0 to 19 are saved.
    for (qsizetype i = 0; i < items.size() && i < kOfflineItems; ++i) {
        // Each item gets an archive of its own, which readArray() unpacks one by one; an entry
        // that cannot be read there costs only itself.
        KeyedArchive nested;
        items[i]->encodeWithCoder(nested);
        array.push_back(KeyedArchive::Value::fromArchive(std::move(nested)));
    }
    KeyedArchive archive;
    archive.encodeObject("items", KeyedArchive::Value::fromArray(std::move(array)));
    // Written off the window's thread; the next read of the list is of these contents.
    OfflineFiles::shared().write(path, archive.toByteArray());
}

QList<GXDynamicPtr> DynamicController::readArray(const QString& path) {
    QList<GXDynamicPtr> items;
    std::optional<KeyedArchive> archive;
    // Checks and decodes in one step: besides answering whether the bytes hold an "items" array,
    // it leaves the decoded archive in the outer variable, which the loop below reads.
    const auto reads = [&archive](const QByteArray& bytes) {
        archive = KeyedArchive::fromByteArray(bytes);
        return archive && archive->decodeObject("items").kind() == KeyedArchive::Value::Kind::Array;
    };
    const std::optional<QByteArray> bytes = OfflineFiles::shared().read(path, reads);
    // What was handed in this run is read again for its archive.
    if (!bytes || !reads(*bytes)) return items;
    const KeyedArchive::Value& list = archive->decodeObject("items");
    for (const KeyedArchive::Value& element : list.array()) {
        // Elements that are no archive, or from which no feed item can be made, are left out, so
        // the result may be shorter than what was saved.
        if (const KeyedArchive* nested = element.archive()) {
            if (const auto item = GXFeedItem::fromArchive(*nested)) items.append(item->dynamic());
        }
    }
    return items;
}

void DynamicController::getLocalCache() {
    _tableFriend->setItems(readArray(offlinePath(1)));
    _tableMine->setItems(readArray(offlinePath(2)));
}

// Writes both lists although only one has been refreshed; the other is saved again with what it
// holds, or skipped when empty.
void DynamicController::saveToLocal() {
    saveArray(_tableFriend->items(), offlinePath(1));
    saveArray(_tableMine->items(), offlinePath(2));
}

void DynamicController::downloadLatest() {
    // Checked before anything is emptied, so that without a network the items on screen and the
    // saved ones are kept.
    if (!pf::Reachability::shared().isReachable()) {
        GXTipView::showWithTitle(QStringLiteral("无网络请稍后再试"));
        return;
    }
    DynamicFeedView* list = currentTableView();
    if (!list) return;
    list->setItems({});
    // Emptying the items alone would not touch the offline file, because saveArray() ignores an
    // empty list; hence the separate clear call for the visible list.
    if (_listType == 2) {
        GXFileManager::clearDynamicMine();
    } else {
        GXFileManager::clearDynamicFriend();
    }
    reloadTable();
    // Comes after the items are emptied, so the load starts from an empty list and the page that
    // arrives is not merged with old items.
    list->list()->loadFirstPage();
    list->dataTable()->table()->scrollRectToVisible(QRectF(0, 0, 320, 44), true);
}

void DynamicController::getAdInfo() {
    if (!loggedIn()) return;
    track(FeedService::adInfo(this, [this](const std::optional<GXAd>& ad, const ServiceFailure& failure) {
        // An ad that is already set wins: a second reply neither replaces it nor starts another
        // picture download.
        if (failure || !ad || _advertise) return;
        _advertise = ad;
        pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
        const auto stored =
            GXAd::fromArchivedData(defaults.dataForKey(QString::fromLatin1(kAdvertisementKey)));
        // The picture's address decides whether this is the ad already stored. If so, an earlier
        // close is respected; otherwise the stored copy is used. An ad with another address, or
        // the first one, is written to the defaults.
        if (stored && !stored->imgurl.isEmpty() && stored->imgurl == ad->imgurl) {
            if (defaults.boolForKey(QString::fromLatin1(kAdClosedKey))) return;
            _advertise = stored;
        } else {
            defaults.setObject(ad->archivedData(), QString::fromLatin1(kAdvertisementKey));
        }
        downloadAdImage();
    }));
}

void DynamicController::downloadAdImage() {
    if (!_advertise || _advertise->imgurl.isEmpty()) return;
    FeedService::adImage(this, QUrl(_advertise->imgurl), [this](const QImage& image) {
        // The picture arrives later, so the ad is checked again. Without a picture the ad buttons
        // stay transparent and the lists keep their full height.
        if (image.isNull() || !_advertise) return;
        // Put into the ad before it is archived, so that the stored copy is written with the
        // picture.
        _advertise->image = image;
        _btnAd->setBackgroundImage(pf::Image(image));
        pf::UserDefaults::standardUserDefaults().setObject(_advertise->archivedData(),
                                                           QString::fromLatin1(kAdvertisementKey));
        showAd();
    });
}

void DynamicController::placeLists(double top) {
    const double width = view()->frame().width();
    // The lists give up whatever lies above top. With the bar ending at 64, showAd() passes 64 +
    // 50 = 114, and a view 568 high leaves the lists 454.
    const double height = view()->frame().height() - top;
    for (DynamicFeedView* list :
         {static_cast<DynamicFeedView*>(_tableFriend), static_cast<DynamicFeedView*>(_tableMine)})
        list->setFrame(QRectF(0, top, width, height));
}

void DynamicController::showAd() {
    const double barBottom = contentRect().y();
    _btnAd->setAlpha(1);
    _btnCloseAd->setAlpha(1);
    _btnAd->setFrame(QRectF(0, barBottom, view()->frame().width(), kAdHeight));
    _btnCloseAd->setFrame(QRectF(view()->frame().width() - 44, barBottom, 44, kAdHeight));
    placeLists(barBottom + kAdHeight);
}

void DynamicController::closeAd() {
    _btnAd->setAlpha(0);
    _btnCloseAd->setAlpha(0);
    // Gives the lists back the 50 that showAd() took from them.
    placeLists(contentRect().y());
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QString::fromLatin1(kAdClosedKey));
    // The closed flag has to outlast this run: getAdInfo() reads it when the same ad comes again.
    defaults.synchronize();
}

// The type also decides what strurl holds: a web address for "9", an id for the others. Type "2"
// with strurl "15", for example, opens the activity screen with activityId "15". An unknown type
// gives no route, and a tap on such an ad does nothing.
std::optional<DynamicController::Route> DynamicController::routeForAd(const GXAd& ad) {
    if (ad.type == QLatin1String("9"))
        return Route{QStringLiteral("GXWebviewController"), {{"url", ad.strurl}}};
    if (ad.type == QLatin1String("1"))
        return Route{QStringLiteral("DynamicDetailController"), {{"initpostid", ad.strurl}}};
    if (ad.type == QLatin1String("2"))
        return Route{QStringLiteral("GXActivityDetailsViewController"), {{"activityId", ad.strurl}}};
    if (ad.type == QLatin1String("3"))
        return Route{QStringLiteral("GXCircleDetailsViewController"), {{"circleId", ad.strurl}}};
    return std::nullopt;
}

void DynamicController::showAdDetail() {
    if (!_advertise) return;
    // Circles take the same path as a tapped circle in the feed, which ends in the same screen and
    // value as routeForAd() gives for type "3".
    if (_advertise->type == QLatin1String("3")) {
        GXCircle circle;
        circle.circleid = _advertise->strurl;
        didClickCircle(circle);
        return;
    }
    if (const auto route = routeForAd(*_advertise)) push(*route);
}

// Only works out the route and opens nothing itself; nullopt means that a tap on the item has no
// effect, as does a null item.
std::optional<DynamicController::Route> DynamicController::routeForDynamic(const GXDynamicPtr& dynamic) {
    if (!dynamic) return std::nullopt;
    using Opened = std::optional<Route>;
    auto post = [](const QString& postId) -> Opened {
        return Route{QStringLiteral("DynamicDetailController"), {{"initpostid", postId}}};
    };
    auto activity = [](const QString& id) -> Opened {
        return Route{QStringLiteral("GXActivityDetailsViewController"), {{"activityId", id}}};
    };
    auto subject = [](const QString& id) -> Opened {
        return Route{QStringLiteral("GXCullingSubjectController"), {{"subjectid", id}}};
    };
    // The kind has to choose the screen, because objid alone is ambiguous: it is passed as an
    // activity id for some kinds and as a subject id for others. Comments and mentions thus open
    // the thing they belong to, not a screen of their own.
    return GXFeedItem::of(dynamic).visit(
        [&](const feedkind::Post& k) { return post(k.item->post.postid); },
        [&](const feedkind::HisCommentToMyPost& k) { return post(k.item->post.postid); },
        [&](const feedkind::Vote& k) { return post(k.item->post.postid); },
        [&](const feedkind::Activity& k) { return activity(k.item->exercise.exerciseid); },
        [](const feedkind::Circle& k) -> Opened {
            return Route{QStringLiteral("GXCircleDetailsViewController"),
                         {{"circleId", k.item->circle.circleid}}};
        },
        [&](const feedkind::CmtActivity& k) { return activity(k.item->objid); },
        [&](const feedkind::CmtSubject& k) { return subject(k.item->objid); },
        [&](const feedkind::MentionActivity& k) { return activity(k.item->objid); },
        [&](const feedkind::MentionSubject& k) { return subject(k.item->objid); },
        [](const feedkind::Director& k) -> Opened {
            return Route{QStringLiteral("GXDirectDetailController"), {{"idLive", k.item->directorid}}};
        },
        [&](const feedkind::ActivityATMe& k) { return activity(k.item->objid); },
        [&](const feedkind::SubjectATMe& k) { return subject(k.item->objid); },
        [](const feedkind::ZuzOraComment& k) -> Opened {
            // Without the goods' id there is nothing to open.
            if (FeedValues::textOf(k.item->productId).isEmpty()) return std::nullopt;
            return Route{QStringLiteral("GoodsDetaillController"),
                         {{"productId", GXUserValues::integerValue(k.item->productId)}}};
        },
        // Follows and merged rows open nothing as a whole: their users and circles open.
        [](const feedkind::Follow&) -> Opened { return std::nullopt; },
        [](const feedkind::CircleMerged&) -> Opened { return std::nullopt; },
        [](const feedkind::FollowMerged&) -> Opened { return std::nullopt; },
        [](const feedkind::Blank&) -> Opened { return std::nullopt; });
}

void DynamicController::navigateToDynamicDetail(const GXDynamicPtr& dynamic) {
    if (const auto route = routeForDynamic(dynamic)) push(*route);
}

void DynamicController::push(const Route& route) {
    // Screens and their values are named by strings, so the compiler does not notice a misspelt
    // class name or key in a route.
    GXScreenRegistry::pushScreen(navigationController(), route.className, route.values);
}

void DynamicController::didClickCircle(const GXCircle& circle) {
    push({QStringLiteral("GXCircleDetailsViewController"), {{"circleId", circle.circleid}}});
}

void DynamicController::didClickUser(const GXUser& user) {
    const QString me =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("username")).toString();
    // The check for an empty code matters when no user name is stored: both sides would be empty
    // and an unknown user would open as one's own page.
    if (!user.code().isEmpty() && user.code() == me) {
        push({QStringLiteral("GXUserCenterRootViewController"), {{"shouldShowBack", true}}});
    } else {
        push({QStringLiteral("GXUserDetailsViewController"), {{"userCode", user.code()}}});
    }
}

void DynamicController::didClickMore(const QUrl& url) {
    push({QStringLiteral("ParticipantController"), {{"url", url.toString()}}});
}

void DynamicController::didClickMore(const QUrl& url, const QString& title) {
    push({QStringLiteral("ParticipantController"), {{"url", url.toString()}, {"title", title}}});
}

void DynamicController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    // The picture viewer is presented over this screen instead of being pushed; if the registry
    // creates nothing, the tap has no effect.
    if (screen) presentViewController(screen, true);
}

void DynamicController::didGetImage(const GXDynamic& item) {
    // A vote row is as high as its picture: size the row again before the lists redraw.
    if (DynamicFeedView* list = currentTableView()) list->forgetHeight(item);
    reloadTable();
}

#include "moc_DynamicController.cpp"
