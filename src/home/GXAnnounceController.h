#pragma once

#include "home/AnnounceSegment.h"
#include "home/AnnounceSubscription.h"
#include "home/NewsReadInfo.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"

#include <QPointer>

#include <memory>
#include <vector>

// The announcements of one application: one paged list per subscribed source with the source bar
// above, as the news list. Load-more continues from the number of items held and ends with the
// first short page; the newest update time per source goes to "announcereadinfo", the page
// timestamp to AnnounceManager under the application.
class GXAnnounceController : public GXController,
                             public pf::ScrollViewDelegate,
                             public AnnounceSegmentDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 appid READ appid WRITE setAppid)
    Q_PROPERTY(QString navtitle READ navtitle WRITE setNavtitle)
public:
    static constexpr char kRSSChangedNotification[] = "GXAnnounceRSSChangedNotification";

    explicit GXAnnounceController(QObject* parent = nullptr);
    ~GXAnnounceController() override;

    qint64 appid() const { return _appid; }
    void setAppid(qint64 appid) { _appid = appid; }
    QString navtitle() const { return _navtitle; }
    void setNavtitle(const QString& navtitle) { _navtitle = navtitle; }

    void downloadFirstAnnounce();
    void downloadAnnouncesWithSubscription(AnnounceSubscription* subscription);
    void downloadMoreAnnouncesWithSubscription(AnnounceSubscription* subscription);
    void refreshTable();
    void loadCurrentSegmentData();
    GXPullRefreshTableView* currentTableView() const;
    AnnounceSubscription::List* currentList() const;
    AnnounceSubscription* currentSubscription() const;

    AnnounceSegment* segment() const { return _segment; }
    pf::ScrollView* pages() const { return _scroll; }
    pf::Label* labBlank() const { return _labBlank; }
    QList<GXPullRefreshTableView*> arrTables() const;
    const QList<NewsUnreadMark>& arrUnread() const { return _arrUnread; }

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
    AnnounceSubscription::List* makeList(AnnounceSubscription* subscription, const QRectF& frame);
    void openAnnounce(const AnnounceSubscription::Item& item);

    qint64 _appid = 0;
    QString _navtitle;
    QPointer<AnnounceSegment> _segment;
    QPointer<pf::ScrollView> _scroll;
    QPointer<pf::Label> _labBlank;
    std::vector<std::unique_ptr<AnnounceSubscription>> _arrSubscription;
    QList<NewsUnreadMark> _arrUnread;
    bool _needRefresh = false;
    QPointer<QObject> _generation;
};
