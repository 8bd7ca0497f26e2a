#include "usercenter/GXUserCenterActivityViewController.h"

#include "activities/CellForActivityList.h"
#include "activities/GXActivityDetailsViewController.h"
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
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "users/GXUser.h"

#include <QPointer>

namespace {

constexpr double kActivityRowHeight = 90;
constexpr double kRecommendCardHeight = 357;
constexpr double kRecommendIconSize = 50;
constexpr double kRecommendBadgeOffset = 16;
constexpr double kRecommendBadgeSize = 34;
constexpr double kRecommendColumn = 60;
constexpr double kRecommendRow = 60;
constexpr double kRecommendLeft = 15;
constexpr double kRecommendGap = 10;
constexpr char kServerFailText[] = "服务器连接失败";

}  // namespace

GXUserCenterActivityViewController::GXUserCenterActivityViewController(QObject* parent)
    : GXController(parent) {}

GXUserCenterActivityViewController::~GXUserCenterActivityViewController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void GXUserCenterActivityViewController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXUserCenterActivityViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setStrPageName(_userCode.isEmpty() ? QStringLiteral("我的活动") : QStringLiteral("Ta的活动"));
    setTitle(QStringLiteral("我的活动"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的活动"));
    showBackToRootButton();
    setFooterHidden(true);
    loadDataFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
    reloadTableview();
}

void GXUserCenterActivityViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXUserCenterActivityViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXUserCenterActivityViewController::setFooterHidden(bool hidden) {
    if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(hidden);
}

void GXUserCenterActivityViewController::request(
    const QString& timestamp, const QString& pageType,
    std::function<void(const UserCenterService::ActivityPage&, const ServiceFailure&)> then) {
    showProgress();
    UserCenterService::userActivities(
        this, _userCode, timestamp, pageType,
        [this, then = std::move(then)](UserCenterService::ActivityPage page, const ServiceFailure& failure) {
            hideProgress();
            then(page, failure);
        });
}

namespace {}  // namespace

void GXUserCenterActivityViewController::loadDataFromServerWithAction(const QString& pageType) {
    // A first load starts the list over: its end is found again.
    _hasGetNilList = false;
    request(QString(), pageType, [this, pageType](const auto& page, const ServiceFailure& failure) {
        setFooterHidden(false);
        if (failure.isTransport()) {
            GXTipView::showWithTitle(QString::fromUtf8(kServerFailText));
            finishLoading();
            return;
        }
        if (!failure) parseData(page, pageType, QString());
        reloadTableview();
        if (_table) _table->setLoadMoreEnabled(!_hasGetNilList);
    });
}

void GXUserCenterActivityViewController::refreshActivityFromServerWithAction(const QString& pageType) {
    const QString stamp = _arrActivity.isEmpty() ? QString() : _arrActivity.first().mdlTimestamp;
    request(stamp, pageType, [this, pageType, stamp](const auto& page, const ServiceFailure& failure) {
        if (failure.isTransport()) {
            GXTipView::showWithTitle(QString::fromUtf8(kServerFailText));
        } else if (!failure) {
            parseData(page, pageType, stamp);
        }
        reloadTableview();
        finishLoading();
    });
}

void GXUserCenterActivityViewController::loadMoreActivityFromServerWithAction(const QString& pageType) {
    const QString stamp = _arrActivity.isEmpty() ? QString() : _arrActivity.last().mdlTimestamp;
    request(stamp, pageType, [this, pageType, stamp](const auto& page, const ServiceFailure& failure) {
        if (failure.isTransport()) {
            GXTipView::showWithTitle(QString::fromUtf8(kServerFailText));
        } else if (!failure) {
            parseData(page, pageType, stamp);
        }
        reloadTableview();
        // A failed or refused page ends the loading state as well.
        finishLoading();
    });
}

void GXUserCenterActivityViewController::parseData(const UserCenterService::ActivityPage& page,
                                                   const QString& pageType, const QString& timestamp) {
    const bool more = pageType == QLatin1String(UserCenterService::kPageOlder);
    if (more)
        _arrActivity.append(page.activities);
    else
        _arrActivity = page.activities + _arrActivity;
    if ((more || GXUserValues::integerValue(timestamp) == 0) && page.activities.size() < kPageSize) {
        _hasGetNilList = true;
        if (_table) _table->setLoadMoreEnabled(false);
    }
    if (_arrActivity.isEmpty()) {
        if (!page.recommend.isEmpty()) _arrRecommend = page.recommend;
        if (_table && _table->viewPullDown()) _table->viewPullDown()->setHidden(true);
    } else if (_table && _table->viewPullDown()) {
        _table->viewPullDown()->setHidden(false);
    }
}

void GXUserCenterActivityViewController::reloadTableview() {
    setFooterHidden(_arrActivity.isEmpty());
    if (_table) _table->table()->reloadData();
}

void GXUserCenterActivityViewController::finishLoading() {
    if (!_table) return;
    _table->setLoadMoreEnabled(!_hasGetNilList);
    _table->pullRefreshTableViewDidFinishedLoading();
}

void GXUserCenterActivityViewController::reloadMore() {
    loadMoreActivityFromServerWithAction(QString::fromLatin1(UserCenterService::kPageOlder));
}

int GXUserCenterActivityViewController::numberOfRows(pf::TableView*, int) {
    if (!_arrActivity.isEmpty()) return int(_arrActivity.size());
    return _userCode.isEmpty() ? 1 : 0;
}

pf::TableViewCell* GXUserCenterActivityViewController::cellForRow(pf::TableView* tableView,
                                                                  const pf::IndexPath& indexPath) {
    if (_arrActivity.isEmpty()) return _userCode.isEmpty() ? cellForRecommend() : GXCell::blankCell();
    auto* cell =
        static_cast<CellForActivityList*>(tableView->dequeueReusableCell(QStringLiteral("activityListCell")));
    if (!cell) cell = new CellForActivityList(QStringLiteral("activityListCell"));
    cell->loadActivityListData(_arrActivity.at(indexPath.row));
    return cell;
}

double GXUserCenterActivityViewController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return showsRecommendation() ? kRecommendCardHeight : kActivityRowHeight;
}

pf::View* GXUserCenterActivityViewController::viewForHeader(pf::TableView*, int) { return new pf::View(); }

CellActivityReommend* GXUserCenterActivityViewController::cellForRecommend() {
    if (!_cellRecommend) {
        _cellRecommend = new CellActivityReommend(QStringLiteral("recommendcell"));
        _cellRecommend->setFrame(QRectF(0, 0, 320, kRecommendCardHeight));
        _cellRecommend->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    }
    configureRecommendCell();
    return _cellRecommend;
}

void GXUserCenterActivityViewController::configureRecommendCell() {
    CellActivityReommend* card = _cellRecommend;
    if (!card) return;
    pf::View* content = card->vRecmContent();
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
        if (!activity.mdlImagePoster.isNull()) {
            icon->setImage(pf::Image(activity.mdlImagePoster));
            continue;
        }
        const QImage cached(GXFileManager::filePathForURL(QUrl(activity.mdlImageUrlPoster)));
        if (!activity.mdlImageUrlPoster.isEmpty() && !cached.isNull()) {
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
    _downloads.insert(index);
    if (!_downloadContext) _downloadContext = new QObject(this);
    QPointer<GXUserCenterActivityViewController> self(this);
    GXFileManager::downloadToCache(
        url, GXFileManager::Folder::FileCache, _downloadContext, [self, index](const QString& path) {
            const QImage image(path);
            if (!self || image.isNull() || !self->_cellRecommend) return;
            if (auto* icon = static_cast<pf::ImageView*>(
                    self->_cellRecommend->vRecmContent()->viewWithTag(kRecommendTag + index)))
                icon->setImage(pf::Image(image));
        });
}

void GXUserCenterActivityViewController::openActivity(const QString& activityId, bool emptyFirst) {
    auto* detail = new GXActivityDetailsViewController();
    detail->setActivityId(activityId);
    QPointer<GXUserCenterActivityViewController> self(this);
    detail->setCompletionBlock([self, emptyFirst](bool changed) {
        if (!self || !changed) return;
        if (emptyFirst) self->_arrActivity.clear();
        self->loadDataFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
    });
    if (navigationController()) navigationController()->pushViewController(detail, true);
}

void GXUserCenterActivityViewController::didRecommendItemTapped(int index) {
    if (index < 0 || index >= _arrRecommend.size()) return;
    openActivity(_arrRecommend.at(index).mdlId, false);
}

void GXUserCenterActivityViewController::didSelectRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _arrActivity.size()) return;
    openActivity(_arrActivity.at(indexPath.row).mdlId, true);
}

void GXUserCenterActivityViewController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    if (showsRecommendation()) {
        // Nothing to refresh above a card: end the pull on the next turn.
        QPointer<GXUserCenterActivityViewController> self(this);
        pf::Dispatcher::main(
            [self] {
                if (self) self->finishLoading();
            },
            this);
        return;
    }
    refreshActivityFromServerWithAction(QString::fromLatin1(UserCenterService::kPageNewer));
}

bool GXUserCenterActivityViewController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXUserCenterActivityViewController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}
