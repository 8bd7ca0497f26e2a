#include "home/GXNewsController.h"

#include <cmath>

#include "home/GXNewsDetailController.h"
#include "home/HomeService.h"
#include "home/NewsCell.h"
#include "home/NewsManager.h"
#include "interfaces/content/News.h"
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

qint64 newestTime(const QList<std::shared_ptr<NewsTNews>>& items) {
    const auto& first = items.isEmpty() ? nullptr : items.first();
    return first && first->basicInfo() ? first->basicInfo()->timeCreate() : 0;
}

QList<std::shared_ptr<NewsTNews>> itemsOf(const NewsTNewsPage* page) {
    QList<std::shared_ptr<NewsTNews>> items;
    if (page && page->items())
        for (const auto& item : *page->items())
            if (item) items.append(item);
    return items;
}

}  // namespace

GXNewsController::GXNewsController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("新闻聚合"));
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
        _needRefresh = false;
        downloadFirstNews();
    } else {
        refreshTable();
    }
}

void GXNewsController::downloadFirstNews() {
    delete _generation.data();
    _generation = new QObject(this);
    GXActivity::show(true);
    HomeService::firstNews(_generation, [this](std::shared_ptr<NewsIndexNews> index, const ServiceFailure&) {
        _arrSubscription.clear();
        _arrUnread.clear();
        if (index) {
            const auto& sources = index->subscribeSources();
            const QList<std::shared_ptr<NewsTNews>> first = itemsOf(index->newsPage().get());
            if (sources) {
                for (size_t i = 0; i < sources->size(); ++i) {
                    const auto& source = (*sources)[i];
                    if (!source) continue;
                    auto subscription = std::make_unique<NewsSubscription>(source);
                    NewsUnreadMark mark{source->id0(), 0};
                    if (_arrSubscription.empty()) {
                        subscription->setArrObjects(first);
                        if (first.size() <= HomeService::kNewsPageSize - 1) subscription->setHasMore(false);
                        if (!first.isEmpty()) mark.timestamp = newestTime(first);
                    }
                    _arrSubscription.push_back(std::move(subscription));
                    _arrUnread.append(mark);
                }
            }
            const auto& page = index->newsPage();
            if (page && page->timestampIsSet()) NewsManager::saveTimestamp(page->timestamp());
            mergeUnreadAndSave();
        }
        refreshAllView();
        GXActivity::hide(true);
    });
}

bool GXNewsController::owns(NewsSubscription* subscription) const {
    for (const auto& s : _arrSubscription)
        if (s.get() == subscription) return true;
    return false;
}

void GXNewsController::downloadNewssWithSubscription(NewsSubscription* subscription) {
    if (!subscription || !subscription->subscribeSource()) return;
    GXActivity::show(true);
    HomeService::newsPage(HomeService::kNewsRefresh, subscription->subscribeSource()->id0(), 0, _generation,
                          [this, subscription](std::shared_ptr<NewsTNewsPage> page, const ServiceFailure&) {
                              // The subscription lives as long as the generation that asked.
                              if (page && owns(subscription)) {
                                  const QList<std::shared_ptr<NewsTNews>> items = itemsOf(page.get());
                                  subscription->setArrObjects(items);
                                  subscription->setHasMore(items.size() > HomeService::kNewsPageSize - 1);
                                  if (!items.isEmpty()) {
                                      for (NewsUnreadMark& mark : _arrUnread) {
                                          if (mark.id0 != subscription->subscribeSource()->id0()) continue;
                                          mark.timestamp = newestTime(items);
                                          break;
                                      }
                                      mergeUnreadAndSave();
                                      if (page->timestampIsSet())
                                          NewsManager::saveTimestamp(page->timestamp());
                                  }
                              }
                              refreshTable();
                              GXActivity::hide(true);
                          });
}

void GXNewsController::downloadMoreNewssWithSubscription(NewsSubscription* subscription) {
    if (!subscription || !subscription->subscribeSource()) return;
    const auto& items = subscription->arrObjects();
    const auto& last = items.isEmpty() ? nullptr : items.last();
    const qint64 timestamp = last && last->basicInfo() ? last->basicInfo()->timeCreate() : 0;
    HomeService::newsPage(HomeService::kNewsMore, subscription->subscribeSource()->id0(), timestamp,
                          _generation,
                          [this, subscription](std::shared_ptr<NewsTNewsPage> page, const ServiceFailure&) {
                              if (page && owns(subscription)) {
                                  const QList<std::shared_ptr<NewsTNews>> more = itemsOf(page.get());
                                  if (more.isEmpty())
                                      subscription->setHasMore(false);
                                  else
                                      subscription->arrObjects().append(more);
                              }
                              refreshTable();
                          });
}

void GXNewsController::mergeUnreadAndSave() { _arrUnread = NewsReadInfo::mergeAndSave(_arrUnread); }

void GXNewsController::configSegment() {
    QStringList titles;
    for (const auto& s : _arrSubscription)
        if (s->subscribeSource()->name()) titles << QString::fromStdString(*s->subscribeSource()->name());
    _segment->setArrItems(titles);
    if (!titles.isEmpty()) _segment->setSelectedIndex(0);
    configTables();
}

void GXNewsController::configTables() {
    for (GXPullRefreshTableView* table : _arrTables) {
        table->setDelegate(nullptr);
        table->removeFromSuperview();
        table->deleteLater();
    }
    _arrTables.clear();
    const QSizeF size = _scroll->frame().size();
    for (size_t i = 0; i < _arrSubscription.size(); ++i) {
        auto* table = new GXPullRefreshTableView(QRectF(size.width() * i, 0, size.width(), size.height()));
        table->setDelegate(this);
        _scroll->addSubview(table);
        _arrTables.append(table);
    }
    _scroll->setContentOffset(QPointF(0, 0));
    _scroll->setContentSize(QSizeF(size.width() * _arrSubscription.size(), size.height()));
}

GXPullRefreshTableView* GXNewsController::currentTableView() const {
    const int index = _segment ? _segment->selectedIndex() : -1;
    return index >= 0 && index < _arrTables.size() ? _arrTables.at(index) : nullptr;
}

NewsSubscription* GXNewsController::currentSubscription() const {
    const int index = _segment ? _segment->selectedIndex() : -1;
    return index >= 0 && index < int(_arrSubscription.size()) ? _arrSubscription[size_t(index)].get()
                                                              : nullptr;
}

void GXNewsController::loadCurrentSegmentData() {
    NewsSubscription* current = currentSubscription();
    if (current && !current->arrObjects().isEmpty())
        refreshTable();
    else
        downloadNewssWithSubscription(current);
}

void GXNewsController::refreshTable() {
    if (!_labBlank) return;
    NewsSubscription* current = currentSubscription();
    const bool hasItems = current && !current->arrObjects().isEmpty();
    _labBlank->setHidden(hasItems);
    if (!hasItems) _labBlank->setText(kNoData);
    GXPullRefreshTableView* table = currentTableView();
    if (table) table->setHidden(false);
    _scroll->setHidden(false);
    _segment->setHidden(false);
    if (table && current) table->setLoadMoreEnabled(current->hasMore());
    if (table) table->pullRefreshTableViewDidFinishedLoading();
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
    if (width <= 0 || page != std::floor(page)) return;
    _segment->setSelectedIndex(int(page));
    loadCurrentSegmentData();
}

void GXNewsController::announceSegmentDidSelectItemAtIndex(AnnounceSegment*, int index) {
    if (index >= int(_arrSubscription.size())) return;
    _scroll->setContentOffset(QPointF(index * _scroll->frame().width(), 0), true);
    loadCurrentSegmentData();
}

void GXNewsController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    downloadNewssWithSubscription(currentSubscription());
}

bool GXNewsController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    NewsSubscription* current = currentSubscription();
    downloadMoreNewssWithSubscription(current);
    return current != nullptr;
}

bool GXNewsController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}

NewsSubscription* GXNewsController::subscriptionForTable(pf::TableView* tableView) const {
    for (int i = 0; i < _arrTables.size(); ++i)
        if (_arrTables.at(i)->table() == tableView && i < int(_arrSubscription.size()))
            return _arrSubscription[size_t(i)].get();
    return nullptr;
}

int GXNewsController::numberOfRows(pf::TableView* tableView, int) {
    NewsSubscription* subscription = subscriptionForTable(tableView);
    return subscription ? subscription->arrObjects().size() : 0;
}

pf::TableViewCell* GXNewsController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<NewsCell*>(tableView->dequeueReusableCell(QStringLiteral("NewsCell")));
    if (!cell) cell = new NewsCell();
    NewsSubscription* subscription = subscriptionForTable(tableView);
    if (subscription && indexPath.row >= 0 && indexPath.row < subscription->arrObjects().size())
        cell->setNews(subscription->arrObjects().at(indexPath.row));
    return cell;
}

double GXNewsController::heightForRow(pf::TableView*, const pf::IndexPath&) { return NewsCell::kHeight; }

void GXNewsController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    NewsSubscription* current = currentSubscription();
    if (!current || indexPath.row < 0 || indexPath.row >= current->arrObjects().size()) return;
    const auto& item = current->arrObjects().at(indexPath.row);
    if (!navigationController()) return;
    auto* detail = new GXNewsDetailController();
    detail->setNewsid(item->id0());
    detail->setNews(item);
    navigationController()->pushViewController(detail, true);
}
