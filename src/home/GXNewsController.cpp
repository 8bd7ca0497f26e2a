/*
 * Shows news by source: a segment of source names above a paged scroll view with one list per
 * source. downloadFirstNews asks for the sources together with the first page of the first one,
 * builds the subscriptions and has refreshAllView set up segment and lists. Tapping a segment or
 * swiping to a page then loads that source's list if it is still empty. The current source is read
 * from the segment's selected index, so a swipe has to set it before anything loads. Page requests
 * use _generation as their context, which each new first load replaces.
 */
#include "home/GXNewsController.h"

#include <cmath>

#include "home/ActivityHold.h"
#include "home/GXNewsDetailController.h"
#include "home/HomeService.h"
#include "home/NewsCell.h"
#include "home/NewsManager.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "router/GXScreenRegistry.h"

namespace {

const QString kNoData = QStringLiteral("暂无数据...");
const QString kNoSubscription = QStringLiteral("您还没有订阅任何信息，\n请点击右上角订阅。");

// The creation time of the first item stands for the newest, which relies on pages coming newest
// first. An empty page or a null first item gives 0.
qint64 newestTime(const QList<NewsSubscription::Item>& items) {
    const auto& first = items.isEmpty() ? nullptr : items.first();
    return first ? first->timeCreate : 0;
}

}  // namespace

GXNewsController::GXNewsController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("新闻聚合"));
    // A changed subscription only sets the flag; the reload waits for viewWillAppear, so several
    // changes made on another screen cost one request.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kRSSChangedNotification), nullptr,
        [this](const pf::Notification&) { _needRefresh = true; });
}

GXNewsController::~GXNewsController() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void GXNewsController::loadView() {
    GXController::loadView();
    const QRectF bounds = view()->bounds();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat("f6f6f6"));
    navbar()->setTitle(QStringLiteral("校园新闻"));
    const double top = navbar()->frame().bottom();
    _segment = new AnnounceSegment(QRectF(0, top, bounds.width(), kSegmentHeight));
    _segment->setDelegate(this);
    _segment->setHidden(true);
    view()->addSubview(_segment);
    _scroll = new pf::ScrollView(
        QRectF(0, top + kSegmentHeight, bounds.width(), bounds.height() - top - kSegmentHeight));
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setShowsHorizontalScrollIndicator(false);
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
    view()->addSubview(_labBlank);
}

void GXNewsController::viewDidLoad() {
    GXController::viewDidLoad();
    QPointer<GXNewsController> self(this);
    navbar()->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control* sender) {
        if (self) self->back(sender);
    }));
    auto* editor = new pf::Button(QRectF(0, 0, 44, 44));
    editor->setImage(pf::Image::named("com_bt_ttb_shortcuton_normal"), pf::Control::Normal);
    editor->setImage(pf::Image::named("com_bt_ttb_shortcuton_normal"), pf::Control::Highlighted);
    editor->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self && self->navigationController())
            GXScreenRegistry::pushScreen(self->navigationController(), QStringLiteral("GXNewsRSSController"));
    });
    navbar()->setRighView(editor);
    downloadFirstNews();
}

void GXNewsController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    if (_needRefresh) {
        // Cleared before the load, so a change that comes while it runs is kept for the next
        // appearance.
        _needRefresh = false;
        downloadFirstNews();
    } else {
        // Redraws the current rows without a request. While no source has been loaded yet, this
        // shows the no-data text.
        refreshTable();
    }
}

void GXNewsController::downloadFirstNews() {
    // The pages of the earlier sources were asked with this object as their context, so it goes
    // before their subscriptions do.
    delete _generation.data();
    _generation = new QObject(this);
    auto hold = ActivityHold::show();
    HomeService::firstNews(
        // A failed first load leaves no sources: the list asks for subscriptions, as for none.
        _generation, [hold, this](std::optional<NewsIndex> index, const ServiceFailure&) {
            _arrSubscription.clear();
            _arrUnread.clear();
            if (index) {
                const QList<NewsSubscription::Item> first =
                    index->firstPage ? index->firstPage->items : QList<NewsSubscription::Item>();
                // Only the first source gets the page that came along, and with it the newest time
                // in its mark; the others start at 0. With sources 5 and 8 and a page whose first
                // item was created at 1000, the marks are {5, 1000} and {8, 0}.
                for (const ReadingSource& source : index->sources) {
                    auto subscription = std::make_unique<NewsSubscription>(source);
                    NewsUnreadMark mark{source.id, 0};
                    if (_arrSubscription.empty()) {
                        subscription->setFirstPage(first);
                        if (!first.isEmpty()) mark.timestamp = newestTime(first);
                    }
                    _arrSubscription.push_back(std::move(subscription));
                    _arrUnread.append(mark);
                }
                if (index->firstPage && index->firstPage->timestamp)
                    NewsManager::saveTimestamp(*index->firstPage->timestamp);
                mergeUnreadAndSave();
            }
            refreshAllView();
            hold->release();
        });
}

bool GXNewsController::owns(NewsSubscription* subscription) const {
    for (const auto& s : _arrSubscription)
        if (s.get() == subscription) return true;
    return false;
}

void GXNewsController::downloadNewssWithSubscription(NewsSubscription* subscription) {
    if (subscription && subscription->list()) subscription->list()->loadNewer();
}

void GXNewsController::downloadMoreNewssWithSubscription(NewsSubscription* subscription) {
    if (subscription && subscription->list()) subscription->list()->loadOlder();
}

// Makes the list of one source and stores it in the subscription. The loader answers from the page
// already held if there is one, else asks the server: a newer cursor fetches the latest page, an
// older one continues from its time stamp. The loader keeps a bare pointer to the subscription, so
// the subscription must outlive any loading by the list.
NewsSubscription::List* GXNewsController::makeList(NewsSubscription* subscription, const QRectF& frame) {
    using List = NewsSubscription::List;
    auto* list = new List(frame, GXPageCursor::Shape::TimeStamp);
    list->setPageSize(HomeService::kNewsPageSize);
    list->setRefreshFromStart(true);
    // A failed page leaves the list as it was and says nothing.
    list->setSilentOnFailure(true);
    // A refresh decides the end by its size; a later page ends the list only when it brings nothing.
    list->setOlderEndsOnlyWhenEmpty(true);
    // A row's stamp is its creation time as text, "1000" for 1000, and a null item counts as 0.
    // Older pages are asked from the stamp in the cursor.
    list->setStamp(
        [](const NewsSubscription::Item& item) { return QString::number(item ? item->timeCreate : 0); });
    list->setLoader([this, subscription](const GXPageCursor& at, List::Done done) {
        // A page already held is used first, whichever way the cursor points, and no request is
        // made.
        if (subscription->hasFirstPage()) {
            return done(subscription->takeFirstPage(), {});
        }
        const qint64 id0 = subscription->subscribeSource().id;
        if (!at.isNewer()) {
            return HomeService::newsPage(HomeService::kNewsMore, id0, at.stampValue(), _generation,
                                         [done](std::optional<NewsPage> page, const ServiceFailure& failure) {
                                             // No page and no failure would otherwise look like an
                                             // empty page, which ends the list; it is reported as
                                             // a failure instead.
                                             if (!page && !failure)
                                                 return done({}, ServiceFailure::reply({}));
                                             done(page ? page->items : QList<NewsSubscription::Item>(),
                                                  failure);
                                         });
        }
        HomeService::newsPage(HomeService::kNewsRefresh, id0, 0, _generation,
                              [this, done, id0](std::optional<NewsPage> page, const ServiceFailure& failure) {
                                  if (!page) return done({}, failure ? failure : ServiceFailure::reply({}));
                                  const QList<NewsSubscription::Item>& items = page->items;
                                  // An empty refresh leaves the mark and the saved time as they
                                  // were. Otherwise only the mark with this source's id moves to
                                  // the newest item, and it has to move before the merge so that
                                  // the new time is saved.
                                  if (!items.isEmpty()) {
                                      for (NewsUnreadMark& mark : _arrUnread) {
                                          if (mark.id0 != id0) continue;
                                          mark.timestamp = newestTime(items);
                                          break;
                                      }
                                      mergeUnreadAndSave();
                                      if (page->timestamp) NewsManager::saveTimestamp(*page->timestamp);
                                  }
                                  done(items, failure);
                              });
    });
    // Cells that left the screen are reused, so setNews must run on old and new ones alike, or a
    // row would show an earlier item.
    list->setCellMaker([](pf::TableView* table, const NewsSubscription::Item& item, int) {
        auto* cell = qobject_cast<NewsCell*>(table->dequeueReusableCell(QStringLiteral("NewsCell")));
        if (!cell) cell = new NewsCell();
        cell->setNews(item);
        return cell;
    });
    list->setRowHeight(NewsCell::kHeight);
    list->setTap([this](const NewsSubscription::Item& item, int) { openNews(item); });
    // The failure is ignored here: either way refreshTable redraws the rows and decides whether
    // the blank text shows.
    list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { refreshTable(); });
    subscription->setList(list);
    return list;
}

// Keeps what NewsReadInfo returns, so later changes start from the merged marks and not from those
// passed in.
void GXNewsController::mergeUnreadAndSave() { _arrUnread = NewsReadInfo::mergeAndSave(_arrUnread); }

// The selection goes back to the first title, matching the content offset of 0 that configTables
// sets at its end.
void GXNewsController::configSegment() {
    QStringList titles;
    for (const auto& s : _arrSubscription)
        if (s->subscribeSource().name) titles << *s->subscribeSource().name;
    _segment->setArrItems(titles);
    if (!titles.isEmpty()) _segment->setSelectedIndex(0);
    configTables();
}

void GXNewsController::configTables() {
    for (GXPullRefreshTableView* table : arrTables()) {
        pf::View* list = table->superview();
        list->removeFromSuperview();
        list->deleteLater();
    }
    const QSizeF size = _scroll->frame().size();
    for (size_t i = 0; i < _arrSubscription.size(); ++i) {
        NewsSubscription* subscription = _arrSubscription[i].get();
        // Page i starts at i times the width: at 320 wide the third list lies at 640, which
        // scrollViewDidEndDecelerating turns back into index 2.
        _scroll->addSubview(makeList(subscription, QRectF(size.width() * i, 0, size.width(), size.height())));
        // The first source's page came with the first request.
        if (subscription->hasFirstPage()) subscription->list()->loadFirstPage();
    }
    _scroll->setContentOffset(QPointF(0, 0));
    _scroll->setContentSize(QSizeF(size.width() * _arrSubscription.size(), size.height()));
}

QList<GXPullRefreshTableView*> GXNewsController::arrTables() const {
    QList<GXPullRefreshTableView*> tables;
    for (const auto& s : _arrSubscription)
        if (s->list()) tables.append(s->list()->tableView());
    return tables;
}

NewsSubscription::List* GXNewsController::currentList() const {
    NewsSubscription* current = currentSubscription();
    return current ? current->list() : nullptr;
}

GXPullRefreshTableView* GXNewsController::currentTableView() const {
    NewsSubscription::List* list = currentList();
    return list ? list->tableView() : nullptr;
}

NewsSubscription* GXNewsController::currentSubscription() const {
    const int index = _segment ? _segment->selectedIndex() : -1;
    return index >= 0 && index < int(_arrSubscription.size()) ? _arrSubscription[size_t(index)].get()
                                                              : nullptr;
}

void GXNewsController::loadCurrentSegmentData() {
    NewsSubscription* current = currentSubscription();
    // Rows already loaded are only redrawn, so going back and forth between sources does not ask
    // the server again. A source without rows is asked at each visit.
    if (current && !current->arrObjects().isEmpty())
        refreshTable();
    else
        downloadNewssWithSubscription(current);
}

void GXNewsController::refreshTable() {
    // The label is the last view loadView makes, so once it exists the segment and the scroll view
    // used below exist too.
    if (!_labBlank) return;
    NewsSubscription* current = currentSubscription();
    const bool hasItems = current && !current->arrObjects().isEmpty();
    _labBlank->setHidden(hasItems);
    if (!hasItems) _labBlank->setText(kNoData);
    GXPullRefreshTableView* table = currentTableView();
    if (table) table->setHidden(false);
    _scroll->setHidden(false);
    _segment->setHidden(false);
    if (NewsSubscription::List* list = currentList()) list->reloadRows();
}

void GXNewsController::refreshAllView() {
    configSegment();
    if (!_arrSubscription.empty()) return refreshTable();
    _labBlank->setText(kNoSubscription);
    _labBlank->setHidden(false);
    _scroll->setHidden(true);
    _segment->setHidden(true);
}

void GXNewsController::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    if (scrollView != _scroll) return;
    const double width = _scroll->frame().width();
    const double page = _scroll->contentOffset().x() / width;
    // Only a stop exactly on a page counts: at 320 wide an offset of 640 is page 2, while 500
    // gives 1.5625 and is left alone.
    if (width <= 0 || page != std::floor(page)) return;
    // Set before the load, since loadCurrentSegmentData finds its source through the segment.
    _segment->setSelectedIndex(int(page));
    loadCurrentSegmentData();
}

void GXNewsController::announceSegmentDidSelectItemAtIndex(AnnounceSegment*, int index) {
    if (index >= int(_arrSubscription.size())) return;
    // The offset comes from index but the load reads the segment, so the segment must already have
    // this index selected when it calls here.
    _scroll->setContentOffset(QPointF(index * _scroll->frame().width(), 0), true);
    loadCurrentSegmentData();
}

void GXNewsController::openNews(const NewsSubscription::Item& item) {
    if (!item || !navigationController()) return;
    auto* detail = new GXNewsDetailController();
    detail->setNewsid(item->id);
    detail->setNews(item);
    navigationController()->pushViewController(detail, true);
}

#include "moc_GXNewsController.cpp"
