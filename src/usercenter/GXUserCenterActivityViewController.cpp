/*
 * Fills a paged list with a user's activities and, when one's own list has none, puts a single
 * card of recommended activities in their place. The callbacks set in loadView carry the data: the
 * loader turns a service answer into rows, place() merges them, makeCell draws them and
 * pageAnswered adjusts the pull-down header. Recommendations arrive with a page but are kept in
 * _arrRecommend, whose index ties together the card's icons, their tags, downloads and taps. An
 * opened activity gets a block that loads the first page again.
 */
#include "usercenter/GXUserCenterActivityViewController.h"

#include "activityrows/CellForActivityList.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "users/GXUser.h"

#include <QPointer>

namespace {

constexpr double kActivityRowHeight = 90;
constexpr double kRecommendCardHeight = 357;
constexpr double kRecommendIconSize = 50;
// Offset and size add up to the icon, 16 + 34 = 50, so the badge ends flush with the icon's lower
// right corner.
constexpr double kRecommendBadgeOffset = 16;
constexpr double kRecommendBadgeSize = 34;
// One icon plus the gap, 50 + 10. configureRecommendCell wraps by those two but places by this
// value, so they have to change together.
constexpr double kRecommendColumn = 60;
constexpr double kRecommendRow = 60;
constexpr double kRecommendLeft = 15;
constexpr double kRecommendGap = 10;
constexpr char kServerFailText[] = "服务器连接失败";

}  // namespace

GXUserCenterActivityViewController::GXUserCenterActivityViewController(QObject* parent)
    : GXController(parent) {}

GXUserCenterActivityViewController::~GXUserCenterActivityViewController() = default;

void GXUserCenterActivityViewController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    _list->setPageSize(kPageSize);
    _list->setTransportFailureText(QString::fromUtf8(kServerFailText));
    _list->setStamp([](const Row& row) { return row.activity.mdlTimestamp; });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // The first page asks without a time stamp.
        const QString stamp = at.replaces ? QString() : at.stamp;
        UserCenterService::userActivities(
            this, _userCode, stamp,
            QString::fromLatin1(at.isNewer() ? UserCenterService::kPageNewer : UserCenterService::kPageOlder),
            [this, done](UserCenterService::ActivityPage page, const ServiceFailure& failure) {
                // Stored before done() is called, so that a card drawn as a result already finds
                // the new recommendations. A failure, or an answer without any, keeps the earlier
                // ones.
                if (!failure && !page.recommend.isEmpty()) _arrRecommend = page.recommend;
                QList<Row> rows;
                for (const GXActivityListModel& activity : page.activities) rows.append(Row{false, activity});
                done(rows, failure);
            });
    });
    _list->setMerge([this](QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor) {
        place(rows, std::move(page), cursor);
    });
    _list->setCellMaker([this](pf::TableView* table, const Row& row, int) { return makeCell(table, row); });
    _list->setRowHeight(
        [](const Row& row, int) { return row.card ? kRecommendCardHeight : kActivityRowHeight; });
    _list->setSectionHeader(0, [] { return new pf::View(); });
    _list->setTap([this](const Row& row, int) {
        if (!row.card) openActivity(row.activity.mdlId, true);
    });
    // Nothing to refresh above a card.
    _list->setCanLoad(
        [this](const GXPageCursor& cursor) { return cursor.replaces || !showsRecommendation(); });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { pageAnswered(); });
    view()->addSubview(_list);
}

void GXUserCenterActivityViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setStrPageName(_userCode.isEmpty() ? QStringLiteral("我的活动") : QStringLiteral("Ta的活动"));
    setTitle(QStringLiteral("我的活动"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的活动"));
    showBackToRootButton();
    // Until the first answer, a user of one's own sees the card.
    if (_userCode.isEmpty()) _list->setRows({Row{true, {}}});
    // loadView has to have made the list by now. The card set above stays until the answer is
    // merged, where place() takes it out first.
    loadDataFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
}

// The first row is enough to look at, because place() adds the card only to an empty list. An
// empty list of one's own counts too, so until it has an activity the check in loadView lets
// through only loads that replace the rows.
bool GXUserCenterActivityViewController::showsRecommendation() const {
    return _userCode.isEmpty() && (!_list || _list->rows().isEmpty() || _list->rows().first().card);
}

QList<GXActivityListModel> GXUserCenterActivityViewController::arrActivity() const {
    QList<GXActivityListModel> activities;
    if (!_list) return activities;
    for (const Row& row : _list->rows())
        if (!row.card) activities.append(row.activity);
    return activities;
}

void GXUserCenterActivityViewController::loadDataFromServerWithAction(const QString&) {
    // A first load starts the list over: its end is found again.
    if (_list) _list->loadFirstPage();
}

void GXUserCenterActivityViewController::refreshActivity() {
    if (_list) _list->loadNewer();
}

void GXUserCenterActivityViewController::reloadMore() {
    if (_list) _list->loadOlder();
}

// Older pages go to the end, newer ones to the top, and a newer page that replaces takes over the
// whole list. With rows [C, B], an older page [A] gives [C, B, A] and a newer page [D] gives [D,
// C, B].
void GXUserCenterActivityViewController::place(QList<Row>& rows, QList<Row> page,
                                               const GXPageCursor& cursor) {
    // The card has to go before the page is placed: left in, it would stand among real activities,
    // and as the first row it would keep showsRecommendation() true.
    rows.removeIf([](const Row& row) { return row.card; });
    if (!cursor.isNewer())
        rows.append(std::move(page));
    else if (cursor.replaces)
        rows = std::move(page);
    else
        rows = page + rows;
    if (rows.isEmpty() && _userCode.isEmpty()) rows.append(Row{true, {}});
}

// Counts activities rather than rows, since a list holding just the card is not empty but still
// has nothing to refresh.
void GXUserCenterActivityViewController::pageAnswered() {
    const bool none = arrActivity().isEmpty();
    if (GXPullRefreshTableView* pull = table(); pull && pull->viewPullDown())
        pull->viewPullDown()->setHidden(none);
}

pf::TableViewCell* GXUserCenterActivityViewController::makeCell(pf::TableView* tableView, const Row& row) {
    if (row.card) return cellForRecommend();
    // The cast relies on this identifier being given to CellForActivityList cells alone.
    auto* cell =
        static_cast<CellForActivityList*>(tableView->dequeueReusableCell(QStringLiteral("activityListCell")));
    if (!cell) cell = new CellForActivityList(QStringLiteral("activityListCell"));
    cell->loadActivityListData(row.activity);
    return cell;
}

// Hands out the same card as long as it lives; once it is destroyed the QPointer is null and the
// next call builds another. The content is configured on each call, so the icons follow
// _arrRecommend and posters cached since.
CellActivityReommend* GXUserCenterActivityViewController::cellForRecommend() {
    if (!_cellRecommend) {
        _cellRecommend = new CellActivityReommend(QStringLiteral("recommendcell"));
        _cellRecommend->setFrame(QRectF(0, 0, 320, kRecommendCardHeight));
        _cellRecommend->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    }
    configureRecommendCell();
    return _cellRecommend;
}

// May run many times on one card: icons are found again by tag, and the background, lines and
// texts are set only while still empty.
void GXUserCenterActivityViewController::configureRecommendCell() {
    CellActivityReommend* card = _cellRecommend;
    if (!card) return;
    pf::View* content = card->vRecmContent();
    // Each icon adds 60 to the running width. The fourth reaches 240, the fifth would reach 300
    // and wraps, so a row holds four, at x = 15, 75, 135 and 195, and the fifth stands at (15,
    // 60). After a wrap the count restarts at 50, as the icon that caused it is already in the new
    // row.
    const double width = 260;  // the grid's width (its frame comes with the card's layout)
    double running = 0;
    double x = kRecommendLeft;
    int row = 0;
    for (int i = 0; i < _arrRecommend.size(); ++i) {
        const GXActivityListModel& activity = _arrRecommend.at(i);
        auto* icon = static_cast<pf::ImageView*>(content->viewWithTag(kRecommendTag + i));
        if (!icon) {
            icon = new pf::ImageView(QRectF(0, 0, kRecommendIconSize, kRecommendIconSize));
            icon->setCornerRadius(4);
            icon->setClipsToBounds(true);
            icon->setBackgroundColor(Qt::transparent);
            icon->setUserInteractionEnabled(true);
            icon->setTag(kRecommendTag + i);
            // The tap keeps the index, not the activity, so a reused icon opens whatever
            // _arrRecommend holds there when it is touched.
            icon->addGestureRecognizer(new pf::TapGestureRecognizer(
                [this, i](pf::GestureRecognizer*) { didRecommendItemTapped(i); }));
            auto* badge = new pf::ImageView(QRectF(kRecommendBadgeOffset, kRecommendBadgeOffset,
                                                   kRecommendBadgeSize, kRecommendBadgeSize));
            badge->setImage(pf::Image::named(CellForActivityList::stateImageForActivity(activity)));
            icon->addSubview(badge);
            content->addSubview(icon);
        }
        running += icon->frame().width() + kRecommendGap;
        if (running > width) {
            ++row;
            running = icon->frame().width();
            x = kRecommendLeft;
        }
        icon->setFrame(QRectF(x, row * kRecommendRow, icon->frame().width(), icon->frame().height()));
        x += kRecommendColumn;
        // The poster comes from the first source that has it: the model, then the file cache.
        // Otherwise a placeholder stands in while the download runs.
        if (!activity.mdlImagePoster.isNull()) {
            icon->setImage(pf::Image(activity.mdlImagePoster));
            continue;
        }
        const QImage cached = activity.mdlImageUrlPoster.isEmpty()
                                  ? QImage()
                                  : GXFileManager::imageWithURL(QUrl(activity.mdlImageUrlPoster));
        if (!cached.isNull()) {
            icon->setImage(pf::Image(cached));
            continue;
        }
        icon->setImage(pf::Image::named(QStringLiteral("user_ic_activity")));
        downLoadRecommendActivityImages(i);
    }
    if (card->ivbg()->image().isNull())
        card->ivbg()->setImage(
            pf::Image::named(QStringLiteral("circle_locationbar_normal")).resizable({24, 23, 24, 23}));
    for (pf::ImageView* line : {card->ivLinetop(), card->ivLinebottom()})
        if (line->image().isNull()) line->setImage(pf::Image::named(QStringLiteral("com_splitline_short")));
    if (card->labRecmTitle()->text().isEmpty()) {
        card->labRecmTitle()->setText(QStringLiteral("您还没有参加过任何活动！"));
        card->labRecmTitle()->setFont(pf::Font::systemFont(16));
        card->labRecmTitle()->setTextColor(QColor(0x54, 0x5b, 0x5e));
    }
    if (card->labRecmSubTitle()->text().isEmpty()) {
        card->labRecmSubTitle()->setText(QStringLiteral("推荐活动"));
        card->labRecmSubTitle()->setFont(pf::Font::systemFont(14));
        card->labRecmSubTitle()->setTextColor(QColor(0x01, 0x91, 0xd8));
    }
}

void GXUserCenterActivityViewController::downLoadRecommendActivityImages(int index) {
    // Each poster is asked for at most once per screen, whether it came or not.
    if (_downloads.contains(index) || index >= _arrRecommend.size()) return;
    const QUrl url(_arrRecommend.at(index).mdlImageUrlPoster);
    if (!url.isValid() || url.isEmpty()) return;
    // Noted before the request starts, so that configuring the card again meanwhile does not ask
    // twice. An index without a usable address returns earlier and stays open for a later try.
    _downloads.insert(index);
    if (!_downloadContext) _downloadContext = new QObject(this);
    QPointer<GXUserCenterActivityViewController> self(this);
    GXFileManager::downloadToCache(
        url, GXFileManager::Folder::FileCache, _downloadContext, [self, index](const QString& path) {
            // An unreadable file gives a null image and leaves the placeholder. The icon is looked
            // up again by its tag, because the card may have been destroyed or rebuilt during the
            // download.
            const QImage image(path);
            if (!self || image.isNull() || !self->_cellRecommend) return;
            if (auto* icon = static_cast<pf::ImageView*>(
                    self->_cellRecommend->vRecmContent()->viewWithTag(kRecommendTag + index)))
                icon->setImage(pf::Image(image));
        });
}

// A tapped row passes emptyFirst as true, which clears the list before the reload; an icon on the
// card passes false, so the card stays visible until the answer.
void GXUserCenterActivityViewController::openActivity(const QString& activityId, bool emptyFirst) {
    // The activity's page is the activities feature's: a change made there reloads the list.
    QPointer<GXUserCenterActivityViewController> self(this);
    const GXScreenBlock changed = [self, emptyFirst] {
        if (!self) return;
        if (emptyFirst && self->_list) self->_list->setRows({});
        self->loadDataFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
    };
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXActivityDetailsViewController"),
                                 {{QStringLiteral("activityId"), activityId},
                                  {QStringLiteral("completionBlock"), QVariant::fromValue(changed)}});
}

void GXUserCenterActivityViewController::didRecommendItemTapped(int index) {
    // The index was fixed when the icon was made, and _arrRecommend may have been replaced by a
    // shorter list since.
    if (index < 0 || index >= _arrRecommend.size()) return;
    openActivity(_arrRecommend.at(index).mdlId, false);
}

#include "moc_GXUserCenterActivityViewController.cpp"
