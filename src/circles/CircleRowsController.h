#pragma once

#include "circles/CircleListJoin.h"
#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"

#include <QPointer>

// The common part of the screens that list circles with an operate button (search results and a
// category's circles): the paged list of circles (pages named by the server, no pull-down), their
// join road and the tap that opens a circle's page.
class CircleRowsController : public GXController {
    Q_OBJECT
public:
    using List = GXPagedList<GXCirclePtr>;

    explicit CircleRowsController(QObject* parent = nullptr);
    ~CircleRowsController() override;

    List* list() const { return _list; }
    const GXCircleList& rows() const;
    // The pull list of the rows.
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    CircleListJoin* join() const { return _join; }
    // The page the server named next; empty: none.
    QString nextPage() const { return _list ? _list->nextPath() : QString(); }

protected:
    // The list over `frame`, pull-down off; `load` asks for the first page (empty path) or the
    // named one.
    void makeList(
        const QRectF& frame,
        std::function<void(const QString& path, CommunityCall::Done<CircleTabService::CirclePage>)> load);
    pf::TableViewCell* makeCell(pf::TableView* tableView, const GXCirclePtr& circle);

    QPointer<List> _list;
    CircleListJoin* _join;
};
