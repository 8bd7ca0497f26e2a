/*
 * Shows two table sections, a row of hot tiles and a list of recommended circles, both fed by one
 * request. Stored lists are put in place first, then the refresh table runs the loader, the merge
 * step and the loaded callback, which saves a successful result. The refresh table owns the
 * recommended rows, while this view holds the hot circles and the section title. Taps from either
 * section leave through didTapOnRoom. Entering a superview resets the lists, so loadData belongs
 * after that.
 */
#include "circles/GXHotRoomView.h"

#include "circlemodels/GXCircleEdited.h"
#include "circles/CircleTabCache.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXRecommendCell.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"

namespace {
namespace M = CircleTabMetrics;
constexpr char kHotRowId[] = "hotRoomCell";
constexpr char kRecommendRowId[] = "recommendCell";

// Makes a new cell on each call; title rows are not dequeued, so their text needs no resetting.
pf::TableViewCell* hotTitleRow(const QString& identifier, const QString& text) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->setBackgroundView(new pf::View());
    cell->textLabel()->setFont(pf::Font::systemFont(14));
    cell->textLabel()->setTextAlignment(pf::TextAlignment::Center);
    cell->textLabel()->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHotTitleColor)));
    cell->textLabel()->setText(text);
    return cell;
}
}  // namespace

GXHotRoomView::GXHotRoomView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _list = new List(bounds());
    _list->setSections(_list->sectionsAnsweredBy(this, 2));
    _list->setLoader([this](List::Done done) {
        CircleTabService::hotCircles(
            this, [this, done](CircleTabService::HotLists lists, const ServiceFailure& failure) {
                // The answer is parked before done runs because the merge step receives rows alone
                // and takes the hot circles and title from here. It is emptied again once done
                // returns.
                _answer = lists;
                done(lists.recommended, failure);
                _answer = {};
            });
    });
    _list->setMerge([this](GXCircleList& rows, GXCircleList page) {
        // The page replaces the rows instead of being appended, as the list has no further pages
        // to collect. An empty title leaves the heading as it was.
        rows = std::move(page);
        _room24Array = _answer.hot;
        if (!_answer.title.isEmpty()) _headerTitle = _answer.title;
    });
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        // Failed, refused or unreadable: the lists stay and nothing is stored.
        if (failure && !failure.isTransport()) GXTipView::tipNetworkFail();
        if (!failure) saveLocally();
    });
    addSubview(_list);
    // The header goes in before the sections are asked for.
    _list->table()->setTableHeaderView(new pf::View(QRectF(0, 0, frame.width(), 5)));
    // A circle its owner edited shows its new face in both lists, and so does the stored copy.
    GXChangeNotice<GXCircleEdited>::observe(this, [this](const GXCircleEdited& change) {
        bool changed = false;
        // The list is const but its elements are pointers, so the edit lands in the circles
        // themselves. Both lists are walked before deciding, since a circle may appear in each of
        // them.
        const auto apply = [&](const GXCircleList& rows) {
            for (const GXCirclePtr& circle : rows)
                if (circle && change.applyTo(*circle)) changed = true;
        };
        apply(_room24Array);
        apply(_list->rows());
        if (!changed) return;
        _list->reloadRows();
        saveLocally();
    });
}

GXHotRoomView::~GXHotRoomView() {
    // The sections were built with this view as their answerer, so they are replaced before it
    // goes away. The list may already be gone, hence the check.
    if (_list) _list->setSections({});
}

void GXHotRoomView::didMoveToSuperview() {
    // A removal also arrives here, with no superview, and leaves the lists untouched; only being
    // added resets them.
    if (!superview()) return;
    _room24Array.clear();
    _list->setRows({});
    _headerTitle = kDefaultTitle;
}

void GXHotRoomView::loadData() {
    // Rows already on show make this a no-op. Otherwise the stored lists are read first, so there
    // is something to display while the refresh runs.
    if (!_list->rows().isEmpty()) return;
    loadLocalData();
    _list->refresh();
}

void GXHotRoomView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // An empty list is not written, so the copy stored earlier under that key survives. Each list
    // is judged separately.
    if (!_room24Array.isEmpty())
        defaults.setObject(CircleTabCache::archiveCircles(_room24Array, CircleTabService::kPageSize),
                           kHotKey);
    if (!_list->rows().isEmpty())
        defaults.setObject(CircleTabCache::archiveCircles(_list->rows(), CircleTabService::kPageSize),
                           kRecommendKey);
    defaults.synchronize();
}

void GXHotRoomView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    _room24Array = CircleTabCache::unarchiveCircles(defaults.dataForKey(kHotKey));
    _list->setRows(CircleTabCache::unarchiveCircles(defaults.dataForKey(kRecommendKey)));
}

void GXHotRoomView::didTapOnRoom(const QString& circleId) {
    if (_delegate) _delegate->didTapOnRoom(circleId);
}

int GXHotRoomView::numberOfRows(pf::TableView*, int section) {
    // The first section keeps its title and tile row even without hot circles, because the tile
    // cell shows its own empty text. The second vanishes when empty; otherwise the title adds one,
    // so 5 circles give 6 rows.
    if (section == 0) return 2;
    return _list->rows().isEmpty() ? 0 : int(_list->rows().size()) + 1;
}

pf::TableViewCell* GXHotRoomView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0)
        return indexPath.section == 0 ? hotTitleRow(QStringLiteral("hotTitle"), QStringLiteral("24小时热门"))
                                      : hotTitleRow(QStringLiteral("recommendTitle"), _headerTitle);
    if (indexPath.section == 0) {
        const QString identifier = QString::fromLatin1(kHotRowId);
        auto* cell = qobject_cast<GXHotRoomCell*>(tableView->dequeueReusableCell(identifier));
        if (!cell) {
            cell = new GXHotRoomCell(identifier);
            cell->setBackgroundColor(Qt::transparent);
            cell->setBackgroundView(GXCell::cellBGForType(0, false));
            cell->setSelectedBackgroundView(GXCell::cellBGForType(0, true));
        }
        // Set on every bind together with the circles: a tile tap goes from the cell to this view
        // and on to its own delegate.
        cell->setDelegate(this);
        cell->setRoomArray(_room24Array);
        return cell;
    }
    const QString identifier = QString::fromLatin1(kRecommendRowId);
    auto* cell = qobject_cast<GXRecommendCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new GXRecommendCell(identifier);
        cell->setBackgroundColor(Qt::transparent);
    }
    // The count includes the title row, matching indexPath.row, which counts it too. For 3 circles
    // the count is 4 and the circle rows are 1 to 3.
    const int count = numberOfRows(tableView, 1);
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    // Row 1 shows circle 0 because the title occupies row 0. The check avoids reading past the end
    // of the list.
    if (indexPath.row - 1 < _list->rows().size()) cell->setCircleModel(_list->rows().at(indexPath.row - 1));
    return cell;
}

double GXHotRoomView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return M::kHotTitleRowHeight;
    return indexPath.section == 0 ? M::kHotRowHeight : M::kRootRowHeight;
}

void GXHotRoomView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // Tiles handle their own taps, so the first section is ignored, as is the title row. The upper
    // bound includes the size because rows are shifted by one: with 3 circles, row 3 is valid and
    // means circle 2.
    if (indexPath.section != 1 || indexPath.row < 1 || indexPath.row > _list->rows().size()) return;
    didTapOnRoom(_list->rows().at(indexPath.row - 1)->mdlId);
}

#include "moc_GXHotRoomView.cpp"
