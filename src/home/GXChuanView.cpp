/*
 * Shows recommended posts as a view that can sit inside another screen, starting from a stored
 * copy and replacing it with what the service returns. loadData fills the list from the user
 * defaults and then requests the first page. Answers go through pageAnswered, which reports a
 * failure or, after a successful replacing page, stores the top rows again. Row taps and cell
 * events go to the delegate, a bare pointer that may be null.
 */
#include "home/GXChuanView.h"

#include "feeditems/GXDynamicPost.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "home/RecommendRows.h"
#include "interfaces/KeyedArchive.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChuan, "campus.home.recommend")

namespace {
const QString kRefresh = QStringLiteral("refresh");
const QString kMore = QStringLiteral("more");
// A reply without a list: neither replaces the posts shown nor ends the list, and says nothing.
const ServiceFailure kNoList{ServiceFailure::Layer::Reply, -1, QStringLiteral("no list")};

// All three parts have to match, so a Reply failure with another code or message is still logged
// and tipped.
bool isNoList(const ServiceFailure& failure) {
    return failure.layer() == kNoList.layer() && failure.code() == kNoList.code() &&
           failure.message() == kNoList.message();
}
}  // namespace

GXChuanView::GXChuanView(const QRectF& frame)
    : pf::View(frame), _list(new List(bounds(), GXPageCursor::Shape::TimeStamp)) {
    _list->setPageSize(RecommendPage::kFullPage);
    _list->setRefreshFromStart(true);
    _list->setSectionPerRow(true);
    _list->setStamp([](const Post& post) { return recommend_rows::timestampOf(post); });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        HomeService::recommendPosts(at.isNewer() ? kRefresh : kMore, at.stamp, this,
                                    [done](RecommendPage page, const ServiceFailure& failure) {
                                        // A list that was sent but is empty passes on as a
                                        // successful page; only an absent list becomes kNoList.
                                        if (!failure && !page.hasList) return done({}, kNoList);
                                        done(std::move(page.posts), failure);
                                    });
    });
    _list->setCellMaker([this](pf::TableView* table, const Post& post, int) {
        // _delegate is read when a cell is made, not when this lambda is set up, so a delegate set
        // after construction still reaches the cells made later.
        return recommend_rows::cell(table, post, _delegate);
    });
    _list->setRowHeight([](const Post& post, int) { return recommend_rows::height(post); });
    _list->setSectionHeader(recommend_rows::kSectionGap, [] { return recommend_rows::header(); });
    _list->setTap([this](const Post& post, int) {
        if (post && _delegate) _delegate->didClickDynamic(post->post.postid);
    });
    _list->setOnLoaded(
        [this](const GXPageCursor& cursor, const ServiceFailure& failure) { pageAnswered(cursor, failure); });
    pf::TableView* table = _list->table();
    table->setSectionHeaderHeight(0);
    table->setSectionFooterHeight(0);
    table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    auto* top = new pf::View(QRectF(0, 0, frame.width(), recommend_rows::kSectionGap));
    top->setBackgroundColor(Qt::transparent);
    table->setTableHeaderView(top);
    addSubview(_list);
}

GXChuanView::~GXChuanView() = default;

void GXChuanView::layoutSubviews() { _list->setFrame(bounds()); }

void GXChuanView::loadData() {
    if (!_list->rows().isEmpty()) return;
    // The stored posts must go in before the request starts; set afterwards, they could overwrite
    // a fresh answer with older posts.
    _list->setRows(loadLocalData());
    _list->loadFirstPage();
}

void GXChuanView::downloadLatest() { _list->loadNewer(); }

void GXChuanView::downloadMore() { _list->loadOlder(); }

void GXChuanView::pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure) {
    // Has to come first: kNoList is itself a Reply failure and would otherwise reach the log and
    // the network tip below.
    if (isNoList(failure)) return;
    if (failure.layer() == ServiceFailure::Layer::Envelope) {
        if (!failure.message().isEmpty()) GXTipView::showWithTitle(failure.message());
    } else if (failure) {
        qCInfo(lcChuan) << "recommended posts failed:" << failure.description();
        // The list speaks for a transport failure; a reply it cannot read says the same.
        if (!failure.isTransport()) GXTipView::tipNetworkFail();
    } else if (cursor.replaces) {
        // An appended page of older posts does not change the top of the list, so only a replacing
        // page is stored.
        saveLocally();
    }
}

void GXChuanView::saveLocally() const {
    // An empty list leaves the posts stored earlier in place.
    if (_list->rows().isEmpty()) return;
    KeyedArchive::Array array;
    // With 35 rows the first 20 are written; with 7 rows, all 7.
    for (qsizetype i = 0; i < _list->rows().size() && i < kStoredPosts; ++i) {
        KeyedArchive nested;
        _list->rows()[i]->encodeWithCoder(nested);
        array.push_back(KeyedArchive::Value::fromArchive(std::move(nested)));
    }
    KeyedArchive archive;
    archive.encodeObject("items", KeyedArchive::Value::fromArray(std::move(array)));
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(archive.toByteArray(), kStoreKey);
    defaults.synchronize();
}

QList<GXChuanView::Post> GXChuanView::loadLocalData() const {
    QList<std::shared_ptr<GXDynamicPost>> posts;
    const auto archive = KeyedArchive::fromByteArray(
        pf::UserDefaults::standardUserDefaults().objectForKey(kStoreKey).toByteArray());
    // Without a readable archive the result is empty, and loadData starts with no rows.
    if (!archive) return posts;
    const KeyedArchive::Value& list = archive->decodeObject("items");
    if (list.kind() != KeyedArchive::Value::Kind::Array) return posts;
    for (const KeyedArchive::Value& element : list.array()) {
        const KeyedArchive* nested = element.archive();
        // An element that is no archive, or a post that fails to decode, is left out; the rest
        // keep their order.
        if (!nested) continue;
        // The posts keep whatever type code the list gave them: the archived class decides.
        if (auto post = GXDynamic::initWithCoderAs<GXDynamicPost>(*nested)) posts.append(post);
    }
    return posts;
}

#include "moc_GXChuanView.cpp"
