/*
 * Keeps two groups of comments, top and latest, in the single row list of a paged list. The groups
 * are not stored apart: they are read back from the rows by kind, changed, and written out again
 * by place, which also rebuilds the headings and lines. The loader turns a service page into plain
 * comment rows, the merge step puts them into their groups, and the cell maker and row height read
 * the finished rows. The product id must be set before a load is asked for.
 */
#include "takeaway/goods/GoodsCommentView.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsCommentCell.h"
#include "takeaway/goods/GoodsCommentHeaderCell.h"
#include "takeaway/goods/GoodsCommentViewDelegate.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;
using Comment = std::shared_ptr<const commerce::GoodsComment>;
using Kind = GoodsCommentRow::Kind;

}  // namespace

// Sets up the list completely, callbacks included, before adding it to the view; no load starts
// here, that is left to loadData or loadIfEmpty.
GoodsCommentView::GoodsCommentView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    _list = new List(bounds(), GXPageCursor::Shape::Offset);
    _list->setPageSize(TakeawayService::kGoodsPageSize);
    _list->setShowsProgress(false);
    // A failed load keeps the comments shown and says nothing; a pull-down reloads after a pause.
    _list->setSilentOnFailure(true);
    _list->setPullDownDelay(TakeawayMetrics::kPullReloadDelay);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setBackgroundColor(Qt::transparent);

    auto* header = new pf::View(QRectF(0, 0, GM::kScreenWidth, 60));
    _commentButton = new pf::Button(QRectF(9, 13, 302, 32), header);
    _commentButton->setBackgroundImage(GoodsRowLook::capped("com_bt_bg_view_normal", 5, 5, 5, 5));
    _commentButton->setBackgroundImage(GoodsRowLook::capped("com_bt_bg_view_pressed", 5, 5, 5, 5),
                                       pf::Control::Highlighted);
    _commentButton->setTitle(QStringLiteral("我要点评"));
    _commentButton->titleLabel()->setFont(pf::Font::systemFont(14));
    _commentButton->setTitleEdgeInsets(pf::EdgeInsets(-1, 0, 1, 0));
    _list->table()->setTableHeaderView(header);
    _list->table()->setTableFooterView(new pf::View(QRectF(0, 0, GM::kScreenWidth, 10)));

    // The latest comments page on from the last one held: its count and its time.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // The position is worked out from the latest comments alone. With 2 top and 20 latest
        // held, the next page asks for start 20 and the time of the 20th latest comment. A newer
        // load, or one with no latest comment held, asks from 0 and 0.
        const QList<Comment> latest = latestComments();
        const bool fromStart = at.isNewer() || latest.isEmpty();
        const int start = fromStart ? 0 : int(latest.size());
        const qint64 time = fromStart ? 0 : latest.last()->commentTime;
        TakeawayService::goodsComments(
            this, _productId, start, time,
            [this, done](TakeawayService::GoodsCommentPage page, const ServiceFailure& failure) {
                // Headings are left out and the line flag is provisional, because place sets both
                // for the whole list. Without a page, done still gets the failure, with no rows
                // and no total.
                List::Rows rows;
                if (page) {
                    for (const auto& c : page->top)
                        rows.append({Kind::Top, std::make_shared<const commerce::GoodsComment>(c), true});
                    for (const auto& c : page->latest)
                        rows.append({Kind::Latest, std::make_shared<const commerce::GoodsComment>(c), true});
                }
                done(rows, failure, page ? GXPageTotal(page->total) : std::nullopt);
            });
    });
    // A replacing load starts from empty groups, any other from the comments already held. The
    // groups are copied out before place clears the rows they were read from.
    _list->setMerge([this](List::Rows& rows, List::Rows page, const GXPageCursor& cursor) {
        QList<Comment> top = cursor.replaces ? QList<Comment>() : topComments();
        QList<Comment> latest = cursor.replaces ? QList<Comment>() : latestComments();
        for (const auto& row : page) (row.kind == Kind::Top ? top : latest).append(row.comment);
        place(rows, top, latest);
    });
    // Paging goes on while fewer latest comments are held than the server counts.
    _list->setEndsAtTotal(true);
    // Headings and top comments must not count. With 2 headings, 2 top and 10 latest rows and a
    // total of 12, counting all 14 would end the paging two comments early.
    _list->setCountsTowardTotal([](const GoodsCommentRow& row) { return row.kind == Kind::Latest; });
    // The delegate hears the count after successful loads only, so a failure leaves its last
    // number standing.
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (!failure && _delegate) _delegate->didGetCommentsCount(totalCount());
    });
    // The casts rely on each reuse identifier belonging to one cell class; the identifiers here
    // must equal the default ones in the two cells' constructors.
    _list->setCellMaker([](pf::TableView* table, const GoodsCommentRow& row, int) -> pf::TableViewCell* {
        if (row.kind == Kind::TopHeading || row.kind == Kind::LatestHeading) {
            auto* cell = static_cast<GoodsCommentHeaderCell*>(
                table->dequeueReusableCell(QStringLiteral("goodsCommentHeaderCell")));
            if (!cell) cell = new GoodsCommentHeaderCell();
            const bool top = row.kind == Kind::TopHeading;
            cell->iconView()->setImage(
                pf::Image::named(top ? QStringLiteral("com_ic_recommend") : QStringLiteral("com_ic_new")));
            cell->titleLabel()->setText(top ? QStringLiteral("达人推荐") : QStringLiteral("最新点评"));
            return cell;
        }
        auto* cell =
            static_cast<GoodsCommentCell*>(table->dequeueReusableCell(QStringLiteral("goodsCommentCell")));
        if (!cell) cell = new GoodsCommentCell();
        cell->setAssessingItem(*row.comment);
        cell->setShowLine(row.showLine);
        return cell;
    });
    _list->setRowHeight([](const GoodsCommentRow& row, int) {
        // Heading rows are the ones place gives no comment.
        if (!row.comment) return GM::kCommentHeaderHeight;
        return GoodsCommentCell::heightForCommentCell(*row.comment);
    });
    addSubview(_list);
}

GoodsCommentView::~GoodsCommentView() = default;

QList<Comment> GoodsCommentView::topComments() const {
    QList<Comment> out;
    for (const auto& row : _list->rows())
        if (row.kind == Kind::Top) out.append(row.comment);
    return out;
}

QList<Comment> GoodsCommentView::latestComments() const {
    QList<Comment> out;
    for (const auto& row : _list->rows())
        if (row.kind == Kind::Latest) out.append(row.comment);
    return out;
}

// Rewrites the rows from the two groups. An empty group gets no heading, and the last comment of a
// group gets no line: 2 top and 3 latest make 7 rows, with lines under the first top and the first
// two latest. The groups must be copies, as the rows are cleared first.
void GoodsCommentView::place(List::Rows& rows, const QList<Comment>& top, const QList<Comment>& latest) {
    rows.clear();
    const auto section = [&rows](Kind heading, Kind kind, const QList<Comment>& comments) {
        if (comments.isEmpty()) return;
        rows.append({heading, nullptr, false});
        for (int i = 0; i < comments.size(); ++i)
            rows.append({kind, comments.at(i), i + 1 < comments.size()});
    };
    section(Kind::TopHeading, Kind::Top, top);
    section(Kind::LatestHeading, Kind::Latest, latest);
}

// The loading check keeps repeated calls from starting another first page while one is under way.
// Goods without latest comments are asked for again on later calls.
void GoodsCommentView::loadIfEmpty() {
    if (_productId != 0 && latestComments().isEmpty() && !_list->isLoading()) loadData(true);
}

// Does nothing while the product id is 0. Setting a new id neither clears nor loads anything, so a
// switch of goods needs a call with true.
void GoodsCommentView::loadData(bool refresh) {
    if (_productId == 0) return;
    if (refresh)
        _list->loadFirstPage();
    else
        _list->loadOlder();
}

// Changes the rows locally without touching the announced total or telling the delegate. The new
// comment counts as held, so the start of the next page grows by one.
void GoodsCommentView::insertComment(const commerce::GoodsComment& comment) {
    QList<Comment> latest = latestComments();
    latest.prepend(std::make_shared<const commerce::GoodsComment>(comment));
    place(_list->mutableRows(), topComments(), latest);
    _list->reloadRows();
}

void GoodsCommentView::layoutSubviews() { _list->setFrame(bounds()); }

#include "moc_GoodsCommentView.cpp"
