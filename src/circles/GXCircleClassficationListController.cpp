/*
 * Lets the user pick one circle category from a paged list and hands the pick back to whoever
 * opened the screen. loadView() builds the list and gives it a loader, a cell maker and a tap
 * handler; viewDidLoad() then asks for the first page, so it depends on loadView() having run. The
 * initial category, compared by its code, decides which row gets the tick while cells are made, so
 * it has to be set before the rows appear. A tap goes to choose(), which moves the tick, runs the
 * completion, emits both signals and pops the screen.
 */
#include "circles/GXCircleClassficationListController.h"

#include "circles/CircleTabMetrics.h"
#include "circles/CircleTabService.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kCategoryCellId[] = "classficationcell";
// Puts the word into the pattern, giving "圈子分类"; the page name, the title and the navigation bar
// share it.
const QString kClassificationPickerTitle = QStringLiteral("%1分类").arg(QStringLiteral("圈子"));

pf::ImageView* listBackground(const char* name) {
    return new pf::ImageView(
        pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(12, 0, 12, 0)));
}

// Makes a new view on each call, because a view sits in one parent at a time and cannot be shared
// between cells.
pf::ImageView* tick() { return new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_select_list"))); }
}  // namespace

GXCircleClassficationListController::GXCircleClassficationListController(QObject* parent)
    : GXController(parent) {
    setStrPageName(kClassificationPickerTitle);
}

GXCircleClassficationListController::~GXCircleClassficationListController() = default;

// Returns a reference, so the case without a list (before loadView(), or once the list is gone)
// needs an object that outlives the call: the static empty list.
const QList<GXCircleClassification>& GXCircleClassficationListController::array() const {
    static const QList<GXCircleClassification> kNone;
    return _list ? _list->rows() : kNone;
}

// Fills in the code alone, which is enough because makeCell() compares codes. An empty code still
// sets the optional; it then ticks nothing unless a category has an empty code too.
void GXCircleClassficationListController::setInitCode(const QString& code) {
    GXCircleClassification c;
    c.code = code;
    _initClassification = c;
}

void GXCircleClassficationListController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    _list->tableView()->setPullDownEnabled(false);
    // A request for newer rows goes to the fixed category address, and other requests follow the
    // path held by the cursor. That path comes from the previous answer, whose nextPage is passed
    // to done() as its third argument.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        CircleTabService::categories(
            this, at.isNewer() ? GXServiceURLs::circleClassification() : at.path,
            [done](CircleTabService::CategoryPage page, const ServiceFailure& failure) {
                done(page.categories, failure, page.nextPage);
            });
    });
    // Only a page that names no next one ends the list, however short.
    _list->setEndsWithoutNextPath(true);
    _list->setOnLoaded([](const GXPageCursor&, const ServiceFailure& failure) {
        // A refusal says the server's message, when it has one.
        if (failure && !failure.isTransport() && !failure.message().isEmpty())
            GXTipView::showWithTitle(failure.message());
    });
    _list->setCellMaker([this](pf::TableView* table, const GXCircleClassification& category, int row) {
        return makeCell(table, category, row);
    });
    _list->setRowHeight(CircleTabMetrics::kCategoryRowHeight);
    _list->setTap([this](const GXCircleClassification& category, int row) { choose(category, row); });
    view()->addSubview(_list);
    setTitle(kClassificationPickerTitle);
    if (navbar()) navbar()->setTitle(kClassificationPickerTitle);
}

void GXCircleClassficationListController::viewDidLoad() {
    GXController::viewDidLoad();
    _list->loadFirstPage();
}

pf::TableViewCell* GXCircleClassficationListController::makeCell(pf::TableView* tableView,
                                                                 const GXCircleClassification& category,
                                                                 int row) {
    const QString identifier = QString::fromLatin1(kCategoryCellId);
    pf::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new GXCell(pf::TableViewCell::Style::Default, identifier);
        cell->textLabel()->setFont(pf::Font::systemFont(16));
        cell->setBackgroundView(listBackground("com_list_normal"));
        cell->setSelectedBackgroundView(listBackground("com_list_select"));
    }
    cell->textLabel()->setText(category.name);
    // The position is remembered so that choose() can find this cell and remove its tick. The
    // other branch matters as well: a reused cell may still carry the tick of the row it showed
    // before.
    if (_initClassification && category.code == _initClassification->code) {
        _lastSelected = pf::IndexPath{0, row};
        cell->setAccessoryView(tick());
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

void GXCircleClassficationListController::choose(const GXCircleClassification& tapped, int row) {
    pf::TableView* tableView = _list->table();
    // The old tick goes before the new one is set, so tapping the row that is already ticked
    // leaves it ticked. Either lookup may give no cell, in which case there is nothing to redraw.
    if (_lastSelected)
        if (pf::TableViewCell* old = tableView->cellForRow(*_lastSelected)) old->setAccessoryView(nullptr);
    if (pf::TableViewCell* cell = tableView->cellForRow(pf::IndexPath{0, row}))
        cell->setAccessoryView(tick());
    // The completion and the signals run code outside this class, so they get a local copy instead
    // of a reference into data that this code may change.
    const GXCircleClassification category = tapped;
    if (_completionBlock) _completionBlock(category);
    emit classificationChosen({{QStringLiteral("codeCat"), category.code},
                               {QStringLiteral("nameCat"), category.name},
                               {QStringLiteral("countCircle"), category.count},
                               {QStringLiteral("descCat"), category.desc}});
    emit chosen(category.code, category.name);
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

#include "moc_GXCircleClassficationListController.cpp"
