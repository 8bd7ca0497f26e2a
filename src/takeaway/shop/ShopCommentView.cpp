/*
 * Shows a shop's comments as a paged list and passes the comment count and goods taps on to a
 * delegate. Setting the shop makes the list call the loader, which turns the cursor into a start
 * number, fetches a page and hands rows, failure and total back through done. The announced total
 * then feeds both the delegate call and the count row. The fetch function is a member, so another
 * source can take the service's place.
 */
#include "takeaway/shop/ShopCommentView.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/shop/ShopPageMetrics.h"

namespace M = ShopPageMetrics;

ShopCommentView::ShopCommentView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _list(new List(QRectF(QPointF(), frame.size()), GXPageCursor::Shape::Offset)),
      _fetch(&TakeawayService::getShopComments) {
    setBackgroundColor(Qt::transparent);
    _list->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->setPageSize(M::kCommentPageSize);
    _list->setBlankText(QString());
    // A failed load keeps the comments shown and says nothing; a pull-down reloads after a pause.
    _list->setSilentOnFailure(true);
    _list->setPullDownDelay(TakeawayMetrics::kPullReloadDelay);
    // A cursor for newer rows starts again at 0; any other cursor carries the start number in its
    // offset.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        const qint32 start = at.isNewer() ? 0 : qint32(at.offset);
        _fetch(this, _shopId, start, M::kCommentPageSize,
               [done](TakeawayService::ShopComments page, const ServiceFailure& failure) {
                   List::Rows rows;
                   GXPageTotal total;
                   // On failure rows and total keep their default state, but done is still called
                   // so that the list learns the load has ended.
                   if (!failure) {
                       total = page.total;
                       rows = page.items;
                   }
                   done(rows, failure, total);
               });
    });
    // Paging goes on while fewer comments are held than the server counts; the count of a page
    // the list took (an overtaken one it drops) goes to the delegate.
    _list->setEndsAtTotal(true);
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (!failure && _delegate) _delegate->didGetCommentsCount(totalCount());
    });
    _list->setSectionHeader(M::kCountRowHeight, [this] {
        auto* label = new pf::Label(QRectF(0, 0, M::kPageWidth, M::kCountRowHeight));
        label->setBackgroundColor(Qt::transparent);
        label->setFont(pf::Font::systemFont(M::kCountRowFont));
        label->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCountRowColour)));
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setText(countText());
        return label;
    });
    _list->setCellMaker(
        [this](pf::TableView* table, const Comment& c, int row) { return makeCell(table, c, row); });
    _list->setRowHeight([](const Comment& c, int) { return ShopCommentCell::heightForCommentCell(&c); });
    // A goods id of 0 means there is nothing to open, so the tap is dropped.
    _list->setTap([this](const Comment& c, int) {
        if (c.goods.id != 0) commentCellDidClickGoods(c.goods.id);
    });
    addSubview(_list);
}

ShopCommentView::~ShopCommentView() = default;

void ShopCommentView::setShopId(qint64 shopId) {
    // The id has to be stored before the load, because the loader reads _shopId when it runs.
    _shopId = shopId;
    _list->loadFirstPage();
}

QString ShopCommentView::countText() const {
    // A count of 3 gives "有3位同学点评了". totalCount() is also 0 while no total has been announced, so
    // the other text covers that case too.
    if (const qint32 count = totalCount(); count >= 1) return QStringLiteral("有%1位同学点评了").arg(count);
    return QStringLiteral("商户刚开业，还没有同学点评她哦！");
}

pf::TableViewCell* ShopCommentView::makeCell(pf::TableView* table, const Comment& comment, int row) {
    static const QString kIdentifier = QStringLiteral("commentCell");
    auto* cell = qobject_cast<ShopCommentCell*>(table->dequeueReusableCell(kIdentifier));
    if (!cell) {
        cell = new ShopCommentCell(kIdentifier);
        cell->setDelegate(this);
    }
    // Index and comment are set on every use, since a reused cell still holds those of its former
    // row; the delegate is the same for all rows and is set once.
    cell->setIndex(row);
    cell->setCommentItem(comment);
    return cell;
}

void ShopCommentView::commentCellDidClickGoods(qint64 goodsId) {
    if (_delegate) _delegate->commentCellDidClickGoods(goodsId);
}

void ShopCommentView::layoutSubviews() { _list->setFrame(QRectF(QPointF(), frame().size())); }

#include "moc_ShopCommentView.cpp"
