/*
 * Shows announcements as side-by-side pages, one list per source, kept in step with a segment bar.
 * One first request brings the sources and the first source's page; its reply rebuilds the
 * subscriptions, the unread marks, the bar and the lists, in that order. Other sources are loaded
 * when they are selected, by tap or by swipe, and still hold no items. The segment's selected
 * index decides which subscription is current, and the refresh and load methods go through it. A
 * change of subscriptions is only noted when it is announced and leads to a reload when the page
 * next appears.
 */
#include "home/GXAnnounceController.h"

#include "home/ActivityHold.h"
#include "home/AnnounceManager.h"
#include "home/CellAnnouce.h"
#include "home/GXAnnounceDetailController.h"
#include "home/GXAnnounceRSSController.h"
#include "home/HomeService.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <cmath>

namespace {

const QString kAnnounceNoData = QStringLiteral("暂无数据");
const QString kAnnounceNoSubscription = QStringLiteral("您还没有订阅任何信息，\n请点击右上角订阅。");
constexpr double kAnnounceSegmentHeight = 40;
constexpr int kFullPage = 14;  // a page of more items counts as full

using AnnounceList = QList<AnnounceSubscription::Item>;

// Reads the first item instead of searching, so the items have to come newest first. An empty list
// or a null first item gives 0.
qint64 newestUpdate(const AnnounceList& items) {
    const auto& first = items.isEmpty() ? nullptr : items.first();
    return first ? first->updateTime : 0;
}

}  // namespace

GXAnnounceController::GXAnnounceController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("通知公告"));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kRSSChangedNotification), nullptr,
        [this](const pf::Notification&) { _needRefresh = true; });
}

GXAnnounceController::~GXAnnounceController() {
    // The observer's callback captures this, so it must not stay registered after the controller
    // is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void GXAnnounceController::loadView() {
    GXController::loadView();
    const QRectF bounds = view()->bounds();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat("f6f6f6"));
    const double top = navbar()->frame().bottom();
    _segment = new AnnounceSegment(QRectF(0, top, bounds.width(), kAnnounceSegmentHeight));
    _segment->setDelegate(this);
    // The bar stays hidden until a reply brings sources to choose from.
    _segment->setHidden(true);
    view()->addSubview(_segment);
    _scroll = new pf::ScrollView(QRectF(0, top + kAnnounceSegmentHeight, bounds.width(),
                                        bounds.height() - top - kAnnounceSegmentHeight));
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setShowsHorizontalScrollIndicator(false);
    // Paging stops the scroller on whole pages, which scrollViewDidEndDecelerating relies on to
    // turn an offset into an index.
    _scroll->setPagingEnabled(true);
    _scroll->setBounces(false);
    _scroll->setDelegate(this);
    view()->addSubview(_scroll);
    _labBlank = new pf::Label(contentRect());
    _labBlank->setTextAlignment(pf::TextAlignment::Center);
    _labBlank->setNumberOfLines(0);
    _labBlank->setBackgroundColor(Qt::transparent);
    _labBlank->setFont(pf::Font::systemFont(12));
    _labBlank->setHidden(true);
    // Added last, so the message lies above the scroller.
    view()->addSubview(_labBlank);
}

void GXAnnounceController::viewDidLoad() {
    GXController::viewDidLoad();
    navbar()->setTitle(_navtitle.isNull() ? QStringLiteral("通知公告") : _navtitle);
    // The button actions hold a guarded pointer, so a tap that arrives after the controller is
    // destroyed does nothing.
    QPointer<GXAnnounceController> self(this);
    navbar()->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control* sender) {
        if (self) self->back(sender);
    }));
    auto* editor = new pf::Button(QRectF(0, 0, 44, 44));
    editor->setImage(pf::Image::named("com_bt_ttb_shortcuton_normal"), pf::Control::Normal);
    editor->setImage(pf::Image::named("com_bt_ttb_shortcuton_normal"), pf::Control::Highlighted);
    editor->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (!self || !self->navigationController()) return;
        auto* rss = new GXAnnounceRSSController();
        rss->setAppid(self->_appid);
        self->navigationController()->pushViewController(rss, true);
    });
    navbar()->setRighView(editor);
    // The request uses the application id as it is now, so setAppid has to be called before the
    // view loads.
    downloadFirstAnnounce();
}

void GXAnnounceController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    if (_needRefresh) {
        // Cleared before the request, so a change announced while it is running sets the flag
        // again and causes another reload.
        _needRefresh = false;
        downloadFirstAnnounce();
    } else {
        refreshTable();
    }
}

void GXAnnounceController::downloadFirstAnnounce() {
    // Every round of requests gets its own context object, which is also handed to the page
    // requests of the lists. The old one is destroyed before the new round starts, and the parent
    // takes care of the last one.
    delete _generation.data();
    _generation = new QObject(this);
    auto hold = ActivityHold::show();
    HomeService::firstAnnounces(
        _appid, _generation,
        // A failed first load leaves no sources: the list asks for subscriptions, as for none.
        [hold, this](std::optional<AnnounceIndex> index, const ServiceFailure&) {
            _arrSubscription.clear();
            _arrUnread.clear();
            if (index) {
                const AnnounceList first = index->firstPage ? index->firstPage->items : AnnounceList();
                for (const ReadingSource& source : index->sources) {
                    auto subscription = std::make_unique<AnnounceSubscription>(source);
                    NewsUnreadMark mark{source.id, 0};
                    // The page in the reply belongs to the first source, recognised by the still
                    // empty array. With sources 5, 8 and 9, source 5 gets the page and a mark with
                    // its newest update time, while 8 and 9 start with a mark of 0.
                    if (_arrSubscription.empty()) {
                        subscription->setFirstPage(first);
                        if (!first.isEmpty()) mark.timestamp = newestUpdate(first);
                    }
                    _arrSubscription.push_back(std::move(subscription));
                    _arrUnread.append(mark);
                }
                // Merged once all sources have their marks, so that the saved set covers the whole
                // reply.
                mergeUnreadAndSave();
                if (index->firstPage && index->firstPage->timestamp)
                    AnnounceManager::saveTimestamp(*index->firstPage->timestamp, _appid);
            }
            refreshAllView();
            // Released after the views are rebuilt, on success and on failure alike.
            hold->release();
        });
}

void GXAnnounceController::downloadAnnouncesWithSubscription(AnnounceSubscription* subscription) {
    if (subscription && subscription->list()) subscription->list()->loadNewer();
}

void GXAnnounceController::downloadMoreAnnouncesWithSubscription(AnnounceSubscription* subscription) {
    if (subscription && subscription->list()) subscription->list()->loadOlder();
}

// Creates the list of one source and ties it to its subscription. The loader keeps the
// subscription as a plain pointer, so the subscription has to be alive whenever the list loads.
AnnounceSubscription::List* GXAnnounceController::makeList(AnnounceSubscription* subscription,
                                                           const QRectF& frame) {
    using List = AnnounceSubscription::List;
    auto* list = new List(frame, GXPageCursor::Shape::Offset);
    // A page of more than kFullPage items is full.
    list->setPageSize(kFullPage + 1);
    // A failed page leaves the list as it was and says nothing.
    list->setSilentOnFailure(true);
    list->setLoader([this, subscription](const GXPageCursor& at, List::Done done) {
        // While the subscription holds the page that came with the sources, the loader answers
        // with it at once and sends no request. Its mark and timestamp were already saved by
        // downloadFirstAnnounce.
        if (subscription->hasFirstPage()) return done(subscription->takeFirstPage(), {});
        const qint64 id0 = subscription->subscribeSource().id;
        // A reload asks from offset 0; a load of older items continues from the cursor's offset.
        HomeService::announcePage(id0, at.isNewer() ? 0 : at.offset, at.isNewer(), _generation,
                                  [this, done, id0, newer = at.isNewer()](std::optional<AnnouncePage> page,
                                                                          const ServiceFailure& failure) {
                                      // A missing page is passed on as a failure even when the
                                      // service gave no reason, so it can't be taken for an empty
                                      // page.
                                      if (!page)
                                          return done({}, failure ? failure : ServiceFailure::reply({}));
                                      const AnnounceList& items = page->items;
                                      // Only a reload moves the mark. Older pages start with older
                                      // items, and taking their time would set the mark back.
                                      if (newer && !items.isEmpty()) {
                                          for (NewsUnreadMark& mark : _arrUnread) {
                                              if (mark.id0 != id0) continue;
                                              mark.timestamp = newestUpdate(items);
                                              break;
                                          }
                                          mergeUnreadAndSave();
                                          if (page->timestamp)
                                              AnnounceManager::saveTimestamp(*page->timestamp, _appid);
                                      }
                                      // A reload that brings nothing leaves paging as it was.
                                      if (newer && items.isEmpty())
                                          return done(items, failure, GXPageEnd::Unchanged);
                                      done(items, failure);
                                  });
    });
    list->setCellMaker([](pf::TableView* table, const AnnounceSubscription::Item& item, int) {
        auto* cell = qobject_cast<CellAnnouce*>(table->dequeueReusableCell(QStringLiteral("annoucecell")));
        if (!cell) cell = new CellAnnouce();
        cell->setAnnounce(item);
        return cell;
    });
    list->setRowHeight(90);
    list->setTap([this](const AnnounceSubscription::Item& item, int) { openAnnounce(item); });
    // Runs after failed loads too. It refreshes the list of the selected segment, which need not
    // be the one that has just loaded.
    list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { refreshTable(); });
    subscription->setList(list);
    return list;
}

void GXAnnounceController::mergeUnreadAndSave() {
    _arrUnread = NewsReadInfo::mergeAndSave(_arrUnread, NewsReadInfo::announcements());
}

void GXAnnounceController::configSegment() {
    QStringList titles;
    for (const auto& s : _arrSubscription)
        if (s->subscribeSource().name) titles << *s->subscribeSource().name;
    _segment->setArrItems(titles);
    if (!_arrSubscription.empty()) {
        // Selected before configTables builds the lists, because a finished load finds the current
        // list through this index.
        _segment->setSelectedIndex(0);
        _segment->setHidden(false);
    } else {
        _segment->setHidden(true);
    }
    configTables();
}

void GXAnnounceController::configTables() {
    for (GXPullRefreshTableView* table : arrTables()) {
        pf::View* list = table->superview();
        list->removeFromSuperview();
        list->deleteLater();
    }
    // Pages lie next to each other, one scroller width apart: at a width of 375 the third source
    // starts at x = 750, and three sources make the content 1125 wide.
    const QSizeF size = _scroll->frame().size();
    for (size_t i = 0; i < _arrSubscription.size(); ++i) {
        AnnounceSubscription* subscription = _arrSubscription[i].get();
        _scroll->addSubview(makeList(subscription, QRectF(size.width() * i, 0, size.width(), size.height())));
        // The first source's page came with the first request.
        if (subscription->hasFirstPage()) subscription->list()->loadFirstPage();
    }
    // Back to the first page, to match the segment index 0 set by configSegment.
    _scroll->setContentOffset(QPointF(0, 0));
    _scroll->setContentSize(QSizeF(size.width() * _arrSubscription.size(), size.height()));
}

// Subscriptions without a list are left out, so positions here need not match those in
// _arrSubscription.
QList<GXPullRefreshTableView*> GXAnnounceController::arrTables() const {
    QList<GXPullRefreshTableView*> tables;
    for (const auto& s : _arrSubscription)
        if (s->list()) tables.append(s->list()->tableView());
    return tables;
}

AnnounceSubscription::List* GXAnnounceController::currentList() const {
    AnnounceSubscription* current = currentSubscription();
    return current ? current->list() : nullptr;
}

GXPullRefreshTableView* GXAnnounceController::currentTableView() const {
    AnnounceSubscription::List* list = currentList();
    return list ? list->tableView() : nullptr;
}

AnnounceSubscription* GXAnnounceController::currentSubscription() const {
    // Without a segment the index is -1, which gives null, as does an index past the
    // subscriptions. Callers have to expect null.
    const int index = _segment ? _segment->selectedIndex() : -1;
    return index >= 0 && index < int(_arrSubscription.size()) ? _arrSubscription[size_t(index)].get()
                                                              : nullptr;
}

void GXAnnounceController::loadCurrentSegmentData() {
    AnnounceSubscription* current = currentSubscription();
    // Items already held are shown without a request. A source whose last reply was empty is asked
    // again each time it is selected.
    if (current && !current->arrObjects().isEmpty())
        refreshTable();
    else
        downloadAnnouncesWithSubscription(current);
}

void GXAnnounceController::refreshTable() {
    // The label does not exist before loadView, so a call made earlier has nothing to update.
    if (!_labBlank) return;
    AnnounceSubscription* current = currentSubscription();
    const bool hasItems = current && !current->arrObjects().isEmpty();
    _labBlank->setHidden(hasItems);
    if (!hasItems) _labBlank->setText(kAnnounceNoData);
    if (AnnounceSubscription::List* list = currentList()) list->reloadRows();
}

void GXAnnounceController::refreshAllView() {
    // Rebuilds the bar and lists first; the branches below then choose between the pages and the
    // hint to subscribe.
    configSegment();
    if (!_arrSubscription.empty()) {
        _scroll->setHidden(false);
        _segment->setHidden(false);
        return refreshTable();
    }
    _labBlank->setText(kAnnounceNoSubscription);
    _labBlank->setHidden(false);
    _scroll->setHidden(true);
    _segment->setHidden(true);
}

void GXAnnounceController::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    if (scrollView != _scroll) return;
    const double width = _scroll->frame().width();
    const double page = width > 0 ? _scroll->contentOffset().x() / width : -1;
    // Accepts whole pages only. At a width of 375, offset 750 is page 2, while 800 gives about
    // 2.13 and is ignored. A width of 0 gives -1 and is ignored too.
    if (page < 0 || page != std::floor(page)) return;
    // The selection has to change before the load, which reads the index back from the segment.
    _segment->setSelectedIndex(int(page));
    loadCurrentSegmentData();
}

void GXAnnounceController::announceSegmentDidSelectItemAtIndex(AnnounceSegment*, int index) {
    if (index >= int(_arrSubscription.size())) return;
    _scroll->setContentOffset(QPointF(index * _scroll->frame().width(), 0), true);
    // Loads at once instead of waiting for the animated scroll to end. It goes by the segment's
    // own selection, not by the index passed in.
    loadCurrentSegmentData();
}

void GXAnnounceController::openAnnounce(const AnnounceSubscription::Item& item) {
    // A null item, or a controller outside a navigation stack, makes the tap do nothing, and no
    // detail page is created.
    if (!item || !navigationController()) return;
    auto* detail = new GXAnnounceDetailController();
    detail->setAnnounceid(item->id);
    detail->setAnnounce(item);
    navigationController()->pushViewController(detail, true);
}

#include "moc_GXAnnounceController.cpp"
