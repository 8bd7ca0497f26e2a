/*
 * Builds a search field over a plain table of circle categories and opens search results or a
 * category's circles from them. viewDidLoad starts a category request, whose reply adds to
 * _categories and reloads the table; this controller is that table's data source and delegate.
 * Each request raises _running together with the activity indicator, and its reply lowers both.
 * The row callbacks check the index against _categories before they read it.
 */
#include "circles/GXCircleFindController.h"

#include "circles/CircleTabService.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleFindResultController.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"

namespace {
const QString kOldFindTitle = QStringLiteral("发现%1").arg(QStringLiteral("圈子"));
}

GXCircleFindController::GXCircleFindController(QObject* parent) : GXController(parent) {
    setStrPageName(kOldFindTitle);
}

// A request still open at this point has shown the indicator without hiding it, so one hide for
// each count left in _running restores the balance.
GXCircleFindController::~GXCircleFindController() {
    while (_running-- > 0) GXActivity::hide(true);
    // A table that is still alive must not call back into a destroyed data source or delegate.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXCircleFindController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    // The box image spans the full width, while the field, x 25 to 258, and the button, x 270 to
    // 312, lie over it at fixed places.
    auto* box = new pf::ImageView(QRectF(0, content.top(), content.width(), 40), view());
    box->setImage(pf::Image::named(QStringLiteral("circle_searchbox")));
    _textField = new pf::TextField(QRectF(25, content.top(), 233, 40), view());
    _textField->setPlaceholder(QStringLiteral("请输入圈子关键字搜索"));
    _textField->setFont(pf::Font::systemFont(14));
    _searchButton = new pf::Button(QRectF(270, content.top() + 5, 42, 32), view());
    _searchButton->setImage(pf::Image::named(QStringLiteral("circle_bt_search_normal")));
    _searchButton->setImage(pf::Image::named(QStringLiteral("circle_bt_search_pressed")),
                            pf::Control::Highlighted);
    _searchButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { search(); });
    // The table begins 40 below the content's top, the height of the search box, so the two
    // heights must change together.
    _table = new pf::TableView(content.adjusted(0, 40, 0, 0));
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    setTitle(kOldFindTitle);
    if (navbar()) navbar()->setTitle(kOldFindTitle);
}

void GXCircleFindController::viewDidLoad() {
    GXController::viewDidLoad();
    downloadClassification();
}

// Adds the answer to the categories already held instead of replacing them.
void GXCircleFindController::downloadClassification() {
    ++_running;
    GXActivity::show(true);
    CircleTabService::categories(this, GXServiceURLs::circleCategories(),
                                 [this](CircleTabService::CategoryPage page, const ServiceFailure& failure) {
                                     // Count and indicator drop before the early return below, so
                                     // every outcome leaves them paired.
                                     --_running;
                                     GXActivity::hide(true);
                                     // A transport failure shows the network tip and leaves the
                                     // table alone; another failure adds no rows but still
                                     // reloads.
                                     if (failure.isTransport()) return void(GXTipView::tipNetworkFail());
                                     if (!failure) _categories.append(page.categories);
                                     if (_table) _table->reloadData();
                                 });
}

void GXCircleFindController::search() {
    // A missing field counts as blank text, so _textField is known to exist once the check below
    // has passed.
    const QString text = _textField ? _textField->text().trimmed() : QString();
    if (text.isEmpty()) return;
    _textField->resignFirstResponder();
    auto* results = new GXCircleFindResultController();
    results->setInitSearchString(text);
    // A push hands the new controller on; without a navigation controller nobody would take it, so
    // it is deleted here.
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(results, true);
    else
        delete results;
}

// Makes a new cell on each call instead of dequeuing one, so no text of an earlier row has to be
// cleared. A row outside _categories gets a cell without a title.
pf::TableViewCell* GXCircleFindController::cellForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("findCell"));
    cell->textLabel()->setFont(pf::Font::systemFont(16));
    cell->setIndentationLevel(1);
    cell->setBackgroundView(new pf::ImageView(
        pf::Image::named(QStringLiteral("com_list_normal")).resizable(pf::EdgeInsets(12, 0, 12, 0))));
    cell->setSelectedBackgroundView(new pf::ImageView(
        pf::Image::named(QStringLiteral("com_list_select")).resizable(pf::EdgeInsets(12, 0, 12, 0))));
    if (indexPath.row >= 0 && indexPath.row < _categories.size()) {
        const GXCircleClassification& c = _categories.at(indexPath.row);
        cell->textLabel()->setText(QStringLiteral("%1(%2)").arg(c.name).arg(c.count));
    }
    return cell;
}

void GXCircleFindController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    // Deselecting comes first, so the highlight goes away even when one of the checks below
    // returns.
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _categories.size()) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto* list = new GXCircleClassifyController();
    list->setClassification(_categories.at(indexPath.row));
    nav->pushViewController(list, true);
}

#include "moc_GXCircleFindController.cpp"
