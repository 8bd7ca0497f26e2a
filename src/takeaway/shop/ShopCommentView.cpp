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
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        const quint64 tag = ++_loadTag;
        if (at.isNewer()) _latestFromStart = tag;
        const qint32 start = at.isNewer() ? 0 : qint32(at.offset);
        _fetch(this, _shopId, start, M::kCommentPageSize,
               [this, tag, done](TakeawayService::ShopComments page, const ServiceFailure& failure) {
                   List::Rows rows;
                   // A load from the start that began later decides the count; this answer is
                   // dropped by the list as well.
                   const bool current = tag >= _latestFromStart;
                   if (!failure) {
                       if (current) {
                           _totalCount = qint32(page.total);
                           if (_delegate) _delegate->didGetCommentsCount(_totalCount);
                       }
                       rows = page.items;
                   }
                   done(rows, failure);
               });
    });
    _list->setEndRule([this](const GXPageCursor& at, int count, int rowsBefore, bool) {
        const int held = at.replaces ? count : rowsBefore + count;
        return (count == 0 && !at.replaces) || quint32(held) >= quint32(_totalCount);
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
    _list->setTap([this](const Comment& c, int) {
        if (c.goods.id != 0) commentCellDidClickGoods(c.goods.id);
    });
    addSubview(_list);
}

ShopCommentView::~ShopCommentView() = default;

void ShopCommentView::setShopId(qint64 shopId) {
    _shopId = shopId;
    _list->loadFirstPage();
}

QString ShopCommentView::countText() const {
    if (_totalCount >= 1) return QStringLiteral("有%1位同学点评了").arg(_totalCount);
    return QStringLiteral("商户刚开业，还没有同学点评她哦！");
}

pf::TableViewCell* ShopCommentView::makeCell(pf::TableView* table, const Comment& comment, int row) {
    static const QString kIdentifier = QStringLiteral("commentCell");
    auto* cell = qobject_cast<ShopCommentCell*>(table->dequeueReusableCell(kIdentifier));
    if (!cell) {
        cell = new ShopCommentCell(kIdentifier);
        cell->setDelegate(this);
    }
    cell->setIndex(row);
    cell->setCommentItem(comment);
    return cell;
}

void ShopCommentView::commentCellDidClickGoods(qint64 goodsId) {
    if (_delegate) _delegate->commentCellDidClickGoods(goodsId);
}

void ShopCommentView::layoutSubviews() { _list->setFrame(QRectF(QPointF(), frame().size())); }

#include "moc_ShopCommentView.cpp"
