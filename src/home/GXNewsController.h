#pragma once

#include "home/AnnounceSegment.h"
#include "home/NewsReadInfo.h"
#include "home/NewsSubscription.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"

#include <QPointer>

#include <memory>
#include <vector>

// Campus news: one paged list per subscribed source, side by side, with the source bar above.
// Only the first source's page comes with the first request; the others load when first shown.
// The newest item time per source goes to "newsreadinfo", the page timestamp to NewsManager.
class GXNewsController : public GXController, public pf::ScrollViewDelegate, public AnnounceSegmentDelegate {
    Q_OBJECT
public:
    static constexpr char kRSSChangedNotification[] = "GXNewsRSSChangedNotification";
    static constexpr double kSegmentHeight = 40;

    explicit GXNewsController(QObject* parent = nullptr);
    ~GXNewsController() override;

    void downloadFirstNews();
    void downloadNewssWithSubscription(NewsSubscription* subscription);
    void downloadMoreNewssWithSubscription(NewsSubscription* subscription);
    void refreshTable();
    void loadCurrentSegmentData();
    GXPullRefreshTableView* currentTableView() const;
    NewsSubscription::List* currentList() const;
    NewsSubscription* currentSubscription() const;

    AnnounceSegment* segment() const { return _segment; }
    pf::ScrollView* pages() const { return _scroll; }
    pf::Label* labBlank() const { return _labBlank; }
    QList<GXPullRefreshTableView*> arrTables() const;
    const std::vector<std::unique_ptr<NewsSubscription>>& arrSubscription() const { return _arrSubscription; }
    const QList<NewsUnreadMark>& arrUnread() const { return _arrUnread; }
    bool needRefresh() const { return _needRefresh; }

    // AnnounceSegmentDelegate
    void announceSegmentDidSelectItemAtIndex(AnnounceSegment* segment, int index) override;
    // pf::ScrollViewDelegate: the paged sources.
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void configSegment();
    void configTables();
    void refreshAllView();
    void mergeUnreadAndSave();
    NewsSubscription::List* makeList(NewsSubscription* subscription, const QRectF& frame);
    void openNews(const NewsSubscription::Item& item);
    bool owns(NewsSubscription* subscription) const;

    QPointer<AnnounceSegment> _segment;
    QPointer<pf::ScrollView> _scroll;
    QPointer<pf::Label> _labBlank;
    std::vector<std::unique_ptr<NewsSubscription>> _arrSubscription;
    QList<NewsUnreadMark> _arrUnread;
    bool _needRefresh = false;
    // Replies of an earlier first load are dropped with it.
    QPointer<QObject> _generation;
};
