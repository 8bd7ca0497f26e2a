/*
 * Shows five reminder switches in two sections and keeps their values in one set of flags. The
 * flags are fetched when the view has loaded, and the table is drawn from them. A switch change
 * goes from the cell through its index path to a flag, which is inverted before the whole set is
 * sent. Row titles and flags are matched by position alone, so both tables must keep the same
 * order. Each request shows the progress indicator once and hides it once, with a count that lets
 * the destructor settle what is still open.
 */
#include "account/GXNoticeSettingController.h"

#include "account/SettingsMetrics.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "userrows/UserProfileService.h"

namespace M = SettingsMetrics;

namespace {}  // namespace

GXNoticeSettingController::GXNoticeSettingController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("提醒设置"));
}

// A request whose answer has not come still holds one show of the indicator, so the count is run
// down to zero here.
GXNoticeSettingController::~GXNoticeSettingController() {
    while (_progressShown > 0) hideProgress();
    // The table holds this object as data source and delegate, so it is detached in case it
    // outlives the controller.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXNoticeSettingController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXNoticeSettingController::hideProgress() {
    // Keeps the count from going below zero, so a hide without a matching show never reaches
    // GXActivity.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXNoticeSettingController::loadView() {
    GXController::loadView();
    setTitle(QStringLiteral("提醒设置"));
    if (navbar()) {
        navbar()->setTitle(QStringLiteral("提醒设置"));
        navbar()->setRighView(
            GXNavigationBar::backToRootButtonTarget([this](pf::Control* sender) { backToRoot(sender); }));
    }
    _table = new pf::TableView(contentRect(), pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXNoticeSettingController::viewDidLoad() {
    GXController::viewDidLoad();
    // Filled once. The position of each title decides which flag its switch changes, so a row
    // added or moved here needs the same change in flagAt().
    if (_arrData.isEmpty()) {
        _arrData = {{QStringLiteral("评论提醒"), QStringLiteral("@我提醒")},
                    {QStringLiteral("圈子动态提醒"), QStringLiteral("新帖推荐提醒"),
                     QStringLiteral("访问我的家提醒")}};
    }
    downloadSettings();
}

// Until the answer arrives the rows show the flags at their defaults. Only a successful answer
// replaces them.
void GXNoticeSettingController::downloadSettings() {
    showProgress();
    AccountService::reminders(this,
                              [this](AccountService::Reminders reminders, const ServiceFailure& failure) {
                                  // Comes before the branches, since each of them may return early
                                  // and the indicator must go in all cases.
                                  hideProgress();
                                  if (failure.isTransport()) {
                                      GXTipView::tipNetworkFail();
                                      if (_table) _table->reloadData();
                                      return;
                                  }
                                  // Reached only for failures other than transport ones, which
                                  // returned above; here the refusal's own text is shown.
                                  if (failure) {
                                      GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                                      return;
                                  }
                                  _flags = reminders;
                                  if (_table) _table->reloadData();
                              });
}

// Sends the flags as they stand at the call, so the caller changes them first.
void GXNoticeSettingController::save() {
    showProgress();
    AccountService::saveReminders(this, _flags, [this](const ServiceFailure& failure) {
        hideProgress();
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            if (_table) _table->reloadData();
            return;
        }
        GXTipView::showWithTitle(failure ? UserProfileService::refusalText(failure)
                                         : QStringLiteral("保存成功"));
    });
}

// Gives a pointer into _flags, so a write through it changes the set that save() sends. Null means
// that no flag belongs to the position.
bool* GXNoticeSettingController::flagAt(const pf::IndexPath& indexPath) {
    // The rows line up with _arrData: section 1, row 2 is newVisitor. Section 0 has two titles, so
    // its third place is null.
    bool* flags[2][3] = {{&_flags.comment, &_flags.at, nullptr},
                         {&_flags.circleFeed, &_flags.newPost, &_flags.newVisitor}};
    // Must come before the lookup, because the array has fixed bounds of 2 by 3.
    if (indexPath.section < 0 || indexPath.section > 1 || indexPath.row < 0 || indexPath.row > 2)
        return nullptr;
    return flags[indexPath.section][indexPath.row];
}

// The flag is inverted rather than read from the switch. This relies on cellForRow() having set
// the switch from the same flag, so that one change of the switch means one inversion.
void GXNoticeSettingController::newsCellSwitchDidChanged(CellForUserCenterNews* cell) {
    // There is no path when the table is gone or does not find the cell; then nothing is changed
    // or saved.
    const auto path = _table ? _table->indexPathForCell(cell) : std::nullopt;
    bool* flag = path ? flagAt(*path) : nullptr;
    if (!flag) return;
    *flag = !*flag;
    save();
}

int GXNoticeSettingController::numberOfRows(pf::TableView*, int section) {
    // A section past the end has no rows, which also covers the time before _arrData is filled.
    return section < _arrData.size() ? int(_arrData[section].size()) : 0;
}

pf::TableViewCell* GXNoticeSettingController::cellForRow(pf::TableView* tableView,
                                                         const pf::IndexPath& indexPath) {
    // A reused cell may still carry another row's content, so title, switch and both backgrounds
    // are set again on every call.
    auto* cell = qobject_cast<CellForUserCenterNews*>(
        tableView->dequeueReusableCell(QString::fromLatin1(CellForUserCenterNews::kReuseIdentifier)));
    if (!cell) cell = new CellForUserCenterNews();
    cell->setDelegate(this);
    cell->lblTitle()->setText(_arrData[indexPath.section][indexPath.row]);
    const bool* flag = flagAt(indexPath);
    // A position without a flag shows as off.
    cell->swchSwitch()->setOn(flag && *flag);
    const int count = int(_arrData[indexPath.section].size());
    // The background depends on the row's place in its section, so it needs the section's row
    // count: the first section passes 2 with rows 0 and 1.
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXNoticeSettingController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return M::kNewsRowHeight;
}

double GXNoticeSettingController::heightForHeader(pf::TableView*, int) { return M::kNoticeHeaderHeight; }

// An empty transparent view that only makes a gap; its height is the constant heightForHeader()
// returns, and the two must agree.
pf::View* GXNoticeSettingController::viewForHeader(pf::TableView* tableView, int) {
    auto* head = new pf::View(QRectF(0, 0, tableView->bounds().width(), M::kNoticeHeaderHeight));
    head->setBackgroundColor(Qt::transparent);
    return head;
}

// Tapping a row only clears its selection; a reminder changes through the switch alone.
void GXNoticeSettingController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

#include "moc_GXNoticeSettingController.cpp"
