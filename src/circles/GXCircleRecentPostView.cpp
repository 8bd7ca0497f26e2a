/*
 * Shows recent posts in a paged list and keeps a copy of the first ones in the user defaults. On
 * entering a superview it empties the list, fills it from the stored copy and then asks for the
 * first page. Each page that loads without failure is merged into the rows and the copy is written
 * again. Row heights are cached by post address, so the cache has to be emptied whenever the posts
 * are replaced.
 */
#include "circles/GXCircleRecentPostView.h"

#include "circles/CircleTabCache.h"
#include "feeditems/GXDCellPost.h"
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
    _list = new List(bounds(), GXPageCursor::Shape::TimeStamp);
    _list->setPageSize(CircleTabService::kPageSize);
    _list->setRefreshFromStart(true);
    _list->setSectionPerRow(true);
    // The 5-point gap between posts is empty and clear, which is what the table shows where a
    // header has no view: a view per post would be one more widget to make, place and move with
    // every scrolled frame for each of thousands of posts.
    _list->setSectionHeader(5, [] { return nullptr; });
    // A post without a timestamp gives "0", the same value load sends when it asks for newer
    // posts.
    _list->setStamp([](const Post& post) {
        return post->timestamp.isValid() && !post->timestamp.isNull() ? post->timestamp.toString()
                                                                      : QStringLiteral("0");
    });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { load(at, std::move(done)); });
    _list->setCellMaker(
        [this](pf::TableView* table, const Post& post, int) { return makeCell(table, post); });
    _list->setRowHeight([this](const Post& post, int) { return heightOf(post); });
    _list->setTap([this](const Post& post, int) {
        if (_delegate) _delegate->didClickDynamic(post->post.postid);
    });
    // The usual placing; a page that replaces the posts forgets their heights first.
    _list->setMerge([this](QList<Post>& rows, QList<Post> page, const GXPageCursor& at) {
        // An older page goes below the rows. Heights already measured stay valid because the posts
        // they belong to are still held.
        if (!at.isNewer()) return rows.append(std::move(page));
        if (at.replaces) {
            // The keys are plain addresses. Once the old posts are released a new post may get the
            // same address, and without this it would take over the old post's height.
            _heights.clear();
            rows = std::move(page);
        } else {
            rows = page + rows;
        }
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // Runs after older pages too, but the copy is limited to kPageSize posts from the top of
        // the list. A failed load leaves the stored copy untouched.
        if (!failure) saveLocally();
    });
    _list->setMoreOnlyWhenFilled(true);
    _list->table()->setTableFooterView(new pf::View(QRectF()));
    addSubview(_list);
}

GXCircleRecentPostView::~GXCircleRecentPostView() = default;

void GXCircleRecentPostView::didMoveToSuperview() {
    // A call without a superview means the view was taken out, and nothing should be loaded then.
    if (!superview()) return;
    // Must come before loadLocalData, which appends to the rows: otherwise posts would appear
    // twice when the view is added a second time.
    _list->setRows({});
    _heights.clear();
    loadLocalData();
    downloadLatest();
}

void GXCircleRecentPostView::downloadLatest() { _list->loadFirstPage(); }

// An answer without a list is handed on as a refusal with an empty message. That way the load
// counts as failed and the stored copy is not rewritten, and no tip is shown here because the tip
// is chosen from the service's own failure.
void GXCircleRecentPostView::load(const GXPageCursor& at, List::Done done) {
    CircleTabService::recentPosts(this, at.isNewer() ? kRefresh : kMore,
                                  at.isNewer() ? QStringLiteral("0") : at.stamp,
                                  [done](CircleTabService::RecentPage page, const ServiceFailure& failure) {
                                      // A refusal shows its message (the network text when it has none).
                                      if (failure && !failure.isTransport())
                                          GXTipView::showWithTitle(failure.message());
                                      // An answer without a list changes nothing.
                                      if (!failure && !page.hasList)
                                          return done({}, ServiceFailure::refused(QString()));
                                      done(page.posts, failure);
                                  });
}

void GXCircleRecentPostView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // An empty list does not overwrite the stored copy, so the previous posts remain available for
    // the next start.
    if (!_list->rows().isEmpty()) {
        defaults.setObject(CircleTabCache::archivePosts(_list->rows(), CircleTabService::kPageSize),
                           kCacheKey);
        defaults.setObject(NSBundleGXExtend::appVersion(), kCacheVersionKey);
    }
    defaults.synchronize();
}

void GXCircleRecentPostView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // The archive is read just when it was written by this same app version; after an update, or
    // with no version stored, it is removed instead of being decoded.
    if (defaults.stringForKey(kCacheVersionKey) == NSBundleGXExtend::appVersion() &&
        defaults.objectForKey(kCacheKey).isValid()) {
        _list->mutableRows().append(CircleTabCache::unarchivePosts(defaults.dataForKey(kCacheKey)));
    } else {
        defaults.removeObjectForKey(kCacheKey);
        defaults.synchronize();
    }
    _list->reloadRows();
}

pf::TableViewCell* GXCircleRecentPostView::makeCell(pf::TableView* tableView, const Post& post) {
    // Such a row keeps its place in the list, so row indexes still match the posts; heightOf gives
    // it height 0.
    if (!post->isPostRelated())
        return new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("empty"));
    const QString identifier = QString::fromLatin1(kPostCellId);
    auto* cell = qobject_cast<GXDCellPost*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new GXDCellPost(identifier);
    // A reused cell still carries the delegate and post of its former row, so both are set each
    // time.
    cell->setDelegate(_delegate);
    cell->setDynamicPost(post);
    return cell;
}

double GXCircleRecentPostView::heightOf(const Post& post) {
    if (!post->isPostRelated()) return 0;
    // The pointer key holds no reference. It is valid as long as the rows keep the post alive, so
    // code that drops rows must clear _heights as well.
    auto found = _heights.constFind(post.get());
    if (found != _heights.constEnd()) return found.value();
    const double height = GXDCellPost::heightForDynamicPost(*post);
    _heights.insert(post.get(), height);
    return height;
}

#include "moc_GXCircleRecentPostView.cpp"
