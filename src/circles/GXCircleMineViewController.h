#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"

#include <QPointer>

// A user's circles ("我的圈子" for the current user, "Ta的圈子" for anybody else), page by page,
// each with its picture and pending-applications badge; a tap opens the circle's page. Pages as
// the server names them; a transport failure says "服务器连接失败" and keeps the rows.
class GXCircleMineViewController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString codeUser READ codeUser WRITE setCodeUser)
public:
    using List = GXPagedList<GXCirclePtr>;

    explicit GXCircleMineViewController(QObject* parent = nullptr);
    ~GXCircleMineViewController() override;

    QString codeUser() const { return _codeUser; }
    void setCodeUser(const QString& code) { _codeUser = code; }
    List* list() const { return _list; }
    const GXCircleList& mineDataSourceArray() const;
    // The page the server named next; empty: none.
    QString mineNextPageAction() const { return _list ? _list->nextPath() : QString(); }
    QString titleText() const;
    QString blankText() const;

    // The first page again (after an edit on a circle's page).
    void loadMineCircleFromServer();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::TableViewCell* makeCell(pf::TableView* tableView, const GXCirclePtr& circle, int row);
    void open(const GXCirclePtr& circle);

    QString _codeUser;
    QPointer<List> _list;
};
