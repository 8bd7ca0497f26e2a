#pragma once

#include "home/CullingClicking.h"
#include "home/GXCullingItem.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "router/GXObjectJumpController.h"

#include <QList>
#include <QPointer>

class GXPullRefreshTableView;
struct CullingReply;

// The curated list ("黑板报"): one row of tiles per curated entry, paged by the address each
// reply names; the first rows are kept for the next visit.
class GXCullingController : public GXObjectJumpController,
                            public GXPullRefreshTableViewDelegate,
                            public CullingClicking {
    Q_OBJECT
public:
    // Rows of entries, the same key as the headline page's pages (each reader skips the other's).
    static constexpr char kStoreKey[] = "cullinglist";
    static constexpr int kStoredRows = 20;

    explicit GXCullingController(QObject* parent = nullptr);
    ~GXCullingController() override;

    GXPullRefreshTableView* table() const { return _table; }
    const QList<QList<GXCullingItem>>& arrList() const { return _arrList; }
    QString nextPage() const { return _nextPage; }

    void downloadCulling();
    void downloadMoreCulling();
    // Cancels the picture downloads of the rows on screen.
    void stopRequestInCell();

    // CullingClicking: types 1 to 7 and 9 open; takeaway entries and others do nothing.
    void cullingSquareViewDidClicked(CullingSquareView* view) override;

    // GXPullRefreshTableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    enum class ReplyKind { First, Next };
    void readReply(const CullingReply& reply, ReplyKind kind);
    void finishLoading();
    void saveLocally() const;
    void loadLocalData();

    // Goes with the view, which may go before the screen.
    QPointer<GXPullRefreshTableView> _table;
    QList<QList<GXCullingItem>> _arrList;
    QString _nextPage;
    // The running first page's context: deleting it drops the answer.
    QPointer<QObject> _request;
};
