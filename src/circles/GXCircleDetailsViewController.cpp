#include "circles/GXCircleDetailsViewController.h"

#include "circles/CirclesService.h"
#include "circles/GXCircleJoinRoad.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"

namespace {

constexpr char kCircleHeaderCellId[] = "circleHeaderCell";
constexpr char kCirclePostCellId[] = "circlePostCell";
constexpr double kCircleHeaderHeight = 123;
constexpr double kCircleCountRowHeight = 30;
constexpr double kCirclePostRowHeight = 60;
constexpr double kCircleEmptyRowHeight = 185;

bool circleTransportFailure(const ServiceFailure& failure) {
    return failure.layer() == ServiceFailure::Layer::Network ||
           failure.layer() == ServiceFailure::Layer::HTTPStatus;
}

}  // namespace

GXCircleDetailsViewController::GXCircleDetailsViewController(QObject* parent) : GXController(parent) {
    // Joins and quits anywhere in the application; the registration ends with the page.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, GXCircleJoinRoad::kParticipationNotice, [this](const pf::Notification& notice) {
            GXCircleJoinRoad::applyParticipation(*_model, notice.userInfo);
        });
}

GXCircleDetailsViewController::~GXCircleDetailsViewController() {
    // Requests tied to the page are cancelled with it: their progress goes now.
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_joinAlert) _joinAlert->setDelegate(nullptr);
}

void GXCircleDetailsViewController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    _table->setHidden(true);
    view()->addSubview(_table);
}

void GXCircleDetailsViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setStrPageName(QStringLiteral("%1详情").arg(QStringLiteral("圈子")));
    _model->mdlId = _circleId;
    loadCircleDetailsFromServer();
}

void GXCircleDetailsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleDetailsViewController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleDetailsViewController::finishLoading() {
    if (!_table) return;
    const Order order = _lists.current();
    _table->setLoadMoreEnabled(!_lists.atEnd(order) && !_lists.posts(order).isEmpty());
    _table->pullRefreshTableViewDidFinishedLoading();
}

void GXCircleDetailsViewController::loadCircleDetailsFromServer() {
    showProgress();
    _lists.setCurrent(Order::Reply);
    const int token = _lists.beginRequest(Order::Reply);
    CirclesService::circleDetail(this, _circleId, _source, _objectid,
                                 [this, token](CirclesService::Detail detail, const ServiceFailure& failure) {
                                     hideProgress();
                                     if (circleTransportFailure(failure)) {
                                         GXTipView::tipNetworkFail();
                                         finishLoading();
                                         return;
                                     }
                                     if (failure) {
                                         const QString text = CirclesService::refusalText(failure);
                                         if (text.isEmpty())
                                             GXTipView::tipNetworkFail();
                                         else
                                             GXTipView::showWithTitle(text);
                                         finishLoading();
                                         return;
                                     }
                                     _detailLoaded = true;
                                     if (_table) _table->setHidden(false);
                                     if (detail.numPost) _lists.setCounter(Order::Reply, *detail.numPost);
                                     if (!detail.circle.isEmpty()) _model->fillFromDetailDict(detail.circle);
                                     _lists.applyFirstPage(Order::Reply, token, detail.page);
                                     setTitle(_model->mdlName);
                                     if (navbar()) navbar()->setTitle(_model->mdlName);
                                     finishLoading();
                                 });
}

void GXCircleDetailsViewController::postAdded() { refreshPosts(); }

void GXCircleDetailsViewController::refreshPosts() {
    const Order order = _lists.current();
    const int token = _lists.beginRequest(order);
    showProgress();
    CirclesService::posts(this, _circleId, order, QVariant(),
                          [this, order, token](GXCirclePostPage page, const ServiceFailure& failure) {
                              postsArrived(order, token, true, page, failure);
                          });
}

void GXCircleDetailsViewController::refreshData() {
    _lists.clearEssence();
    refreshPosts();
}

void GXCircleDetailsViewController::loadMorePosts() {
    const Order order = _lists.current();
    const int token = _lists.beginRequest(order);
    showProgress();
    CirclesService::posts(this, _circleId, order, _lists.nextPageTime(order),
                          [this, order, token](GXCirclePostPage page, const ServiceFailure& failure) {
                              postsArrived(order, token, false, page, failure);
                          });
}

void GXCircleDetailsViewController::postsArrived(Order order, int token, bool firstPage,
                                                 const GXCirclePostPage& page,
                                                 const ServiceFailure& failure) {
    hideProgress();
    if (failure) {
        // A refused first page keeps the list; only a failed first page says so.
        if (firstPage && circleTransportFailure(failure)) GXTipView::tipNetworkFail();
        finishLoading();
        return;
    }
    if (firstPage)
        _lists.applyFirstPage(order, token, page);
    else
        _lists.applyNextPage(order, token, page);
    finishLoading();
}

void GXCircleDetailsViewController::selectOrder(Order order) {
    _lists.setCurrent(order);
    if (_lists.posts(order).isEmpty())
        refreshPosts();
    else
        finishLoading();
}

void GXCircleDetailsViewController::join() {
    using Step = GXCircleJoinRoad::Step;
    const auto decision =
        GXCircleJoinRoad::decide(_model->memberState(), _model->canJoin(), _model->rangeValue());
    if (decision.step == Step::Toast) GXTipView::showWithTitle(decision.text);
    if (decision.step != Step::AlertJoin && decision.step != Step::AlertApply) return;
    _joinAlertApplies = decision.step == Step::AlertApply;
    const QStringList buttons = _joinAlertApplies
                                    ? QStringList{QStringLiteral("是"), QStringLiteral("否")}
                                    : QStringList{QStringLiteral("加入"), QStringLiteral("取消")};
    _joinAlert = new pf::AlertView(decision.text, QString(), this, QString(), buttons);
    _joinAlert->show();
}

void GXCircleDetailsViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _joinAlert || index != 0) return;
    if (!_joinAlertApplies) {
        joinRequest();
        return;
    }
    // The application page of this circle; a success there makes the user's application pending.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXCircleApplyJoinViewController"),
                                 {{QStringLiteral("circleId"), _circleId}});
}

void GXCircleDetailsViewController::joinRequest() {
    showProgress();
    CirclesService::join(this, _model->mdlId,
                         [this](CirclesService::JoinResult result, const ServiceFailure& failure) {
                             hideProgress();
                             if (failure) {
                                 GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                                 return;
                             }
                             GXTipView::showWithTitle(result.text);
                             if (!result.accepted) return;
                             GXCircleJoinRoad::applyJoinOrQuit(*_model);
                             GXCircleJoinRoad::postParticipation(_model->mdlId, _model->relation);
                             if (_table) _table->reloadTableViewData();
                         });
}

int GXCircleDetailsViewController::numberOfRows(pf::TableView*, int section) {
    if (section == 0) return 1;
    const Order order = _lists.current();
    const int posts = int(_lists.posts(order).size());
    return 1 + int(_lists.visibleStickPosts(order).size()) + (posts > 0 ? posts : 1);
}

double GXCircleDetailsViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) return kCircleHeaderHeight;
    if (indexPath.row == 0) return kCircleCountRowHeight;
    const Order order = _lists.current();
    const int sticks = int(_lists.visibleStickPosts(order).size());
    if (indexPath.row > sticks && _lists.posts(order).isEmpty()) return kCircleEmptyRowHeight;
    return kCirclePostRowHeight;
}

pf::TableViewCell* GXCircleDetailsViewController::cellForRow(pf::TableView* tableView,
                                                             const pf::IndexPath& indexPath) {
    const QString identifier =
        QString::fromLatin1(indexPath.section == 0 ? kCircleHeaderCellId : kCirclePostCellId);
    auto* cell = tableView->dequeueReusableCell(identifier);
    if (!cell) cell = new pf::TableViewCell(pf::TableViewCell::Style::Subtitle, identifier);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(_model->mdlDescription.isEmpty()
                                       ? QStringLiteral("该%1还没有介绍").arg(QStringLiteral("圈子"))
                                       : _model->mdlDescription);
        cell->detailTextLabel()->setText(
            QStringLiteral("%1  %2人").arg(_model->mdlNameCreator, _model->mdlNumberMember.toString()));
        return cell;
    }
    const Order order = _lists.current();
    const auto sticks = _lists.visibleStickPosts(order);
    const auto& posts = _lists.posts(order);
    if (indexPath.row == 0) {
        cell->textLabel()->setText(QStringLiteral("帖子 %1").arg(_lists.counter(order)));
        cell->detailTextLabel()->setText(QString());
    } else if (indexPath.row <= sticks.size()) {
        const GXCircleStickModel& stick = sticks.at(indexPath.row - 1);
        cell->textLabel()->setText(stick.title);
        cell->detailTextLabel()->setText(stick.content);
    } else if (posts.isEmpty()) {
        cell->textLabel()->setText(QStringLiteral("圈子刚起步，还没有内容哦！"));
        cell->detailTextLabel()->setText(QString());
    } else {
        const auto& post = posts.at(indexPath.row - 1 - sticks.size());
        cell->textLabel()->setText(post ? post->post.title : QString());
        cell->detailTextLabel()->setText(post ? post->post.content : QString());
    }
    return cell;
}

void GXCircleDetailsViewController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    refreshPosts();
}

bool GXCircleDetailsViewController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_lists.posts(_lists.current()).isEmpty()) {
        finishLoading();
        return false;
    }
    loadMorePosts();
    return true;
}

bool GXCircleDetailsViewController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}
