#include "usercenter/GXMyCmtController.h"

#include "kit/GXActivity.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercenter/GXCellMyCmt.h"
#include "users/GXUser.h"

GXMyCmtController::GXMyCmtController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的评论"));
}

GXMyCmtController::~GXMyCmtController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void GXMyCmtController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(view()->bounds(), QString());
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXMyCmtController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = isOther() ? QStringLiteral("Ta的评论") : QStringLiteral("我的评论");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageNewer), QString());
}

void GXMyCmtController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXMyCmtController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXMyCmtController::downloadWithAction(const QString& action, const QString& timestamp) {
    showProgress();
    UserCenterService::commentPage(
        this, _usercode, action, timestamp,
        [this, action, timestamp](UserCenterService::CommentPage page, const ServiceFailure& failure) {
            hideProgress();
            if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
            if (failure.layer() == ServiceFailure::Layer::Network ||
                failure.layer() == ServiceFailure::Layer::HTTPStatus) {
                GXTipView::tipNetworkFail();
                finishLoading();
                return;
            }
            if (!failure) parseListData(page, action, timestamp);
            if (_table) {
                _table->table()->reloadData();
                _table->setHidden(_arrCmt.isEmpty());
            }
            _labBlank->setHidden(!_arrCmt.isEmpty());
            _labBlank->setText(isOther() ? QString() : QStringLiteral("您还没有发表任何评论"));
            finishLoading();
        });
}

void GXMyCmtController::parseListData(const UserCenterService::CommentPage& page, const QString& action,
                                      const QString& timestamp) {
    if (!page.hasList) return;
    if (action == QLatin1String(UserCenterService::kPageOlder)) {
        _arrCmt.append(page.comments);
    } else {
        _arrCmt = page.comments + _arrCmt;
        if (GXUserValues::integerValue(timestamp) != 0) return;
    }
    if (page.comments.size() < (isOther() ? kOtherPageSize : kOwnPageSize)) {
        _hasGetNilList = true;
        if (_table) _table->setLoadMoreEnabled(false);
    }
}

void GXMyCmtController::finishLoading() {
    if (!_table) return;
    if (_hasGetNilList) _table->setLoadMoreEnabled(false);
    _table->pullRefreshTableViewDidFinishedLoading();
}

void GXMyCmtController::reloadTableViewDataSource() {
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageNewer),
                       _arrCmt.isEmpty() ? QStringLiteral("0") : _arrCmt.first()->timestamp.toString());
}

void GXMyCmtController::reloadMore() {
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageOlder),
                       _arrCmt.isEmpty() ? QStringLiteral("0") : _arrCmt.last()->timestamp.toString());
}

pf::TableViewCell* GXMyCmtController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell = static_cast<GXCellMyCmt*>(tableView->dequeueReusableCell(QStringLiteral("cellmycmt")));
    if (!cell) {
        cell = new GXCellMyCmt(QStringLiteral("cellmycmt"));
        cell->ivLocSub()->setHidden(true);
        cell->labLocSub()->setHidden(true);
    }
    cell->setComment(_arrCmt.at(indexPath.section));
    return cell;
}

double GXMyCmtController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return GXCellMyCmt::heightForMyCmt(*_arrCmt.at(indexPath.section), isOther());
}

pf::View* GXMyCmtController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXMyCmtController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= _arrCmt.size()) return;
    const GXMyCmt& comment = *_arrCmt.at(indexPath.section);
    static const QMap<QString, QPair<QString, QString>> kTargets{
        {QStringLiteral("1"), {QStringLiteral("DynamicDetailController"), QStringLiteral("initpostid")}},
        {QStringLiteral("2"),
         {QStringLiteral("GXActivityDetailsViewController"), QStringLiteral("activityId")}},
        {QStringLiteral("3"), {QStringLiteral("GXCullingSubjectController"), QStringLiteral("subjectid")}}};
    const auto target = kTargets.find(comment.type);
    if (target == kTargets.end()) return;
    GXScreenRegistry::pushScreen(navigationController(), target->first, {{target->second, comment.linkid}});
}

void GXMyCmtController::didSelectDeleteMyComment(const std::shared_ptr<GXMyCmt>& comment) {
    if (!comment) return;
    showProgress();
    UserCenterService::deleteComment(
        this, comment->cmtid, [this, comment](QString message, const ServiceFailure& failure) {
            hideProgress();
            if (failure.layer() == ServiceFailure::Layer::Network ||
                failure.layer() == ServiceFailure::Layer::HTTPStatus)
                return (void)GXTipView::tipNetworkFail();
            if (failure) return (void)GXTipView::showWithTitle(UserCenterService::refusalText(failure));
            GXTipView::showWithTitle(QStringLiteral("删除成功"));
            _arrCmt.removeAll(comment);
            if (_table) _table->table()->reloadData();
        });
}

void GXMyCmtController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    reloadTableViewDataSource();
}

bool GXMyCmtController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXMyCmtController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}
