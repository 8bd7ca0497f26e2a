#pragma once

#include "circles/CircleTabService.h"
#include "feed/DCDelegate.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"

#include <QPointer>

// What the recent-posts page tells the tab root besides the post rows' taps.
class GXCircleRecentPostViewDelegate : public DCDelegate {
public:
    virtual void didClickDynamic(const QString& postId) {}
};

// "刚刚发生": recent posts of recommended circles, newest first; more pages by the last post's
// timestamp until a short page. The first 20 posts are kept for the next start.
//
// Each refresh decides the end mark anew from its own page, and a load-more sent before a later
// refresh is dropped when it answers, so an old page never lands after a new first page.
class GXCircleRecentPostView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCacheKey = QStringLiteral("circlePostList");
    static inline const QString kCacheVersionKey = QStringLiteral("circlePostListversion");

    explicit GXCircleRecentPostView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXCircleRecentPostView() override;

    GXCircleRecentPostViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXCircleRecentPostViewDelegate* delegate) { _delegate = delegate; }
    const QList<std::shared_ptr<GXDynamicPost>>& arrPost() const { return _arrPost; }
    GXPullRefreshTableView* DataTable() const { return _table; }
    bool hasGetNilList() const { return _hasGetNilList; }
    int running() const { return _running; }

    void downloadLatest();
    void downloadMore();
    void downloadRecommend(const QString& action, const QString& timestamp);
    void saveLocally();
    void loadLocalData();
    void finishLoading();

    int numberOfSections(pf::TableView*) override;
    int numberOfRows(pf::TableView*, int) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 5; }
    pf::View* viewForHeader(pf::TableView*, int) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override { downloadLatest(); }
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override;

protected:
    void didMoveToSuperview() override;

private:
    void pageArrived(const QString& action, int generation, const CircleTabService::RecentPage& page,
                     const ServiceFailure& failure);

    GXCircleRecentPostViewDelegate* _delegate = nullptr;
    QList<std::shared_ptr<GXDynamicPost>> _arrPost;
    QPointer<GXPullRefreshTableView> _table;
    bool _hasGetNilList = false;
    int _generation = 0;  // counts refreshes
    int _running = 0;
};
