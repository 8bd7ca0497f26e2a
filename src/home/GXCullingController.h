#pragma once

#include "headlines/CullingClicking.h"
#include "headlines/GXCullingItem.h"
#include "kit/GXPagedList.h"
#include "router/GXObjectJumpController.h"

#include <QList>
#include <QPointer>

class GXPullRefreshTableView;
struct CullingReply;

// The curated list ("黑板报"): one row of tiles per curated entry, paged by the address each
// reply names; the first rows are kept for the next visit.
class GXCullingController : public GXObjectJumpController, public CullingClicking {
    Q_OBJECT
public:
    // Rows of entries, the same key as the headline page's pages (each reader skips the other's).
    static constexpr char kStoreKey[] = "cullinglist";
    static constexpr int kStoredRows = 20;

    explicit GXCullingController(QObject* parent = nullptr);
    ~GXCullingController() override;

    using Row = QList<GXCullingItem>;
    using List = GXPagedList<Row>;

    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    const QList<Row>& arrList() const { return _list->rows(); }
    QString nextPage() const { return _list ? _list->nextPath() : QString(); }

    void downloadCulling();
    void downloadMoreCulling();
    // Cancels the picture downloads of the rows on screen.
    void stopRequestInCell();

    // CullingClicking: types 1 to 7 and 9 open; takeaway entries and others do nothing.
    void cullingSquareViewDidClicked(CullingSquareView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure);
    pf::TableViewCell* makeCell(pf::TableView* table, const Row& row);
    void saveLocally() const;
    void loadLocalData();

    // Goes with the view, which may go before the screen.
    QPointer<List> _list;
};
