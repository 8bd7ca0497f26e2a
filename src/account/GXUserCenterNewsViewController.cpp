/*
 * Drives a table with two groups of switches that are stored in different places. Section 0 (sound
 * and vibration) lives in the user defaults and is written at once, while section 1 (who may send
 * private messages) lives on the server and is sent as a set of three. _arrSettings holds the
 * titles and the last known values, and the table is drawn from it. configureComponent has to fill
 * it before a server reply arrives, as the replies write into its rows by index.
 */
#include "account/GXUserCenterNewsViewController.h"

#include "account/NewsTableHeadView.h"
#include "account/SettingsMetrics.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "userrows/UserProfileService.h"

namespace M = SettingsMetrics;

namespace {}  // namespace

GXUserCenterNewsViewController::GXUserCenterNewsViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("消息设置"));
}

// Takes back the progress of requests still waiting, then unhooks the table so that it cannot ask
// a deleted controller for rows.
GXUserCenterNewsViewController::~GXUserCenterNewsViewController() {
    while (_progressShown > 0) hideProgress();
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXUserCenterNewsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// Does nothing at a count of 0, so a surplus call cannot take down an indicator that this page did
// not put up.
void GXUserCenterNewsViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXUserCenterNewsViewController::loadView() {
    GXController::loadView();
    _table = new pf::TableView(contentRect(), pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXUserCenterNewsViewController::viewDidLoad() {
    GXController::viewDidLoad();
    configureComponent();
    loadDataFromServer();
}

void GXUserCenterNewsViewController::configureComponent() {
    setTitle(QStringLiteral("消息设置"));
    if (navbar()) navbar()->setTitle(QStringLiteral("消息设置"));
    showBackToRootButton();
    const auto& defaults = pf::UserDefaults::standardUserDefaults();
    // The row order is a fixed agreement: the switch handler and both server callbacks find their
    // rows by number. Section 1 starts as false and gets its real values from loadDataFromServer.
    // Adding or moving a row means changing those places too.
    _arrSettings = {{{QStringLiteral("声音"), defaults.boolForKey(QString::fromLatin1(kVoiceModeKey))},
                     {QStringLiteral("震动"), defaults.boolForKey(QString::fromLatin1(kVibratingModeKey))}},
                    {{QStringLiteral("我关注的人"), false},
                     {QStringLiteral("我的粉丝"), false},
                     {QStringLiteral("陌生人"), false}}};
    if (_table) _table->reloadData();
}

void GXUserCenterNewsViewController::loadDataFromServer() {
    showProgress();
    // Only a successful reply changes the rows; after a failure they keep the values they had, and
    // a tip tells the user why.
    AccountService::messagePermissions(
        this, [this](AccountService::Permissions permissions, const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
            } else if (failure) {
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
            } else {
                _arrSettings[1][0].value = permissions.attention;
                _arrSettings[1][1].value = permissions.fan;
                _arrSettings[1][2].value = permissions.stranger;
            }
            if (_table) _table->reloadData();
        });
}

// Sends all three permissions even when one switch has moved. Each flag comes from the cell on
// screen, or from _arrSettings if the table has no cell for that row. With stored values true,
// false, false and the second switch just turned on, the request carries true, true, false.
void GXUserCenterNewsViewController::sendRequestSave() {
    AccountService::Permissions permissions;
    // Same order as the rows of section 1, so that the row number picks the matching flag.
    bool* flags[] = {&permissions.attention, &permissions.fan, &permissions.stranger};
    for (int row = 0; row < 3; ++row) {
        auto* cell = _table ? qobject_cast<CellForUserCenterNews*>(_table->cellForRow({1, row})) : nullptr;
        *flags[row] = cell ? cell->swchSwitch()->isOn() : _arrSettings[1][row].value;
    }
    showProgress();
    AccountService::saveMessagePermissions(
        this, permissions, [this, permissions](const ServiceFailure& failure) {
            hideProgress();
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (failure) {
                // The switches keep the positions the user gave them.
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                return;
            }
            // The stored values change only once the server has accepted them. They are taken from
            // the captured copy, which is what was sent, and not from switches that may have moved
            // since.
            _arrSettings[1][0].value = permissions.attention;
            _arrSettings[1][1].value = permissions.fan;
            _arrSettings[1][2].value = permissions.stranger;
            if (_table) _table->reloadData();
        });
}

// Called when the user moves a switch. The cell's place in the table decides where the value goes,
// and a cell that the table no longer knows is ignored.
void GXUserCenterNewsViewController::newsCellSwitchDidChanged(CellForUserCenterNews* cell) {
    const auto path = _table ? _table->indexPathForCell(cell) : std::nullopt;
    if (!path) return;
    if (path->section == 0) {
        const bool on = cell->swchSwitch()->isOn();
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        // Row 0 is sound and row 1 vibration, matching the order in configureComponent.
        defaults.setBool(on, QString::fromLatin1(path->row == 0 ? kVoiceModeKey : kVibratingModeKey));
        // Keeps the row in step with the switch, so a later reload or a reused cell shows the new
        // position.
        _arrSettings[0][path->row].value = on;
        defaults.synchronize();
        return;
    }
    sendRequestSave();
}

// A section past the end of _arrSettings has no rows, which keeps the table from reading outside
// the list.
int GXUserCenterNewsViewController::numberOfRows(pf::TableView*, int section) {
    return section < _arrSettings.size() ? int(_arrSettings[section].size()) : 0;
}

// A reused cell still carries the title, switch position and backgrounds of its former row, so all
// of them are set again on each call.
pf::TableViewCell* GXUserCenterNewsViewController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<CellForUserCenterNews*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CellForUserCenterNews::kReuseIdentifier)));
    if (!cell) cell = new CellForUserCenterNews();
    cell->setDelegate(this);
    const Row& row = _arrSettings[indexPath.section][indexPath.row];
    cell->lblTitle()->setText(row.key);
    cell->swchSwitch()->setOn(row.value);
    // The background depends on the row's place in its group, so it needs the group's size: 2 rows
    // in section 0 and 3 in section 1.
    const int count = int(_arrSettings[indexPath.section].size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXUserCenterNewsViewController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return M::kNewsRowHeight;
}

double GXUserCenterNewsViewController::heightForHeader(pf::TableView*, int section) {
    return section == 0 ? M::kNewsFirstHeaderHeight : M::kNewsHeaderHeight;
}

// Takes its height from heightForHeader, so the view and the space the table reserves for it
// agree.
pf::View* GXUserCenterNewsViewController::viewForHeader(pf::TableView* tableView, int section) {
    auto* head =
        new NewsTableHeadView(QRectF(0, 0, tableView->bounds().width(), heightForHeader(tableView, section)));
    head->labText()->setText(section == 0 ? QStringLiteral("提醒方式设置")
                                          : QStringLiteral("哪些人可以给我发私信"));
    return head;
}

// Rows act only through their switch, so a tap on the row itself just has its highlight removed
// again.
void GXUserCenterNewsViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

#include "moc_GXUserCenterNewsViewController.cpp"
