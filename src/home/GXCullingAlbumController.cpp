/*
 * Shows an album as a paged table and opens the screen that a tapped tile links to. Each
 * successful reply becomes rows: a head with the title and cover, then one row per block. place
 * merges them into the list, and pageAnswered sets the title or reports the failure. Row 0 is the
 * head, which hasPoster, album and the title all read, so it must stay first. The first page is
 * requested by culling id, further ones by the address the server gave.
 */
#include "home/GXCullingAlbumController.h"

#include "headlines/CullingMetrics.h"
#include "home/AlbumPosterCell.h"
#include "home/CullingAlbumCell.h"
#include "home/CullingAlbumSquareView.h"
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

GXCullingAlbumController::~GXCullingAlbumController() = default;

namespace {

// A reply as rows: the head, then a row per block.
QList<GXCullingAlbumController::Row> albumRowsOf(const GXCullingAlbumPage& page) {
    // A reply with three blocks gives four rows; one without blocks still gives the head, so the
    // result is never empty.
    QList<GXCullingAlbumController::Row> rows;
    GXCullingAlbumController::Row head;
    head.head = true;
    head.album = page.album;
    // The blocks get rows of their own; left in the head as well, they would appear twice in what
    // album() returns.
    head.album.arrBlock.clear();
    rows.append(head);
    for (const GXCullingAlbumBlock& block : page.album.arrBlock) {
        GXCullingAlbumController::Row row;
        row.block = block;
        rows.append(row);
    }
    return rows;
}

}  // namespace

void GXCullingAlbumController::loadView() {
    GXStatisticController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    // Pages go on while the server names the next one, whatever their size; the footer shows
    // once the rows fill the list.
    _list->setPageSize(0);
    _list->setMoreOnlyWhenFilled(true);
    _list->setSectionPerRow(true);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        auto answer = [done](GXCullingAlbumPage page, const ServiceFailure& failure) {
            if (failure) return done({}, failure);
            // The next page's address travels back with the rows and is what the loader later
            // reads as at.path.
            done(albumRowsOf(page), failure, page.nextPage);
        };
        if (at.isNewer())
            HomeService::album(_cullingItem.cullingid(), source(), objectid(), this, answer);
        else
            HomeService::albumNextPage(at.path, this, answer);
    });
    _list->setMerge([this](QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor) {
        place(rows, std::move(page), cursor);
    });
    _list->setCellMaker([this](pf::TableView* table, const Row& row, int) { return makeCell(table, row); });
    _list->setRowHeight([this](const Row& row, int) { return rowHeight(row); });
    // The cover's gap goes with the cover.
    _list->setSectionHeader(
        [this](int section) { return section == 0 && !hasPoster() ? 0 : kAlbumSectionGap; },
        [] {
            auto* header = new pf::View();
            header->setBackgroundColor(Qt::transparent);
            return header;
        });
    _list->setOnLoaded(
        [this](const GXPageCursor& cursor, const ServiceFailure& failure) { pageAnswered(cursor, failure); });
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    view()->addSubview(_list);
}

void GXCullingAlbumController::viewDidLoad() {
    GXStatisticController::viewDidLoad();
    downloadAlbum();
}

void GXCullingAlbumController::reloadButtonClicked(pf::Button* button) {
    downloadAlbum();
    GXStatisticController::reloadButtonClicked(button);
}

void GXCullingAlbumController::toastFailure(const ServiceFailure& failure) {
    // A refusal without text falls back to the network message as well.
    const bool refused = failure.layer() == ServiceFailure::Layer::Envelope && !failure.message().isEmpty();
    GXTipView::showWithTitle(refused ? failure.message() : QString::fromUtf8(kit::kNetworkFailText));
}

bool GXCullingAlbumController::hasPoster() const {
    // Gives false before loadView and before the first reply, when there is no head to ask.
    return _list && !_list->rows().isEmpty() && _list->rows().first().album.hasPoster;
}

std::optional<GXCullingAlbum> GXCullingAlbumController::album() const {
    if (!_list || _list->rows().isEmpty()) return std::nullopt;
    // Starts from a copy of the head's album, which has no blocks, and adds those of all the pages
    // loaded so far.
    GXCullingAlbum album = _list->rows().first().album;
    for (const Row& row : _list->rows())
        if (!row.head) album.arrBlock.append(row.block);
    return album;
}

void GXCullingAlbumController::downloadAlbum() {
    // There is no list before loadView, and the call then does nothing.
    if (_list) _list->loadNewer();
}

void GXCullingAlbumController::downloadMore() {
    if (_list) _list->loadOlder();
}

void GXCullingAlbumController::place(QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor) {
    // An empty page leaves both the rows and the cover colour alone.
    if (page.isEmpty()) return;
    // A further page brings its own head, which is dropped so that the list keeps a single one.
    // Five rows plus a page of a head and two blocks make seven.
    if (!cursor.replaces && !rows.isEmpty()) {
        page.removeFirst();
        rows.append(std::move(page));
        return;
    }
    // A replacing page, or the first one into an empty list, is taken whole with its head.
    rows = std::move(page);
    // With the head alone, rows.last() would be the head, so lastBlock stays null, the count is 0
    // and kAlbumPosterColorOther is chosen.
    const Row* lastBlock = rows.size() > 1 ? &rows.last() : nullptr;
    const int lastRow = lastBlock ? lastBlock->block.arrItem.size() : 0;
    const char* colour = lastRow == 7   ? kAlbumPosterColorOf7
                         : lastRow == 8 ? kAlbumPosterColor
                                        : kAlbumPosterColorOther;
    // Follows the last block of a replacing page; rows appended later do not change it. makeCell
    // paints the cover's background with it.
    _posterBGColor = UIColorHex::hexChangeFloat(colour);
}

void GXCullingAlbumController::pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure) {
    const bool transport = failure.isTransport();
    if (failure) {
        qCInfo(lcAlbum) << (cursor.isNewer() ? "album failed:" : "further rows failed:")
                        << failure.description();
        // The list speaks for a transport failure.
        if (!transport) toastFailure(failure);
    }
    // After a refused refresh this sets the title again from the rows still held; without rows the
    // bar is left alone.
    if (cursor.isNewer() && !transport && !_list->rows().isEmpty())
        navbar()->setTitle(_list->rows().first().album.title);
    // Only a refresh that failed in transport offers the button, whose click runs downloadAlbum
    // again; failed further rows do not.
    if (cursor.isNewer() && transport) showReloadButton();
}

void GXCullingAlbumController::cullingAlbumSquareViewDidClicked(pf::View* view) {
    auto* tile = qobject_cast<CullingAlbumSquareView*>(view);
    // The cast gives null for a sender that is not a tile, and the click is then ignored.
    if (!tile) return;
    const GXCullingAlbumItem& item = tile->albumItem();
    pf::NavigationController* nav = navigationController();
    auto open = [nav](const QString& screen, const QVariantMap& values) {
        GXScreenRegistry::pushScreen(nav, screen, values);
    };
    // Builds the parameters that several screens share, with only the id's key differing:
    // values("circleId") gives circleId as linkid, source as "3" and objectid as itemid.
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
            // The user's own tile opens their user centre. The empty check stops a tile without a
            // link id from matching an empty session code.
            if (!item.linkid.isEmpty() && item.linkid == GXSessionState::userCode())
                return open("GXUserCenterRootViewController", {{"shouldShowBack", true}});
            // Unlike in values(), objectid is the linkid here, not the itemid.
            return open("GXUserDetailsViewController",
                        {{"userCode", item.linkid}, {"source", kAlbumSource}, {"objectid", item.linkid}});
        case kWebPage: {
            // Must come before the controller is created, since without a navigation controller
            // nothing would take it.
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

pf::TableViewCell* GXCullingAlbumController::makeCell(pf::TableView* tableView, const Row& row) {
    if (row.head) {
        // A head without a cover still needs a cell, because it remains row 0.
        if (!row.album.hasPoster) return GXCell::blankCell();
        // The cover row is made anew each time.
        auto* cell = new AlbumPosterCell();
        cell->setPoster(row.album.poster);
        cell->setDelegate(this);
        cell->albumView()->setBackgroundColor(_posterBGColor);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        return cell;
    }
    const auto layout = CullingAlbumCell::layoutForRowType(row.block.rowType);
    // An unknown row type keeps its place in the list but shows as a clear, empty cell.
    if (!layout) {
        auto* blank = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("nilcell"));
        blank->setBackgroundColor(Qt::transparent);
        return blank;
    }
    const QString identifier = CullingAlbumCell::reuseIdentifierFor(*layout);
    // The identifier is derived from the layout, so a reused cell already has the right one. The
    // cast also gives null when nothing can be reused, and a new cell is then made.
    auto* cell = qobject_cast<CullingAlbumCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingAlbumCell(*layout, identifier);
    // A reused cell may still hold another row's block, so the contents are set each time.
    cell->setAlbumBlock(row.block);
    cell->setDelegate(this);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return cell;
}

double GXCullingAlbumController::rowHeight(const Row& row) const {
    // Keep this in step with makeCell: where that returns a blank cell, the height here is 0.
    if (row.head) return row.album.hasPoster ? kAlbumPosterHeight : 0;
    return CullingAlbumCell::layoutForRowType(row.block.rowType) ? kAlbumRowHeight : 0;
}

#include "moc_GXCullingAlbumController.cpp"
