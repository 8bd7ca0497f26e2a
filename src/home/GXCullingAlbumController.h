#pragma once

#include "home/CullingClicking.h"
#include "home/GXCullingAlbum.h"
#include "home/GXCullingItem.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXStatisticController.h"

#include <QColor>
#include <optional>

class GXPullRefreshTableView;
class ServiceFailure;

// A curated album: an optional cover tile, then rows of tiles in the mosaic the service names,
// further rows page by page from the address each reply names. A tile opens what it links to.
class GXCullingAlbumController : public GXStatisticController,
                                 public GXPullRefreshTableViewDelegate,
                                 public CullingClicking {
    Q_OBJECT
public:
    explicit GXCullingAlbumController(QObject* parent = nullptr);
    ~GXCullingAlbumController() override;

    // The entry that opened the page; its cullingid is the album id.
    const GXCullingItem& cullingItem() const { return _cullingItem; }
    void setCullingItem(const GXCullingItem& item) { _cullingItem = item; }

    const std::optional<GXCullingAlbum>& album() const { return _album; }
    QString nextPage() const { return _nextPage; }
    QColor posterBGColor() const { return _posterBGColor; }
    GXPullRefreshTableView* table() const { return _table; }

    // The first page (again), and the next page when there is one.
    void downloadAlbum();
    void downloadMore();

    void reloadButtonClicked(pf::Button* button) override;

    // CullingClicking
    void cullingAlbumSquareViewDidClicked(CullingAlbumSquareView* view) override;

    // GXPullRefreshTableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    enum class PageKind { First, Further };
    void readPage(const GXCullingAlbumPage& page, PageKind kind);
    void finishLoading();
    // A refusal shows the service's message; anything else the network text.
    static void toastFailure(const ServiceFailure& failure);

    GXCullingItem _cullingItem;
    GXPullRefreshTableView* _table = nullptr;
    std::optional<GXCullingAlbum> _album;
    QString _nextPage;
    QColor _posterBGColor;
};
