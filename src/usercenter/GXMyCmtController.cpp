/*
 * Pages through one user's comments and lets the caller open or delete them. An empty user code
 * selects the current user's wording and page size, a filled one those for another person.
 * loadView builds the list and hands it lambdas for loading, cells, heights and taps; viewDidLoad
 * then sets title, page size and blank text and asks for the first page, so the user code has to
 * be set before the view loads. A deletion goes to the service first and touches the rows only
 * after it succeeded.
 */
#include "usercenter/GXMyCmtController.h"

#include "kit/GXActivity.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercomments/GXCellMyCmt.h"
#include "userrows/UserProfileService.h"
#include "users/GXUser.h"

GXMyCmtController::GXMyCmtController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的评论"));
}

// Gives back each indicator still counted here, such as that of a deletion whose reply has not
// come, so that GXActivity is not left showing.
GXMyCmtController::~GXMyCmtController() {
    while (_progressShown > 0) hideProgress();
}

void GXMyCmtController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::TimeStamp);
    _list->setSectionPerRow(true);
    _list->setSectionHeader(10, [] {
        auto* header = new pf::View();
        header->setBackgroundColor(Qt::transparent);
        return header;
    });
    _list->setStamp([](const Comment& comment) { return comment->timestamp.toString(); });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // The first page goes without a time stamp.
        UserCenterService::commentPage(
            this, _usercode,
            QString::fromLatin1(at.isNewer() ? UserCenterService::kPageNewer : UserCenterService::kPageOlder),
            at.replaces ? QString() : at.stamp,
            [done = std::move(done)](UserCenterService::CommentPage page, const ServiceFailure& failure) {
                // A reply without a list changes nothing, like a refusal.
                if (!failure && !page.hasList)
                    return done({}, ServiceFailure::reply(QStringLiteral("no list")));
                done(std::move(page.comments), failure);
            });
    });
    _list->setCellMaker(
        [this](pf::TableView* table, const Comment& comment, int) { return makeCell(table, comment); });
    _list->setRowHeight(
        [this](const Comment& comment, int) { return GXCellMyCmt::heightForMyCmt(*comment, isOther()); });
    _list->setTap([this](const Comment& comment, int) { open(*comment); });
    // A transport failure leaves the table's visibility as it was. After any other outcome the
    // table is hidden when the list has no rows and shown again once it has some.
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (!failure.isTransport()) _list->tableView()->setHidden(_list->rows().isEmpty());
    });
    view()->addSubview(_list);
}

void GXMyCmtController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = isOther() ? QStringLiteral("Ta的评论") : QStringLiteral("我的评论");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    _list->setPageSize(isOther() ? kOtherPageSize : kOwnPageSize);
    _list->setBlankText(isOther() ? QString() : QStringLiteral("您还没有发表任何评论"));
    _list->loadFirstPage();
}

void GXMyCmtController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// Pairs with showProgress. The guard keeps the count from going below zero, so a surplus call does
// not take down an indicator this screen never raised.
void GXMyCmtController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

pf::TableViewCell* GXMyCmtController::makeCell(pf::TableView* table, const Comment& comment) {
    auto* cell = static_cast<GXCellMyCmt*>(table->dequeueReusableCell(QStringLiteral("cellmycmt")));
    if (!cell) {
        cell = new GXCellMyCmt(QStringLiteral("cellmycmt"));
        cell->ivLocSub()->setHidden(true);
        cell->labLocSub()->setHidden(true);
    }
    cell->setComment(comment);
    return cell;
}

// Maps the comment's type to a screen and to the name of the property that receives linkid. Type
// "2" with linkid "57" pushes GXActivityDetailsViewController with activityId set to "57"; a type
// outside the table does nothing.
void GXMyCmtController::open(const GXMyCmt& comment) {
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
            // Runs before the outcome checks, so their early returns leave the indicator count
            // balanced.
            hideProgress();
            if (failure.isTransport()) return (void)GXTipView::tipNetworkFail();
            if (failure) return (void)GXTipView::showWithTitle(UserProfileService::refusalText(failure));
            GXTipView::showWithTitle(QStringLiteral("删除成功"));
            if (!_list) return;
            // The comparison is between shared pointers: the very object passed in is removed, not
            // another one with the same cmtid.
            _list->mutableRows().removeAll(comment);
            _list->table()->reloadData();
        });
}

#include "moc_GXMyCmtController.cpp"
