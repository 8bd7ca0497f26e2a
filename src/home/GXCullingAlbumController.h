#pragma once

#include "headlines/CullingClicking.h"
#include "headlines/GXCullingItem.h"
#include "home/GXCullingAlbum.h"
#include "kit/GXPagedList.h"
#include "kit/GXStatisticController.h"

#include <QColor>
#include <optional>

class GXPullRefreshTableView;
class ServiceFailure;

// A curated album: an optional cover tile, then rows of tiles in the mosaic the service names,
// further rows page by page from the address each reply names. A tile opens what it links to.
class GXCullingAlbumController : public GXStatisticController, public CullingClicking {
    Q_OBJECT
public:
    explicit GXCullingAlbumController(QObject* parent = nullptr);
    ~GXCullingAlbumController() override;

    // The entry that opened the page; its cullingid is the album id.
    const GXCullingItem& cullingItem() const { return _cullingItem; }
    void setCullingItem(const GXCullingItem& item) { _cullingItem = item; }

    // One row of the list: the album's head (title and cover, the cover row) or a block of tiles.
    struct Row {
        bool head = false;
        GXCullingAlbum album;  // the head's, without blocks
        GXCullingAlbumBlock block;
    };
    using List = GXPagedList<Row>;

    // The album shown: its head with the blocks of the list's rows.
    std::optional<GXCullingAlbum> album() const;
    QString nextPage() const { return _list ? _list->nextPath() : QString(); }
    QColor posterBGColor() const { return _posterBGColor; }
    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }

    // The first page (again), and the next page when there is one.
    void downloadAlbum();
    void downloadMore();

    void reloadButtonClicked(pf::Button* button) override;

    // CullingClicking
    void cullingAlbumSquareViewDidClicked(pf::View* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void place(QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor);
    void pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure);
    pf::TableViewCell* makeCell(pf::TableView* table, const Row& row);
    double rowHeight(const Row& row) const;
    bool hasPoster() const;
    // A refusal shows the service's message; anything else the network text.
    static void toastFailure(const ServiceFailure& failure);

    GXCullingItem _cullingItem;
    List* _list = nullptr;
    QColor _posterBGColor;
};
