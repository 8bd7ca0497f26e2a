#pragma once

#include "circles/CircleTabService.h"
#include "circles/GXHotRoomCell.h"
#include "kit/GXRefreshTable.h"
#include "platform/View.h"

#include <QPointer>

// The circles hot in the last 24 hours (one row of tiles) and the recommended circles (a row
// each), from the last lists kept in user defaults while the one request at a time runs. The
// recommended circles are one list a pull-down loads again; this view lays its table out.
class GXHotRoomView final : public pf::View,
                            public GXPullRefreshTableViewDelegate,
                            public GXHotRoomCellDelegate {
    Q_OBJECT
public:
    using List = GXRefreshTable<GXCirclePtr>;

    static inline const QString kHotKey = QStringLiteral("hotroomList");
    static inline const QString kRecommendKey = QStringLiteral("recommendList");
    static inline const QString kDefaultTitle = QStringLiteral("推荐圈子");

    explicit GXHotRoomView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXHotRoomView() override;

    GXHotRoomCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GXHotRoomCellDelegate* delegate) { _delegate = delegate; }
    const GXCircleList& room24Array() const { return _room24Array; }
    const GXCircleList& recommondArray() const { return _list->rows(); }
    QString headerTitle() const { return _headerTitle; }
    List* list() const { return _list; }
    GXPullRefreshTableView* DataTable() const { return _list->tableView(); }
    bool isRequestRunning() const { return _list->isLoading(); }

    // The kept lists and a load, unless the recommended circles are shown already.
    void loadData();
    void saveLocally();
    void loadLocalData();
    void didTapOnRoom(const QString& circleId) override;

    int numberOfSections(pf::TableView*) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    double heightForFooter(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void didMoveToSuperview() override;

private:
    GXHotRoomCellDelegate* _delegate = nullptr;
    GXCircleList _room24Array;
    QString _headerTitle = kDefaultTitle;
    QPointer<List> _list;
    // The answer the list is placing: its hot circles and title go with its rows.
    CircleTabService::HotLists _answer;
};
