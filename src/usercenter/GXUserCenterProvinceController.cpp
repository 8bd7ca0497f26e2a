/*
 * Builds the two picker screens and the row helpers they share. The first screen lays two tables
 * over the same area, provinces and search results, and the row count, cell and tap callbacks tell
 * them apart by the table pointer. A tapped province pushes the second screen, which is given the
 * opener's callback and initial school code and reads its schools in viewDidLoad. Both screens
 * report a chosen school through that callback before they navigate back. _lastSelected ties
 * drawing to tapping: schoolCell records the row it ticks, and moveTick later clears that row.
 */
#include "usercenter/GXUserCenterProvinceController.h"

#include "kit/GXNavigationBar.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "usercenter/UserCenterService.h"
#include "userrows/CellForUserCenterSchool.h"
#include "users/GXUser.h"

namespace {

const QColor kPickerBackground(0xe4, 0xeb, 0xee);
constexpr double kSearchBarHeight = 44;

pf::View* emptyFooter() {
    auto* footer = new pf::View(QRectF(0, 0, 320, 10));
    footer->setBackgroundColor(Qt::transparent);
    return footer;
}

// Shared look of the three tables: see-through, so the view's own background shows, with no
// separators and a small blank footer.
pf::TableView* pickerTable(const QRectF& frame) {
    auto* table = new pf::TableView(frame);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    table->setTableFooterView(emptyFooter());
    return table;
}

// The school row: its name, ticked when it is the school the opener named.
pf::TableViewCell* schoolCell(pf::TableView* tableView, const QString& reuse,
                              const GXUserCenterSchoolModel& school, const QString& initSchoolid,
                              const pf::IndexPath& indexPath, std::optional<pf::IndexPath>& lastSelected) {
    // The cast relies on every cell under this reuse name being a CellForUserCenterSchool; a cell
    // of another type under the same name would break it.
    auto* cell = static_cast<CellForUserCenterSchool*>(tableView->dequeueReusableCell(reuse));
    if (!cell) cell = new CellForUserCenterSchool(reuse);
    cell->loadSchool(school);
    // The codes are compared as integers, not as text. Recording the row while it is drawn is what
    // lets moveTick find the old tick, as the opener hands over a school code and no row.
    if (GXUserValues::integerValue(school.mdlCodeSchool) == GXUserValues::integerValue(initSchoolid)) {
        auto* tick = new pf::ImageView();
        tick->setImage(pf::Image::named(QStringLiteral("com_ic_select_list")));
        tick->setFrame(QRectF(QPointF(), tick->image().size()));
        cell->setAccessoryView(tick);
        lastSelected = indexPath;
    } else {
        // A reused cell may still carry the tick of the row it showed before, so it has to be
        // cleared here.
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

// Moves the tick from the last chosen row to the tapped one.
void moveTick(pf::TableView* tableView, std::optional<pf::IndexPath>& lastSelected,
              const pf::IndexPath& tapped) {
    // Tapping the ticked row again skips the clearing. The table may have no cell for the old row,
    // so the result is tested before use.
    if (lastSelected && *lastSelected != tapped)
        if (pf::TableViewCell* old = tableView->cellForRow(*lastSelected)) old->setAccessoryView(nullptr);
    if (pf::TableViewCell* cell = tableView->cellForRow(tapped)) {
        auto* tick = new pf::ImageView();
        tick->setImage(pf::Image::named(QStringLiteral("com_ic_select_list")));
        tick->setFrame(QRectF(QPointF(), tick->image().size()));
        cell->setAccessoryView(tick);
    }
    // Recorded even when the tapped row had no cell to tick, so the next move starts from the
    // latest choice.
    lastSelected = tapped;
}

}  // namespace

GXUserCenterProvinceController::GXUserCenterProvinceController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("学校列表"));
}

GXUserCenterProvinceController::~GXUserCenterProvinceController() {
    // The tables and the bar hold raw pointers to this controller and may outlive it, so they are
    // detached here. The QPointers read null for a view that is already gone.
    for (pf::TableView* table : {_table.data(), _resultsTable.data()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (_searchbar) _searchbar->setDelegate(nullptr);
}

void GXUserCenterProvinceController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(kPickerBackground);
    const double width = view()->bounds().width();
    // The bar starts 6 above the navigation bar's lower edge. With that edge at 64, top is 58, the
    // search bar spans 58 to 102, and both tables start at 102; in a view 568 high they are 568 -
    // 58 - 44 = 466 high.
    const double top = (navbar() ? navbar()->frame().bottom() : 0) - 6;
    _searchbar = GXSearchBar::searchBarWithFrame(QRectF(0, top, width, kSearchBarHeight));
    _searchbar->setDelegate(this);
    const QRectF below(0, top + kSearchBarHeight, width, view()->bounds().height() - top - kSearchBarHeight);
    _table = pickerTable(below);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    _resultsTable = pickerTable(below);
    // Unlike the province table this one gets a solid background, the same colour as the view
    // behind it.
    _resultsTable->setBackgroundColor(kPickerBackground);
    _resultsTable->setDataSource(this);
    _resultsTable->setDelegate(this);
    _resultsTable->setHidden(true);
    view()->addSubview(_resultsTable);
    _labNoResults = new pf::Label(QRectF(0, below.top() + 40, width, 30));
    _labNoResults->setTextAlignment(pf::TextAlignment::Center);
    _labNoResults->setBackgroundColor(Qt::transparent);
    _labNoResults->setHidden(true);
    view()->addSubview(_labNoResults);
    // Added last so that it lies above both tables and the label; the label in turn was added
    // after the results table, which would otherwise cover it.
    view()->addSubview(_searchbar);
}

void GXUserCenterProvinceController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("选择学校"));
    if (navbar()) navbar()->setTitle(QStringLiteral("选择学校"));
    // Comes after loadView, since loadProvince reloads _table.
    loadProvince();
}

void GXUserCenterProvinceController::loadProvince() {
    // Appends to the list instead of replacing it, so a second call would show every province
    // twice.
    _arrProvince.append(UserCenterService::provinces());
    // Nothing here showed the progress indicator, so nothing here hides it.
    _table->reloadData();
}

// Exactly one of the two tables is visible after this. Leaving the search also hides the label,
// while showing it is left to searchResultWithString, which knows whether there were hits.
void GXUserCenterProvinceController::setSearching(bool searching) {
    _resultsTable->setHidden(!searching);
    _table->setHidden(searching);
    if (!searching) _labNoResults->setHidden(true);
}

// Focus alone switches to the results table, before anything is typed; it then shows whatever
// _arrSearchResult holds, at first nothing.
void GXUserCenterProvinceController::textFieldDidBeginEditing(pf::TextField* textField) {
    textField->setTextColor(Qt::black);
    _labNoResults->setText(QString());
    setSearching(true);
}

void GXUserCenterProvinceController::searchBarTextDidChange(GXSearchBar*) {
    // Emptying the bar clears the results but stays in search mode, so the provinces are not
    // brought back here. The label goes too, because no search has been run for an empty text.
    if (_searchbar->txfield()->text().isEmpty()) {
        _arrSearchResult.clear();
        _resultsTable->reloadData();
        _labNoResults->setHidden(true);
        return;
    }
    search();
}

void GXUserCenterProvinceController::searchBarSearchButtonClicked(GXSearchBar*) { search(); }

void GXUserCenterProvinceController::search() {
    const QString text = _searchbar->txfield()->text().trimmed();
    static const QStringList kEveryName{QStringLiteral("大"), QStringLiteral("学"), QStringLiteral("院"),
                                        QStringLiteral("大学"), QStringLiteral("学院")};
    // Only an exact match is skipped: "大学" alone does nothing, while "北京大学" is searched. A skipped
    // text leaves the earlier results and the visible table as they were.
    if (text.isEmpty() || kEveryName.contains(text)) return;
    setSearching(true);
    searchResultWithString(text);
}

void GXUserCenterProvinceController::searchResultWithString(const QString& text) {
    _arrSearchResult.clear();
    // The recorded row belongs to the previous results and could point at another school or past
    // the end of the new list. schoolCell sets it again if the initial school is among the new
    // rows.
    _lastSelected.reset();
    _arrSearchResult.append(UserCenterService::schoolsMatching(text));
    _labNoResults->setText(_arrSearchResult.isEmpty() ? QStringLiteral("无结果") : QString());
    _labNoResults->setHidden(!_arrSearchResult.isEmpty());
    // Reloaded last, since the table asks for its rows from _arrSearchResult, which must be filled
    // by then.
    _resultsTable->reloadData();
}

int GXUserCenterProvinceController::numberOfRows(pf::TableView* tableView, int) {
    return int(tableView == _resultsTable ? _arrSearchResult.size() : _arrProvince.size());
}

pf::TableViewCell* GXUserCenterProvinceController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    if (tableView == _resultsTable)
        return schoolCell(tableView, QStringLiteral("provinceCell"), _arrSearchResult.at(indexPath.row),
                          _initSchoolid, indexPath, _lastSelected);
    auto* cell =
        static_cast<CellForUserCenterSchool*>(tableView->dequeueReusableCell(QStringLiteral("provinceCell")));
    if (!cell) cell = new CellForUserCenterSchool(QStringLiteral("provinceCell"));
    cell->loadProvince(_arrProvince.at(indexPath.row));
    // Provinces are never ticked, so anything left on a reused cell is removed.
    cell->setAccessoryView(nullptr);
    return cell;
}

void GXUserCenterProvinceController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (tableView == _resultsTable) {
        // A row beyond the current list is ignored rather than read.
        if (indexPath.row >= _arrSearchResult.size()) return;
        moveTick(tableView, _lastSelected, indexPath);
        // The opener gets the school before the pop, while this controller and the list the
        // reference points into are still there.
        if (_selectSchoolBlock) _selectSchoolBlock(_arrSearchResult.at(indexPath.row));
        if (navigationController()) navigationController()->popViewController(true);
        return;
    }
    if (indexPath.row >= _arrProvince.size()) return;
    auto* list = new GXUserCenterSchoolListViewController();
    // All three values are set before the push, because the new screen queries by _provinceid in
    // its viewDidLoad. The callback is copied, so this screen keeps its own for a later search
    // hit.
    list->setProvinceid(_arrProvince.at(indexPath.row).mdlCode);
    list->setSelectSchoolBlock(_selectSchoolBlock);
    list->setInitSchoolid(_initSchoolid);
    if (navigationController()) navigationController()->pushViewController(list, true);
}

GXUserCenterSchoolListViewController::GXUserCenterSchoolListViewController(QObject* parent)
    : GXController(parent) {
    setStrPageName(QStringLiteral("学校列表"));
}

GXUserCenterSchoolListViewController::~GXUserCenterSchoolListViewController() {
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXUserCenterSchoolListViewController::loadView() {
    GXController::loadView();
    _table = pickerTable(contentRect());
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXUserCenterSchoolListViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("选择学校"));
    if (navbar()) navbar()->setTitle(QStringLiteral("选择学校"));
    // Queried once per screen and assigned, so the list holds the schools of this one province.
    _arrSchools = UserCenterService::schoolsOfProvince(_provinceid);
    _table->reloadData();
}

pf::TableViewCell* GXUserCenterSchoolListViewController::cellForRow(pf::TableView* tableView,
                                                                    const pf::IndexPath& indexPath) {
    return schoolCell(tableView, QStringLiteral("schoolCell"), _arrSchools.at(indexPath.row), _initSchoolid,
                      indexPath, _lastSelected);
}

void GXUserCenterSchoolListViewController::didSelectRow(pf::TableView* tableView,
                                                        const pf::IndexPath& indexPath) {
    if (indexPath.row >= _arrSchools.size()) return;
    moveTick(tableView, _lastSelected, indexPath);
    if (_selectSchoolBlock) _selectSchoolBlock(_arrSchools.at(indexPath.row));
    backToControllerBeforePrevious();
}

// Goes back two levels, past the province list. With a stack of opener, provinces, schools the
// size is 3 and index 0, the opener, is shown; with one more screen below, size 4 gives index 1. A
// stack of fewer than 3 has no such screen, so it pops just one.
void GXUserCenterSchoolListViewController::backToControllerBeforePrevious() {
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    if (stack.size() < 3) {
        nav->popViewController(true);
        return;
    }
    nav->popToViewController(stack.at(stack.size() - 3), true);
}

#include "moc_GXUserCenterProvinceController.cpp"
