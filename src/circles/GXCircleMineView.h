#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXRefreshTable.h"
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
// once and then from the service (only once a login has succeeded); a circle left or joined anywhere
// leaves or joins them. A circle shows the unread mark
// when the reply says it has new posts or when a chat-room message for it came since its last tap.
//
// A refused or unreadable reply keeps the lists and the cache and shows its message (the network
// text without one). The circles are one list a pull-down loads again; this view lays its table
// out (a title row over each group, a blank row while there are none).
class GXCircleMineView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    using List = GXRefreshTable<GXCirclePtr>;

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
    List* list() const { return _list; }
    GXPullRefreshTableView* DataTable() const { return _list->tableView(); }
    pf::Label* blankLabel() const { return _blankLabel; }
    static bool isManaged(const GXCircleModel& circle);

    // Loads the circles again (offline: says so; signed out: nothing), unless a load runs.
    void loadCircleFromServer();
    void loadLocalData();
    void saveLocally();
    void circleNotification(const QVariantMap& userInfo);
    // A participation notice: a circle left goes from the lists at once, one joined loads them again.
    void participationChanged(const QVariantMap& userInfo);

    int numberOfSections(pf::TableView*) override { return 3; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void didMoveToSuperview() override;

private:
    // Applies a change to the rows of its circle (GXCircleApplicationsDecided,
    // GXCircleMemberBlacklisted: the member count; GXCircleEdited: the name and icon) and keeps them.
    template <typename Change>
    void rowChanged(const Change& change);
    // The reply's circles with their unread marks, managed ones first.
    GXCircleList takeReply(const GXCircleList& circles);
    // Splits the list's rows into the two groups.
    void split(const GXCircleList& circles);
    void showBlank();
    GXCirclePtr circleAt(const pf::IndexPath& indexPath) const;

    GXCircleMineViewDelegate* _delegate = nullptr;
    // The list's rows by group, as the table shows them.
    GXCircleList _arrManager;
    GXCircleList _arrJoin;
    QPointer<List> _list;
    pf::Label* _blankLabel;
    pf::ImageView* _blankImage;
};
