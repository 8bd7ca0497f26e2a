#pragma once

#include "feed/DCDelegate.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"

#include <QList>
#include <QPointer>

#include <memory>

class GXDynamicPost;
class GXPullRefreshTableView;
struct RecommendPage;

// What the recommended-posts page tells its host: the post cells' taps, and a tapped row.
class GXChuanViewDelegate : public DCDelegate {
public:
    virtual void didClickDynamic(const QString& postid) {}
};

// The recommended posts as a page of the selection screen: a refresh rebuilds the list from the
// top, paging appends older posts, and the last list received is kept for the next start.
class GXChuanView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    // The archived first posts of the last refresh (at most kStoredPosts).
    static constexpr char kStoreKey[] = "chuanmenList";
    static constexpr int kStoredPosts = 20;

    explicit GXChuanView(const QRectF& frame = {});
    ~GXChuanView() override;

    GXPullRefreshTableView* DataTable() const { return _dataTable; }
    GXChuanViewDelegate* delegate() const { return _delegate; }
    // Not owned; also the delegate of every post cell.
    void setDelegate(GXChuanViewDelegate* delegate) { _delegate = delegate; }
    const QList<std::shared_ptr<GXDynamicPost>>& arrPost() const { return _arrPost; }
    bool hasGetNilList() const { return _hasGetNilList; }
    bool isLoading() const { return _loading > 0; }

    // Shows the stored posts and loads the first page, unless posts are shown already.
    void loadData();
    void downloadLatest();
    void downloadMore();

    void layoutSubviews() override;

    // GXPullRefreshTableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

private:
    void downloadRecommend(const QString& action, const QString& timestamp);
    void readPage(const RecommendPage& page, const QString& action, const QString& timestamp);
    void saveLocally() const;
    QList<std::shared_ptr<GXDynamicPost>> loadLocalData() const;

    GXPullRefreshTableView* _dataTable;
    QList<std::shared_ptr<GXDynamicPost>> _arrPost;
    GXChuanViewDelegate* _delegate = nullptr;
    bool _hasGetNilList = false;
    int _loading = 0;
};
