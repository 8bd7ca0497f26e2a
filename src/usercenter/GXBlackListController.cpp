/*
 * Lists the blacklisted users and lets each be taken off the list or put back after a
 * confirmation. Every appearance of the page reloads the list through UserCenterService. A tap on
 * a cell's button finds its row, showDefriendAlert parks the user in _user, and
 * clickedButtonAtIndex either drops it or passes it to defriend. When the server agrees, the row's
 * flag is flipped in place and the row stays, so the same button can undo the change.
 */
#include "usercenter/GXBlackListController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "usercenter/UserCenterService.h"
#include "userrows/UserPageOpener.h"
#include "userrows/UserProfileService.h"

#include <limits>

namespace {

constexpr char kBlackListCellId[] = "BlackListCell";
constexpr double kBlackListRowHeight = 80;
constexpr double kBlackListHeaderHeight = 4;

}  // namespace

GXBlackListController::GXBlackListController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("黑名单管理"));
}

// The progress indicator is driven through static calls and is not owned by this page, so shows
// still open are balanced here. The alert may outlive the page and must not call back into it.
GXBlackListController::~GXBlackListController() {
    while (_progressShown > 0) hideProgress();
    if (_alert) _alert->setDelegate(nullptr);
}

void GXBlackListController::loadView() {
    GXController::loadView();
    _list = new List(contentRect());
    _list->setBlankText(QStringLiteral("白纸一张\n还没有被你加入黑名单的用户哦！"));
    // The failure goes to the list as it came: the list toasts a lost request, and keeps the rows
    // silently for any other answer.
    _list->setLoader([this](List::Done done) { UserCenterService::blackList(this, std::move(done)); });
    // Tapping a row opens the user's page; the header is just a transparent gap above the rows.
    _list->setRowSection([this](pf::TableView* table, const GXUserSocial& user,
                                int row) { return makeCell(table, user, row); },
                         kBlackListRowHeight,
                         [this](const GXUserSocial& user, int) { navigateToUserDetail(user.code()); },
                         kBlackListHeaderHeight,
                         [](pf::TableView*) {
                             auto* header = new pf::View();
                             header->setBackgroundColor(Qt::transparent);
                             return header;
                         });
    view()->addSubview(_list);
}

void GXBlackListController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("黑名单管理"));
    if (navbar()) navbar()->setTitle(QStringLiteral("黑名单管理"));
    showBackToRootButton();
}

void GXBlackListController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // The first appearance may come before the view was made.
    view();
    if (_list) _list->load();
}

void GXBlackListController::showProgress() {
    // Counts the shows made by this page, so that hideProgress cannot hide more often than it has
    // shown and the destructor knows how many are left.
    ++_progressShown;
    GXActivity::show(true);
}

void GXBlackListController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

pf::TableViewCell* GXBlackListController::makeCell(pf::TableView* table, const GXUserSocial& user, int row) {
    auto* cell =
        static_cast<BlackListCell*>(table->dequeueReusableCell(QString::fromLatin1(kBlackListCellId)));
    // A reused cell already has its delegate; the user and backgrounds below must be set each
    // time, as they belong to the row and not to the cell.
    if (!cell) {
        cell = new BlackListCell(QString::fromLatin1(kBlackListCellId));
        cell->setDelegate(this);
    }
    cell->loadUser(user);
    // The background depends on the row's position among all rows, so it is chosen from both the
    // count and the index.
    const int count = _list->rowCount();
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    return cell;
}

void GXBlackListController::navigateToUserDetail(const QString& code) {
    openUserPage(navigationController(), code);
}

void GXBlackListController::onHeadClicked(const QString& userCode) {
    // Opens the page only for a code that is among the rows now loaded.
    for (const GXUserSocial& user : _list->rows())
        if (user.code() == userCode) return navigateToUserDetail(userCode);
}

void GXBlackListController::blackListCellDidDefriendButtonClicked(BlackListCell* cell) {
    // Cells are reused, so the row is looked up at the moment of the tap. The hasRow check covers
    // a cell without a matching row in the current list.
    const auto at = _list->table()->indexPathForCell(cell);
    if (at && _list->hasRow(at->row)) showDefriendAlert(_list->rowAt(at->row));
}

void GXBlackListController::showDefriendAlert(const GXUserSocial& user) {
    _user = user;
    // An earlier alert is detached before the pointer is replaced, so its answer cannot be applied
    // to the new user.
    if (_alert) _alert->setDelegate(nullptr);
    // Both alerts have the confirming button at index 0 and cancel at 1, which lets
    // clickedButtonAtIndex treat them alike. Keep that order when changing the buttons.
    if (user.isDefriended()) {
        _alert = new pf::AlertView(QStringLiteral("解除黑名单"),
                                   QStringLiteral("确认将该用户从你的黑名单中移除？"), this, QString(),
                                   {QStringLiteral("确定"), QStringLiteral("取消")});
    } else {
        _alert = new pf::AlertView(
            QStringLiteral("拉入黑名单"),
            QStringLiteral("你和TA将解除关注关系，并且TA将不能关注你，给你发评论、发私信、打招呼等"), this,
            QString(), {QStringLiteral("拉入黑名单"), QStringLiteral("取消")});
    }
    _alert->show();
}

void GXBlackListController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _alert) return;
    _alert = nullptr;
    // On confirmation _user stays set while the request runs, because defriend receives a
    // reference into it; the reply resets it. Any other button forgets the user here.
    if (index == 0 && _user) return defriend(*_user);
    _user.reset();
}

void GXBlackListController::defriend(const GXUserSocial& user) {
    showProgress();
    // The code is copied because the reply handler resets _user, which the user parameter may
    // refer to. The handler therefore uses the copy and not the parameter.
    const QString code = user.code();
    // The change asks to take off a user now on the blacklist and to put back one taken off.
    UserCenterService::pullBlack(this, code, !user.isDefriended(),
                                 [this, code](QString message, const ServiceFailure& failure) {
                                     hideProgress();
                                     _user.reset();
                                     using Layer = ServiceFailure::Layer;
                                     // A lost request or a failure in the Reply layer gets the
                                     // general network tip, and the rows stay as they were.
                                     if (failure.isTransport() || failure.layer() == Layer::Reply) {
                                         GXTipView::tipNetworkFail();
                                         return;
                                     }
                                     if (!failure) {
                                         // The row is found by code, since the list may have been
                                         // reloaded during the request. A user with the flag true
                                         // was sent as false, and flipping the flag makes the row
                                         // agree with that.
                                         for (GXUserSocial& row : _list->mutableRows())
                                             if (row.code() == code) row.setDefriended(!row.isDefriended());
                                         _list->table()->reloadData();
                                     } else {
                                         // On a refusal the text made from the failure replaces
                                         // the message, and the rows are left unchanged.
                                         message = UserProfileService::refusalText(failure);
                                     }
                                     GXTipView::showWithTitle(message);
                                 });
}

#include "moc_GXBlackListController.cpp"
