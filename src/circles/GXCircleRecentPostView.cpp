#include "circles/GXCircleRecentPostView.h"

#include "circles/CircleTabCache.h"
#include "feed/GXDCellPost.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kPostCellId[] = "circleRecentPost";
const QString kRefresh = QStringLiteral("refresh");
const QString kMore = QStringLiteral("more");
}  // namespace

GXCircleRecentPostView::GXCircleRecentPostView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent) {
    _table = new GXPullRefreshTableView(bounds(), pf::TableView::Style::Plain, nullptr);
    addSubview(_table);
    _table->table()->setTableFooterView(new pf::View(QRectF()));
    _table->setNeedLoadMore(true);
    _table->setLoadMoreEnabled(false);
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    _table->setDelegate(this);
}

GXCircleRecentPostView::~GXCircleRecentPostView() {
    while (_running > 0) {
        --_running;
        GXActivity::hide(true);
    }
    if (_table) _table->setDelegate(nullptr);
}

void GXCircleRecentPostView::didMoveToSuperview() {
    if (!superview()) return;
    _arrPost.clear();
    _heights.clear();
    loadLocalData();
    downloadLatest();
}

void GXCircleRecentPostView::downloadLatest() { downloadRecommend(kRefresh, QStringLiteral("0")); }

void GXCircleRecentPostView::downloadMore() {
    QString stamp = QStringLiteral("0");
    if (!_arrPost.isEmpty() && _arrPost.last()->timestamp.isValid() && !_arrPost.last()->timestamp.isNull())
        stamp = _arrPost.last()->timestamp.toString();
    downloadRecommend(kMore, stamp);
}

void GXCircleRecentPostView::downloadRecommend(const QString& action, const QString& timestamp) {
    const QString act = action.isEmpty() ? kRefresh : action;
    if (act != kMore) ++_generation;
    const int generation = _generation;
    ++_running;
    GXActivity::show(true);
    CircleTabService::recentPosts(
        this, act, timestamp,
        [this, act, generation](CircleTabService::RecentPage page, const ServiceFailure& failure) {
            --_running;
            GXActivity::hide(true);
            pageArrived(act, generation, page, failure);
        });
}

void GXCircleRecentPostView::pageArrived(const QString& action, int generation,
                                         const CircleTabService::RecentPage& page,
                                         const ServiceFailure& failure) {
    if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        return finishLoading();
    }
    if (failure) {
        // A refusal shows its message (the network text when it has none).
        GXTipView::showWithTitle(failure.message());
        return finishLoading();
    }
    if (!page.hasList) return finishLoading();
    if (action == kMore) {
        // A later refresh replaced the list this page would continue.
        if (generation != _generation) return finishLoading();
        _arrPost.append(page.posts);
        if (page.posts.size() < CircleTabService::kPageSize) _hasGetNilList = true;
    } else {
        if (generation != _generation) return finishLoading();
        _arrPost = page.posts;
        _heights.clear();
        _hasGetNilList = page.posts.size() < CircleTabService::kPageSize;
    }
    saveLocally();
    finishLoading();
}

void GXCircleRecentPostView::finishLoading() {
    if (!_table) return;
    _table->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* list = _table->table();
    list->layoutIfNeeded();  // the reloaded rows give the content height
    const bool more = list->contentSize().height() >= list->frame().height() && !_hasGetNilList;
    _table->setLoadMoreEnabled(more);
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(!more);
}

void GXCircleRecentPostView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    if (!_arrPost.isEmpty()) {
        defaults.setObject(CircleTabCache::archivePosts(_arrPost, CircleTabService::kPageSize), kCacheKey);
        defaults.setObject(NSBundleGXExtend::appVersion(), kCacheVersionKey);
    }
    defaults.synchronize();
}

void GXCircleRecentPostView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.stringForKey(kCacheVersionKey) == NSBundleGXExtend::appVersion() &&
        defaults.objectForKey(kCacheKey).isValid()) {
        _arrPost.append(CircleTabCache::unarchivePosts(defaults.dataForKey(kCacheKey)));
    } else {
        defaults.removeObjectForKey(kCacheKey);
        defaults.synchronize();
    }
    if (_table) _table->reloadTableViewData();
}

int GXCircleRecentPostView::numberOfSections(pf::TableView*) { return int(_arrPost.size()); }

pf::TableViewCell* GXCircleRecentPostView::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    const int i = indexPath.section;
    if (i < 0 || i >= _arrPost.size() || !_arrPost.at(i)->isPostRelated())
        return new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("empty"));
    const QString identifier = QString::fromLatin1(kPostCellId);
    auto* cell = qobject_cast<GXDCellPost*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new GXDCellPost(identifier);
    cell->setDelegate(_delegate);
    cell->setDynamicPost(_arrPost.at(i));
    return cell;
}

double GXCircleRecentPostView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const int i = indexPath.section;
    if (i < 0 || i >= _arrPost.size() || !_arrPost.at(i)->isPostRelated()) return 0;
    const GXDynamicPost* post = _arrPost.at(i).get();
    auto found = _heights.constFind(post);
    if (found != _heights.constEnd()) return found.value();
    const double height = GXDCellPost::heightForDynamicPost(*post);
    _heights.insert(post, height);
    return height;
}

pf::View* GXCircleRecentPostView::viewForHeader(pf::TableView*, int) {
    // The 5-point gap between posts is empty and clear, which is what the table shows where a
    // header has no view: a view per post would be one more widget to make, place and move with
    // every scrolled frame for each of thousands of posts.
    return nullptr;
}

void GXCircleRecentPostView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const int i = indexPath.section;
    if (i < 0 || i >= _arrPost.size() || !_delegate) return;
    _delegate->didClickDynamic(_arrPost.at(i)->post.postid);
}

bool GXCircleRecentPostView::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}

bool GXCircleRecentPostView::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}
