#include "home/GXChuanView.h"

#include "feed/GXDynamicPost.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "home/RecommendRows.h"
#include "interfaces/KeyedArchive.h"
#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChuan, "campus.home.recommend")

namespace {
const QString kRefresh = QStringLiteral("refresh");
const QString kMore = QStringLiteral("more");
}  // namespace

GXChuanView::GXChuanView(const QRectF& frame)
    : pf::View(frame), _dataTable(new GXPullRefreshTableView(bounds())) {
    pf::TableView* table = _dataTable->table();
    table->setSectionHeaderHeight(0);
    table->setSectionFooterHeight(0);
    table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    auto* top = new pf::View(QRectF(0, 0, frame.width(), recommend_rows::kSectionGap));
    top->setBackgroundColor(Qt::transparent);
    table->setTableHeaderView(top);
    _dataTable->setDelegate(this);
    if (_dataTable->viewLoadMore()) _dataTable->viewLoadMore()->setHidden(true);
    _dataTable->setLoadMoreEnabled(false);
    addSubview(_dataTable);
}

GXChuanView::~GXChuanView() {
    _dataTable->setDelegate(nullptr);
    for (; _loading > 0; --_loading) GXActivity::hide(true);  // answers that never come
}

void GXChuanView::layoutSubviews() { _dataTable->setFrame(bounds()); }

void GXChuanView::loadData() {
    if (!_arrPost.isEmpty()) return;
    _arrPost.append(loadLocalData());
    _dataTable->reloadTableViewData();
    downloadLatest();
}

void GXChuanView::downloadLatest() { downloadRecommend(kRefresh, QStringLiteral("0")); }

void GXChuanView::downloadMore() {
    downloadRecommend(
        kMore, _arrPost.isEmpty() ? QStringLiteral("0") : recommend_rows::timestampOf(_arrPost.last()));
}

void GXChuanView::downloadRecommend(const QString& action, const QString& timestamp) {
    GXActivity::show(true);
    ++_loading;
    HomeService::recommendPosts(action, timestamp, this,
                                [this, action, timestamp](RecommendPage page, const ServiceFailure& failure) {
                                    --_loading;
                                    GXActivity::hide(true);
                                    if (_dataTable->viewLoadMore())
                                        _dataTable->viewLoadMore()->setHidden(false);
                                    _dataTable->setLoadMoreEnabled(true);
                                    if (failure.layer() == ServiceFailure::Layer::Envelope) {
                                        if (!failure.message().isEmpty())
                                            GXTipView::showWithTitle(failure.message());
                                    } else if (failure) {
                                        qCInfo(lcChuan)
                                            << "recommended posts failed:" << failure.description();
                                        GXTipView::tipNetworkFail();
                                    } else {
                                        readPage(page, action, timestamp);
                                    }
                                    _dataTable->pullRefreshTableViewDidFinishedLoading();
                                });
}

void GXChuanView::readPage(const RecommendPage& page, const QString& action, const QString& timestamp) {
    const bool refresh = action == kRefresh;
    // Only a list received replaces the posts shown or ends the list; a reply without one leaves both.
    if (!page.hasList) return;
    if (refresh)
        _arrPost = page.posts;
    else
        _arrPost.append(page.posts);
    const bool shortPage = page.posts.size() < RecommendPage::kFullPage;
    if (shortPage && (!refresh || timestamp.toLongLong() == 0)) {
        _hasGetNilList = true;
        _dataTable->setLoadMoreEnabled(false);
        if (_dataTable->viewLoadMore()) _dataTable->viewLoadMore()->setHidden(true);
    }
    if (refresh) saveLocally();
}

void GXChuanView::saveLocally() const {
    if (_arrPost.isEmpty()) return;
    KeyedArchive::Array array;
    for (qsizetype i = 0; i < _arrPost.size() && i < kStoredPosts; ++i) {
        KeyedArchive nested;
        _arrPost[i]->encodeWithCoder(nested);
        array.push_back(KeyedArchive::Value::fromArchive(std::move(nested)));
    }
    KeyedArchive archive;
    archive.encodeObject("items", KeyedArchive::Value::fromArray(std::move(array)));
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(archive.toByteArray(), kStoreKey);
    defaults.synchronize();
}

QList<std::shared_ptr<GXDynamicPost>> GXChuanView::loadLocalData() const {
    QList<std::shared_ptr<GXDynamicPost>> posts;
    const auto archive = KeyedArchive::fromByteArray(
        pf::UserDefaults::standardUserDefaults().objectForKey(kStoreKey).toByteArray());
    if (!archive) return posts;
    const KeyedArchive::Value& list = archive->decodeObject("items");
    if (list.kind() != KeyedArchive::Value::Kind::Array) return posts;
    for (const KeyedArchive::Value& element : list.array()) {
        const KeyedArchive* nested = element.archive();
        if (!nested) continue;
        if (auto post = std::dynamic_pointer_cast<GXDynamicPost>(GXDynamic::initWithCoder(*nested)))
            posts.append(post);
    }
    return posts;
}

int GXChuanView::numberOfSections(pf::TableView*) { return _arrPost.size(); }

int GXChuanView::numberOfRows(pf::TableView*, int) { return 1; }

pf::TableViewCell* GXChuanView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    return recommend_rows::cell(tableView, _arrPost.value(indexPath.section), _delegate);
}

double GXChuanView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return recommend_rows::height(_arrPost.value(indexPath.section));
}

double GXChuanView::heightForHeader(pf::TableView*, int) { return recommend_rows::kSectionGap; }

pf::View* GXChuanView::viewForHeader(pf::TableView*, int) { return recommend_rows::header(); }

void GXChuanView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const auto post = _arrPost.value(indexPath.section);
    if (post && _delegate) _delegate->didClickDynamic(post->post.postid);
}

void GXChuanView::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) { downloadLatest(); }

bool GXChuanView::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}

bool GXChuanView::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}
