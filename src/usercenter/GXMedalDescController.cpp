/*
 * One list page serves two screens, and the kind given at construction picks both the title and
 * the request. Loading the view builds an empty table, then viewDidLoad() sends the request. The
 * answer is appended to _entries and the table reloaded, after which rows and heights are read
 * from _entries by index.
 */
#include "usercenter/GXMedalDescController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "usercenter/CellMedal.h"
#include "usercenter/UserCenterService.h"

GXMedalListPage::GXMedalListPage(Kind kind, QObject* parent) : GXController(parent), _kind(kind) {}

// Requests still open have shown the indicator without hiding it, so the remaining count is worked
// off here.
GXMedalListPage::~GXMedalListPage() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXMedalListPage::loadView() {
    GXController::loadView();
    const QString title = _kind == Kind::Medals ? QStringLiteral("勋章说明") : QStringLiteral("认证说明");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    _table = new pf::TableView(contentRect());
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXMedalListPage::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    downloadMedalDesc();
}

// Entries are appended, not replaced: a second call after a first answer of 10 medals would list
// 20.
void GXMedalListPage::downloadMedalDesc() {
    ++_progressShown;
    GXActivity::show(true);
    auto done = [this](QList<GXMedal> list, const ServiceFailure& failure) {
        if (_progressShown > 0) {
            --_progressShown;
            GXActivity::hide(true);
        }
        // A failure keeps the entries there are; the table is reloaded either way.
        if (!failure) _entries.append(list);
        if (_table) _table->reloadData();
    };
    if (_kind == Kind::Medals)
        UserCenterService::medalIntro(this, std::move(done));
    else
        UserCenterService::certifyIntro(this, std::move(done));
}

pf::TableViewCell* GXMedalListPage::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<CellMedal*>(tableView->dequeueReusableCell(QStringLiteral("medalcellid")));
    if (!cell) cell = new CellMedal();
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    // The row indexes _entries directly, so a change that shortens the list must be followed by
    // reloadData() at once.
    cell->setMedal(_entries[indexPath.row]);
    return cell;
}

double GXMedalListPage::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return CellMedal::heightForMedal(_entries[indexPath.row]);
}

void GXMedalListPage::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

#include "moc_GXMedalDescController.cpp"
