#pragma once

#include "headlines/CullingReply.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"
#include "services/ServiceFailure.h"

#include <QList>

class CullingClicking;
class GXPullRefreshTableView;

// The headline page of the curated selection: a list that pages by its own height, each page one
// reply of the headline service, a full-width poster over three rows of tiles. It keeps one page
// ahead of the reader, refreshes on a pull-down and stores the first page for the next start.
//
// The host sets itself as delegate (taps on tiles and posters reach it), calls downloadCulling()
// (or loadData() to show the stored pages first) and finishLoading() when it comes on screen.
class GXTouView final : public pf::View {
    Q_OBJECT
public:
    // One page: its poster and its rows of tiles.
    struct Page {
        GXCullingItem poster;
        QList<QList<GXCullingItem>> rows;
    };
    // One row of the list: a page's poster or one row of its tiles. A loaded page's poster row
    // also brings the reply's posters until it is placed.
    struct Row {
        bool poster = false;
        QList<GXCullingItem> items;
        bool hasPosterList = false;
        QList<GXCullingItem> replyPosters;
    };
    using List = GXPagedList<Row>;
    // The stored pages (at most kStoredPages) and the application version they were stored with.
    static constexpr char kStoreKey[] = "cullinglist";
    static constexpr char kStoreVersionKey[] = "cullinglistversion";

    explicit GXTouView(const QRectF& frame = {});
    ~GXTouView() override;

    List* list() const { return _list; }
    GXPullRefreshTableView* DataTable() const { return _list->tableView(); }
    CullingClicking* delegate() const { return _delegate; }
    // Not owned; handed to every row and so to every tile.
    void setDelegate(CullingClicking* delegate);
    const QList<GXCullingItem>& postArray() const { return _postArray; }
    // The pages shown, from the list's rows.
    QList<Page> pageList() const;
    QString nextPage() const { return _list->nextPath(); }
    bool isLoadingFirstPage() const { return _list->isLoading(GXPageDirection::Newer); }
    bool didTrigPullUp() const { return _list->isLoading(GXPageDirection::Older); }

    // Shows the stored pages and loads the first page, unless posters are already there.
    void loadData();
    // The first page; nothing while one is loading.
    void downloadCulling();
    // Loads the next page when the reader is on the last page loaded (or at once with force).
    void loadNextInAdvance(bool force);
    void downloadMoreCulling();
    // Ends the list's loading states and reloads it.
    void finishLoading();
    void saveLocally() const;
    void loadLocalData();

    // Stands in for a missing poster: the default picture, never downloaded.
    static GXCullingItem placeholderPoster();
    // Height of the poster row on this screen.
    static double posterHeight();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void place(QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor);
    void pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure);
    pf::TableViewCell* makeCell(pf::TableView* table, const Row& row);

    List* _list;
    QList<GXCullingItem> _postArray;
    CullingClicking* _delegate = nullptr;
};
