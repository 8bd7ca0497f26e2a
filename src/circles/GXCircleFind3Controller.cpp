/*
 * Puts a keyword bar above a refreshable list of circle categories and turns taps into pushed
 * screens. loadView gives the list its loader and its row recipe, and viewDidLoad then starts the
 * first load, so both must be in place by that point. Answers reach the list through the Done
 * callback the loader receives. A tapped category and the bar's search button each build the next
 * controller, fill it and push it.
 */
#include "circles/GXCircleFind3Controller.h"

#include "circles/CircleTabMetrics.h"
#include "circles/CircleTabService.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXFindCircleMenuCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kMenuCellId[] = "findMenuCell";
constexpr double kFindBarHeight = 40;
}  // namespace

GXCircleFind3Controller::GXCircleFind3Controller(QObject* parent) : GXController(parent) {}

GXCircleFind3Controller::~GXCircleFind3Controller() = default;

// Falls back to a shared empty list while there is no List, before loadView or once the list has
// been destroyed, so the returned reference is valid in those cases too.
const QList<GXCircleClassification>& GXCircleFind3Controller::arrClassify() const {
    static const QList<GXCircleClassification> kNone;
    return _list ? _list->rows() : kNone;
}

// A category with the name "Music" and a count of 12 gives "Music( 12 )".
QString GXCircleFind3Controller::rowTitle(const GXCircleClassification& category) {
    return QStringLiteral("%1( %2 )").arg(category.name).arg(category.count);
}

void GXCircleFind3Controller::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _searchBar = new GXSearchBar(QRectF(content.x(), content.y(), content.width(), kFindBarHeight));
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入圈子关键字搜索"));
    _searchBar->setDelegate(this);
    view()->addSubview(_searchBar);
    // Moving only the top edge down by the bar's height lets the list fill exactly what the bar
    // leaves.
    _list = new List(content.adjusted(0, kFindBarHeight, 0, 0));
    _list->tableView()->setBackgroundColor(Qt::white);
    _list->setLoader([this](List::Done done) {
        CircleTabService::categories(
            this, GXServiceURLs::circleCategories(),
            [done](CircleTabService::CategoryPage page, const ServiceFailure& failure) {
                // An answer without categories changes nothing.
                if (!failure && !page.hasList) return done({}, ServiceFailure::refused(QString()));
                // Good answers and failures both end here; only a successful answer without a list
                // was turned into a refusal above.
                done(page.categories, failure);
            });
    });
    _list->setRowSection(
        [](pf::TableView* tableView, const GXCircleClassification& category, int) {
            const QString identifier = QString::fromLatin1(kMenuCellId);
            auto* cell = qobject_cast<GXFindCircleMenuCell*>(tableView->dequeueReusableCell(identifier));
            // A dequeued cell still carries its former category, so the name is set below for new
            // and reused cells alike.
            if (!cell) cell = new GXFindCircleMenuCell(identifier);
            cell->setName(rowTitle(category), category.desc);
            return cell;
        },
        CircleTabMetrics::kFindMenuRowHeight,
        [this](const GXCircleClassification& category, int) { open(category); });
    view()->addSubview(_list);
    setTitle(QStringLiteral("发现圈子"));
    if (navbar()) navbar()->setTitle(QStringLiteral("发现圈子"));
}

void GXCircleFind3Controller::viewDidLoad() {
    GXController::viewDidLoad();
    _list->load();
}

void GXCircleFind3Controller::open(const GXCircleClassification& category) {
    pf::NavigationController* nav = navigationController();
    // Checked before the next controller is built, so none is left without an owner when there is
    // nowhere to push it.
    if (!nav) return;
    auto* list = new GXCircleClassifyController();
    list->setClassification(category);
    nav->pushViewController(list, true);
}

void GXCircleFind3Controller::searchBarSearchButtonClicked(GXSearchBar*) {
    pf::NavigationController* nav = navigationController();
    if (!nav || !_searchBar) return;
    auto* results = new GXCircleFindResultController();
    // The text as typed: the results screen searches it at once, an empty text too.
    const QString text = _searchBar->txfield()->text();
    // A null text becomes an empty one, so the results screen is handed a non-null string.
    results->setInitSearchString(text.isNull() ? QStringLiteral("") : text);
    nav->pushViewController(results, true);
}

void GXCircleFind3Controller::textFieldDidBeginEditing(pf::TextField*) {
    // The search button shows only while the field is being edited; textFieldDidEndEditing hides
    // it again.
    if (_searchBar) _searchBar->setSearchButtonHidden(false, true);
}

void GXCircleFind3Controller::textFieldDidEndEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(true, true);
}

#include "moc_GXCircleFind3Controller.cpp"
