/*
 * Connects a refreshable list to the ranking service and to a small cache in the user defaults.
 * loadData() puts the cached rows on screen and then starts a request through the list's loader; a
 * successful answer is written back to the cache. Taps travel from the list to the delegate as a
 * user code.
 */
#include "people/GXDarenView.h"

#include "kit/GXTipView.h"
#include "people/GXDarenCell.h"
#include "people/PeopleMetrics.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"
#include "userrows/GXUserDarenModel.h"

namespace M = PeopleMetrics;

namespace {
constexpr char kDarenCellId[] = "darenCell";
}

GXDarenView::GXDarenView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _list(new List(bounds())) {
    _list->setLoader([this](List::Done done) {
        FindPersonService::hotPersons(
            this, [done](Rows rows, const ServiceFailure& failure) { done(std::move(rows), failure); });
    });
    _list->setRowSection(
        [](pf::TableView* table, const Person& person, int row) {
            auto* cell =
                qobject_cast<GXDarenCell*>(table->dequeueReusableCell(QString::fromLatin1(kDarenCellId)));
            // Reached when no row is waiting for reuse, or when the one returned is of another
            // type.
            if (!cell) {
                cell = new GXDarenCell(QString::fromLatin1(kDarenCellId));
                cell->setBackgroundColor(Qt::transparent);
            }
            // The index goes first, because setPersonModel() picks the rank badge from it.
            cell->setIndex(row);
            cell->setPersonModel(person);
            return cell;
        },
        M::kDarenRowHeight,
        [this](const Person& person, int) {
            // The delegate is looked up at the time of the tap, so it may be set after
            // construction or not at all.
            if (_delegate) _delegate->didClickDarenCell(person->mdlCodeUser);
        });
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        // Transport failures and refusals alike: the rows shown stay, the cache is not rewritten.
        if (failure.isTransport()) return;  // the list said so
        // What remains here is a refusal by the service, which the list has not reported, so the
        // tip is shown from here.
        if (failure) {
            GXTipView::tipNetworkFail();
            return;
        }
        saveLocally();
    });
    addSubview(_list);
}

GXDarenView::~GXDarenView() = default;

void GXDarenView::layoutSubviews() {
    pf::View::layoutSubviews();
    _list->setFrame(bounds());
}

void GXDarenView::didMoveToSuperview() {
    pf::View::didMoveToSuperview();
    // Moved in or out: the next loadData() shows the cache and asks again.
    _list->mutableRows().clear();
}

void GXDarenView::loadData() {
    // Also keeps loadLocalData() from appending the cached rows behind rows already shown.
    if (!_list->rows().isEmpty()) return;
    loadLocalData();
    downloadDaren();
}

void GXDarenView::loadLocalData() {
    const QByteArray cached =
        pf::UserDefaults::standardUserDefaults().dataForKey(QString::fromLatin1(kCacheKey));
    if (!cached.isEmpty()) _list->mutableRows().append(GXUserDarenModel::unarchiveRows(cached));
    _list->reloadRows();
}

void GXDarenView::downloadDaren() { _list->refresh(); }

void GXDarenView::saveLocally() {
    // An empty ranking leaves the previous cache in place, so the next start still has rows to
    // show.
    if (_list->rows().isEmpty()) return;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // mid() copes with short lists: of 50 rows the first 20 are stored, of 7 all 7.
    defaults.setObject(GXUserDarenModel::archiveRows(_list->rows().mid(0, kCachedRows)),
                       QString::fromLatin1(kCacheKey));
    defaults.synchronize();
}

#include "moc_GXDarenView.cpp"
