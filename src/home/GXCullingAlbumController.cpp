#include "home/GXCullingAlbumController.h"

#include "home/ActivityHold.h"
#include "home/AlbumPosterCell.h"
#include "home/CullingAlbumCell.h"
#include "home/CullingAlbumSquareView.h"
#include "home/CullingMetrics.h"
#include "home/HomeService.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/GXSessionState.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlbum, "campus.home.album")

using namespace culling_metrics;

namespace {

// What a tile's link type opens; the source handed on is always "3".
enum AlbumLink { kPost = 1, kActivity, kSubject, kAlbum, kCircle, kUser, kWebPage = 9 };
const QString kAlbumSource = QStringLiteral("3");

}  // namespace

GXCullingAlbumController::GXCullingAlbumController(QObject* parent)
    : GXStatisticController(parent), _posterBGColor(UIColorHex::hexChangeFloat(kAlbumPosterColor)) {
    setStrPageName(QStringLiteral("精选"));
}

GXCullingAlbumController::~GXCullingAlbumController() {
    if (_table) _table->setDelegate(nullptr);
}

void GXCullingAlbumController::loadView() {
    GXStatisticController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXCullingAlbumController::viewDidLoad() {
    GXStatisticController::viewDidLoad();
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadAlbum();
}

void GXCullingAlbumController::reloadButtonClicked(pf::Button* button) {
    downloadAlbum();
    GXStatisticController::reloadButtonClicked(button);
}

void GXCullingAlbumController::toastFailure(const ServiceFailure& failure) {
    const bool refused = failure.layer() == ServiceFailure::Layer::Envelope && !failure.message().isEmpty();
    GXTipView::showWithTitle(refused ? failure.message() : QString::fromUtf8(kit::kNetworkFailText));
}

void GXCullingAlbumController::downloadAlbum() {
    auto hold = ActivityHold::show();
    HomeService::album(_cullingItem.cullingid(), source(), objectid(), this,
                       [this, hold](GXCullingAlbumPage page, const ServiceFailure& failure) {
                           if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
                           hold->release();
                           const bool transport = failure.isTransport();
                           if (failure) {
                               qCInfo(lcAlbum) << "album failed:" << failure.description();
                               toastFailure(failure);
                           } else {
                               readPage(page, PageKind::First);
                           }
                           if (!transport && _album) navbar()->setTitle(_album->title);
                           finishLoading();
                           if (transport) showReloadButton();
                       });
}

void GXCullingAlbumController::downloadMore() {
    if (_nextPage.isEmpty()) return finishLoading();
    auto hold = ActivityHold::show();
    HomeService::albumNextPage(_nextPage, this,
                               [this, hold](GXCullingAlbumPage page, const ServiceFailure& failure) {
                                   hold->release();
                                   if (failure) {
                                       qCInfo(lcAlbum) << "further rows failed:" << failure.description();
                                       toastFailure(failure);
                                   } else {
                                       readPage(page, PageKind::Further);
                                   }
                                   finishLoading();
                               });
}

void GXCullingAlbumController::readPage(const GXCullingAlbumPage& page, PageKind kind) {
    if (kind == PageKind::First || !_album) {
        _album = page.album;
        const int lastRow = _album->arrBlock.isEmpty() ? 0 : _album->arrBlock.last().arrItem.size();
        const char* colour = lastRow == 7   ? kAlbumPosterColorOf7
                             : lastRow == 8 ? kAlbumPosterColor
                                            : kAlbumPosterColorOther;
        _posterBGColor = UIColorHex::hexChangeFloat(colour);
    } else {
        _album->arrBlock.append(page.album.arrBlock);
    }
    _nextPage = page.nextPage;
}

void GXCullingAlbumController::finishLoading() {
    _table->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* table = _table->table();
    _table->setLoadMoreEnabled(table->contentSize().height() >= table->frame().height() &&
                               !_nextPage.isEmpty());
}

void GXCullingAlbumController::cullingAlbumSquareViewDidClicked(CullingAlbumSquareView* view) {
    const GXCullingAlbumItem& item = view->albumItem();
    pf::NavigationController* nav = navigationController();
    auto open = [nav](const QString& screen, const QVariantMap& values) {
        GXScreenRegistry::pushScreen(nav, screen, values);
    };
    auto values = [&item](const char* key) {
        return QVariantMap{
            {QString::fromLatin1(key), item.linkid}, {"source", kAlbumSource}, {"objectid", item.itemid}};
    };
    switch (item.linkType) {
        case kPost:
            return open("DynamicDetailController", values("initpostid"));
        case kActivity:
            return open("GXActivityDetailsViewController", values("activityId"));
        case kSubject:
            return open("GXCullingSubjectController", values("subjectid"));
        case kAlbum:
            return open("GXCullingAlbumController", values("cullingid"));
        case kCircle:
            return open("GXCircleDetailsViewController", values("circleId"));
        case kUser:
            if (!item.linkid.isEmpty() && item.linkid == GXSessionState::userCode())
                return open("GXUserCenterRootViewController", {{"shouldShowBack", true}});
            return open("GXUserDetailsViewController",
                        {{"userCode", item.linkid}, {"source", kAlbumSource}, {"objectid", item.linkid}});
        case kWebPage: {
            if (!nav) return;
            auto* web = new GXWebviewController();
            web->setUrl(item.linkid);
            nav->pushViewController(web, true);
            return;
        }
        default:
            return;  // live events, takeaway entries and unknown links open nothing here
    }
}

int GXCullingAlbumController::numberOfSections(pf::TableView*) {
    return 1 + (_album ? _album->arrBlock.size() : 0);
}

int GXCullingAlbumController::numberOfRows(pf::TableView*, int section) {
    if (section == 0) return _album && _album->hasPoster ? 1 : 0;
    return 1;
}

pf::TableViewCell* GXCullingAlbumController::cellForRow(pf::TableView* tableView,
                                                        const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The cover row is made anew each time.
        auto* cell = new AlbumPosterCell();
        cell->setPoster(_album->poster);
        cell->setDelegate(this);
        cell->albumView()->setBackgroundColor(_posterBGColor);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        return cell;
    }
    const GXCullingAlbumBlock& block = _album->arrBlock.at(indexPath.section - 1);
    const auto layout = CullingAlbumCell::layoutForRowType(block.rowType);
    if (!layout) {
        auto* blank = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("nilcell"));
        blank->setBackgroundColor(Qt::transparent);
        return blank;
    }
    const QString identifier = CullingAlbumCell::reuseIdentifierFor(*layout);
    auto* cell = qobject_cast<CullingAlbumCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingAlbumCell(*layout, identifier);
    cell->setAlbumBlock(block);
    cell->setDelegate(this);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return cell;
}

double GXCullingAlbumController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) return kAlbumPosterHeight;
    if (!_album || indexPath.section - 1 >= _album->arrBlock.size()) return 0;
    return CullingAlbumCell::layoutForRowType(_album->arrBlock.at(indexPath.section - 1).rowType)
               ? kAlbumRowHeight
               : 0;
}

double GXCullingAlbumController::heightForHeader(pf::TableView*, int section) {
    if (section == 0 && !(_album && _album->hasPoster)) return 0;
    return kAlbumSectionGap;
}

pf::View* GXCullingAlbumController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXCullingAlbumController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    downloadAlbum();
}

bool GXCullingAlbumController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}

bool GXCullingAlbumController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}
