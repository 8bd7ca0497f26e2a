#include "usercenter/GXBlackListController.h"

#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "usercenter/UserCenterScreens.h"
#include "usercenter/UserCenterService.h"

namespace {

constexpr char kBlackListCellId[] = "BlackListCell";
constexpr double kBlackListRowHeight = 80;
constexpr double kBlackListHeaderHeight = 4;

}  // namespace

GXBlackListController::GXBlackListController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("黑名单管理"));
}

GXBlackListController::~GXBlackListController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

void GXBlackListController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    _table->setLoadMoreEnabled(false);
    view()->addSubview(_table);
    _labBlank =
        blankLabelWithFrame(view()->bounds(), QStringLiteral("白纸一张\n还没有被你加入黑名单的用户哦！"));
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXBlackListController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("黑名单管理"));
    if (navbar()) navbar()->setTitle(QStringLiteral("黑名单管理"));
    showBackToRootButton();
}

void GXBlackListController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    downloadList();
}

void GXBlackListController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXBlackListController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXBlackListController::downloadList() {
    showProgress();
    UserCenterService::blackList(this, [this](QList<GXUserSocial> users, const ServiceFailure& failure) {
        hideProgress();
        using Layer = ServiceFailure::Layer;
        if (failure.isTransport() || failure.layer() == Layer::Reply) {
            GXTipView::tipNetworkFail();
            finishLoading();
            return;
        }
        // A refused list keeps the rows it had.
        if (!failure) _arrUser = std::move(users);
        configUI();
    });
}

void GXBlackListController::configUI() {
    finishLoading();
    if (_labBlank) _labBlank->setHidden(!_arrUser.isEmpty());
}

void GXBlackListController::finishLoading() {
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

int GXBlackListController::numberOfRows(pf::TableView*, int) { return int(_arrUser.size()); }

pf::TableViewCell* GXBlackListController::cellForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    auto* cell =
        static_cast<BlackListCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kBlackListCellId)));
    if (!cell) {
        cell = new BlackListCell(QString::fromLatin1(kBlackListCellId));
        cell->setDelegate(this);
    }
    cell->loadUser(_arrUser.at(indexPath.row));
    const int count = int(_arrUser.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXBlackListController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return kBlackListRowHeight;
}

double GXBlackListController::heightForHeader(pf::TableView*, int) { return kBlackListHeaderHeight; }

pf::View* GXBlackListController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXBlackListController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _arrUser.size()) return;
    navigateToUserDetail(_arrUser.at(indexPath.row).code());
}

void GXBlackListController::navigateToUserDetail(const QString& code) {
    openUserPage(navigationController(), code);
}

void GXBlackListController::onHeadClicked(const QString& userCode) {
    for (const GXUserSocial& user : _arrUser)
        if (user.code() == userCode) return navigateToUserDetail(userCode);
}

void GXBlackListController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    downloadList();
}

void GXBlackListController::blackListCellDidDefriendButtonClicked(BlackListCell* cell) {
    if (!_table || !cell) return;
    const auto indexPath = _table->table()->indexPathForCell(cell);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= _arrUser.size()) return;
    showDefriendAlert(_arrUser.at(indexPath->row));
}

void GXBlackListController::showDefriendAlert(const GXUserSocial& user) {
    _user = user;
    if (_alert) _alert->setDelegate(nullptr);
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
    if (index == 0 && _user) return defriend(*_user);
    _user.reset();
}

void GXBlackListController::defriend(const GXUserSocial& user) {
    showProgress();
    const QString code = user.code();
    // The change asks to take off a user now on the blacklist and to put back one taken off.
    UserCenterService::pullBlack(this, code, !user.isDefriended(),
                                 [this, code](QString message, const ServiceFailure& failure) {
                                     hideProgress();
                                     _user.reset();
                                     using Layer = ServiceFailure::Layer;
                                     if (failure.isTransport() || failure.layer() == Layer::Reply) {
                                         GXTipView::tipNetworkFail();
                                         return;
                                     }
                                     if (!failure) {
                                         for (GXUserSocial& row : _arrUser)
                                             if (row.code() == code) row.setDefriended(!row.isDefriended());
                                         if (_table) _table->table()->reloadData();
                                     } else {
                                         message = UserCenterService::refusalText(failure);
                                     }
                                     GXTipView::showWithTitle(message);
                                 });
}
