#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"

#include <QPointer>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

class GXCircleMineViewDelegate {
public:
    virtual ~GXCircleMineViewDelegate() = default;
    virtual void didClickCircle2(const QString& circleId) = 0;
};

// "我的圈子": the circles the user manages ("typeCircle" 1 or 3) and those joined, from the cache at
// once and then from the service (only once a login has succeeded). A circle shows the unread mark
// when the reply says it has new posts or when a chat-room message for it came since its last tap.
//
// A refused or unreadable reply keeps the lists and the cache and shows its message (the network
// text without one).
class GXCircleMineView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCacheKey = QStringLiteral("circleMineList");
    static inline const QString kCacheVersionKey = QStringLiteral("circleMineListversion");
    static inline const QString kReadFlagKey = QStringLiteral("circleMsgReadFlag");
    static inline const QString kChatroomNotice = QStringLiteral("chatroomMsg");

    explicit GXCircleMineView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXCircleMineView() override;

    GXCircleMineViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXCircleMineViewDelegate* delegate) { _delegate = delegate; }
    const GXCircleList& arrManager() const { return _arrManager; }
    const GXCircleList& arrJoin() const { return _arrJoin; }
    GXPullRefreshTableView* DataTable() const { return _table; }
    pf::Label* blankLabel() const { return _blankLabel; }
    int running() const { return _running; }
    static bool isManaged(const GXCircleModel& circle);

    void loadCircleFromServer();
    void loadLocalData();
    void saveLocally();
    void finishLoading();
    void circleNotification(const QVariantMap& userInfo);

    int numberOfSections(pf::TableView*) override { return 3; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override {
        loadCircleFromServer();
    }

protected:
    void didMoveToSuperview() override;

private:
    void takeReply(const GXCircleList& circles);
    GXCirclePtr circleAt(const pf::IndexPath& indexPath) const;

    GXCircleMineViewDelegate* _delegate = nullptr;
    GXCircleList _arrManager;
    GXCircleList _arrJoin;
    QPointer<GXPullRefreshTableView> _table;
    pf::Label* _blankLabel;
    pf::ImageView* _blankImage;
    int _running = 0;
};
