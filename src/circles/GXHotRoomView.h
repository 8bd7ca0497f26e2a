#pragma once

#include "circles/GXHotRoomCell.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"

#include <QPointer>

// The circles hot in the last 24 hours (one row of tiles) and the recommended circles (a row
// each), from the last lists kept in user defaults while the one request at a time runs.
class GXHotRoomView final : public pf::View,
                            public GXPullRefreshTableViewDelegate,
                            public GXHotRoomCellDelegate {
    Q_OBJECT
public:
    static inline const QString kHotKey = QStringLiteral("hotroomList");
    static inline const QString kRecommendKey = QStringLiteral("recommendList");
    static inline const QString kDefaultTitle = QStringLiteral("推荐圈子");

    explicit GXHotRoomView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXHotRoomView() override;

    GXHotRoomCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GXHotRoomCellDelegate* delegate) { _delegate = delegate; }
    const GXCircleList& room24Array() const { return _room24Array; }
    const GXCircleList& recommondArray() const { return _recommondArray; }
    QString headerTitle() const { return _headerTitle; }
    GXPullRefreshTableView* DataTable() const { return _table; }
    bool isRequestRunning() const { return _requestRunning; }

    void loadData();
    void downloadHotroom();
    void saveLocally();
    void loadLocalData();
    void finishLoading();
    void didTapOnRoom(const QString& circleId) override;

    int numberOfSections(pf::TableView*) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    double heightForFooter(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override { downloadHotroom(); }

protected:
    void didMoveToSuperview() override;

private:
    GXHotRoomCellDelegate* _delegate = nullptr;
    GXCircleList _room24Array;
    GXCircleList _recommondArray;
    QString _headerTitle = kDefaultTitle;
    QPointer<GXPullRefreshTableView> _table;
    bool _requestRunning = false;
};
