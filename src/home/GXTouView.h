#pragma once

#include "home/CullingReply.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QPointer>

class CullingClicking;
class GXPullRefreshTableView;

// The headline page of the curated selection: a list that pages by its own height, each page one
// reply of the headline service, a full-width poster over three rows of tiles. It keeps one page
// ahead of the reader, refreshes on a pull-down and stores the first page for the next start.
//
// The host sets itself as delegate (taps on tiles and posters reach it), calls downloadCulling()
// (or loadData() to show the stored pages first) and finishLoading() when it comes on screen.
class GXTouView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    // One page: its poster and its rows of tiles.
    struct Page {
        GXCullingItem poster;
        QList<QList<GXCullingItem>> rows;
    };
    // The stored pages (at most kStoredPages) and the application version they were stored with.
    static constexpr char kStoreKey[] = "cullinglist";
    static constexpr char kStoreVersionKey[] = "cullinglistversion";

    explicit GXTouView(const QRectF& frame = {});
    ~GXTouView() override;

    GXPullRefreshTableView* DataTable() const { return _dataTable; }
    CullingClicking* delegate() const { return _delegate; }
    // Not owned; handed to every row and so to every tile.
    void setDelegate(CullingClicking* delegate);
    const QList<GXCullingItem>& postArray() const { return _postArray; }
    const QList<Page>& pageList() const { return _pageList; }
    QString nextPage() const { return _nextPage; }
    bool isLoadingFirstPage() const { return !_request.isNull(); }
    bool didTrigPullUp() const { return _didTrigPullUp; }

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

    // GXPullRefreshTableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;

protected:
    void didMoveToSuperview() override;

private:
    enum class ReplyKind { First, Next };
    void readReply(const CullingReply& reply, ReplyKind kind);

    GXPullRefreshTableView* _dataTable;
    QList<Page> _pageList;
    QList<GXCullingItem> _postArray;
    QString _nextPage;
    // The running first-page request's context: deleting it drops the answer.
    QPointer<QObject> _request;
    bool _didTrigPullUp = false;
    CullingClicking* _delegate = nullptr;
};
