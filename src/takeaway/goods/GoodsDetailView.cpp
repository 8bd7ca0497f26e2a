/*
 * Shows the goods page as a table of two or three sections and passes taps on to the delegate. The
 * list's loader asks the delegate for the goods, the answer becomes one Part per section, and the
 * merge step stores the goods in _productItem, from which the cells, heights and telephone numbers
 * are read. The introduction and notes rows report their own heights, which are kept in
 * _descHeight and _shouldKnowHeight and cause a reload when they change.
 */
#include "takeaway/goods/GoodsDetailView.h"

#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/URLOpener.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/goods/GoodsDescCell.h"
#include "takeaway/goods/GoodsDetailInfoCell.h"
#include "takeaway/goods/GoodsDetailNameCell.h"
#include "takeaway/goods/GoodsDetailViewDelegate.h"
#include "takeaway/goods/GoodsInfoCell.h"
#include "takeaway/goods/GoodsPicturesCell.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/GoodsShouldKnowCell.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

#include <QLoggingCategory>

namespace {

namespace GM = TakeawayGoodsMetrics;
Q_LOGGING_CATEGORY(lcGoodsDetail, "campus.takeaway.goods")

}  // namespace

GoodsDetailView::GoodsDetailView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::white);
    _list = TakeawayPageList::make<Part>(bounds(), this, GM::kPullDelayMs / 1000.0);
    _list->setBackgroundColor(Qt::white);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setTableFooterView(new pf::View(QRectF(0, 0, GM::kScreenWidth, 10)));
    // Without a delegate the load still has to end, so it is answered at once with a failure that
    // has no text.
    _list->setLoader([this](List::Done done) {
        if (!_delegate) return done({}, ServiceFailure::refused(QString()));
        _delegate->loadGoods(
            [done](std::shared_ptr<const commerce::Goods> goods, const ServiceFailure& failure) {
                // The pictures and texts, the shop, and the purchase notes when the goods has any.
                TakeawayPageList::answer(
                    done, goods, failure, [](const auto& g) { return g->memo.isEmpty() ? 2 : 3; },
                    [](int section, const auto& g) {
                        // The sections share one goods object, which is why the merge below can
                        // take it from the first row alone.
                        return Part{section, g};
                    });
            });
    });
    // An answer holds the whole page, so it replaces the rows instead of being added to them. The
    // goods are stored here because the delegate reads productItem() when goodsLoaded tells it of
    // a success.
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        rows = std::move(page);
        if (!rows.isEmpty()) setProductItem(rows.first().goods);
    });
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        if (_delegate) _delegate->goodsLoaded(failure);
    });
    // Until the goods comes: the empty goods and shop sections.
    _list->setRows({{0, nullptr}, {1, nullptr}});
    addSubview(_list);
}

// The sheet hangs in the topmost view, not in this one, so it can still be open when this view
// goes and must not call back into it.
GoodsDetailView::~GoodsDetailView() {
    if (_phoneSheet) _phoneSheet->setDelegate(nullptr);
}

void GoodsDetailView::layoutSubviews() { _list->setFrame(bounds()); }

// The summary feeds the introduction row and the memo the notes row. The longer description is not
// shown here; tappedAt hands it to the delegate.
void GoodsDetailView::setProductItem(std::shared_ptr<const commerce::Goods> goods) {
    _productItem = std::move(goods);
    _descStr = _productItem ? _productItem->summary : QString();
    _infoStr = _productItem ? _productItem->memo : QString();
}

int GoodsDetailView::rowsInSection(int section) const {
    switch (section) {
        case 0:
            return 4;
        case 1:
            return 3;
        default:
            return 1;
    }
}

pf::TableViewCell* GoodsDetailView::cellAt(pf::TableView* table, const pf::IndexPath& at) {
    // Gives null when no row with that id is free, and the branches below then make one. The ids
    // must equal the cells' own reuse identifiers, such as "goodsNameCell", or no row would be
    // found again.
    const auto reuse = [table](const QString& id) { return table->dequeueReusableCell(id); };
    if (at.section == 0 && at.row == 0) {
        auto* cell = static_cast<GoodsPicturesCell*>(reuse(QStringLiteral("goodsPostCell")));
        if (!cell) {
            cell = new GoodsPicturesCell();
            cell->setCellHeight(GM::kPostRowHeight);
            cell->onPost = [this](qint64 fileId) {
                if (_delegate) _delegate->didClickOnPost(fileId);
            };
        }
        std::vector<qint64> images;
        if (_productItem)
            for (const qint64 id : _productItem->pictureIds) images.push_back(id);
        cell->setImageArray(images, GM::kProductDetailType);
        return cell;
    }
    if (at.section == 0 && at.row == 1) {
        auto* cell = static_cast<GoodsDetailNameCell*>(reuse(QStringLiteral("goodsNameCell")));
        if (!cell) cell = new GoodsDetailNameCell();
        cell->setProductItem(_productItem);
        return cell;
    }
    if (at.section == 0 && at.row == 2) {
        auto* cell = static_cast<GoodsDetailInfoCell*>(reuse(QStringLiteral("goodsInfoPriceCell")));
        // The actions are added only when the cell is made. Adding them at each reuse would pile
        // them up, and one tap would then buy or add several times.
        if (!cell) {
            cell = new GoodsDetailInfoCell();
            cell->purchaseButton()->addAction(pf::Control::TouchUpInside,
                                              [this](pf::Control*) { purchurse(); });
            cell->cartButton()->addAction(pf::Control::TouchUpInside,
                                          [this](pf::Control*) { cartButtonClick(); });
        }
        cell->setProductItem(_productItem);
        return cell;
    }
    if (at.section == 0) {
        auto* cell = static_cast<GoodsDescCell*>(reuse(QStringLiteral("goodsDescCell")));
        if (!cell) cell = new GoodsDescCell();
        // Set before the text, because setting the text is what makes the row report its height.
        cell->onHeight = [this](double height) { goodDescReloadHeight(height); };
        // A fresh row gets the text (which reports its height); a row with a text gets the height.
        if (!cell->hasText() && _productItem) cell->setDescStr(_descStr);
        cell->setDescHeight(_descHeight);
        return cell;
    }
    if (at.section == 1) {
        auto* cell = static_cast<GoodsInfoCell*>(reuse(QStringLiteral("goodsShopCell")));
        if (!cell) cell = new GoodsInfoCell();
        cell->setCellType(at.row);
        // Points into the goods that _productItem holds, so it is good only within this call.
        // Without a shop the three rows stay, with empty lines.
        const commerce::Shop* shop = _productItem && _productItem->hasShop ? &_productItem->shop : nullptr;
        QString line;
        if (at.row == 0 && shop) line = shop->name;
        if (at.row == 1 && shop) line = shop->address;
        if (at.row == 2 && shop) line = shop->telephone;
        cell->textLabel()->setText(line);
        return cell;
    }
    auto* cell = static_cast<GoodsShouldKnowCell*>(reuse(QStringLiteral("goodsNotesCell")));
    if (!cell) cell = new GoodsShouldKnowCell();
    cell->onHeight = [this](double height) { goodShouldKnowReloadHeight(height); };
    cell->setDescHeight(_shouldKnowHeight);
    cell->setDescStr(_infoStr);
    return cell;
}

double GoodsDetailView::heightAt(const pf::IndexPath& at) const {
    if (at.section == 0) {
        switch (at.row) {
            case 0:
                return GM::kPostRowHeight;
            case 1:
                // 10 is also what heightFor gives for goods with neither name nor title, so the
                // empty row has the same bare margins.
                return _productItem ? GoodsDetailNameCell::heightFor(*_productItem) : 10;
            case 2:
                return GM::kInfoRowHeight;
            default:
                // The last height the row reported, or the starting 20 until it has reported one.
                // The notes row below works the same way, starting from 40.
                return _descHeight;
        }
    }
    return at.section == 1 ? GM::kShopRowHeight : _shouldKnowHeight;
}

double GoodsDetailView::headerHeightOf(int section) const {
    return section == 2 ? GM::kNotesHeaderHeight : 0;
}

pf::View* GoodsDetailView::headerOf(int section) const {
    if (section != 2) return nullptr;
    auto* header = new pf::View(QRectF(0, 0, GM::kScreenWidth, GM::kNotesHeaderHeight));
    header->setBackgroundColor(Qt::white);
    auto* tag = new pf::ImageView(QRectF(0, 11, 70, 28), header);
    tag->setImage(pf::Image::named(QStringLiteral("com_tag_know_bg")));
    return header;
}

// The picture, name and price rows and the notes do nothing here; pictures and buttons have their
// own callbacks from cellAt.
void GoodsDetailView::tappedAt(const pf::IndexPath& at) {
    if (!_delegate) return;
    if (at.section == 0 && at.row == 3)
        _delegate->navigateToGoodsDesc(_productItem ? _productItem->description : QString());
    else if (at.section == 1 && at.row == 0)
        _delegate->navigateToShopDetail();
    else if (at.section == 1 && at.row == 1)
        _delegate->navigateToMap();
    else if (at.section == 1 && at.row == 2)
        callShop();
}

// A row reports its height while the table lays it out: the table shows the new height once that
// layout is over.
void GoodsDetailView::goodDescReloadHeight(double height) {
    // This test ends the cycle: a reload lays the row out again and it may report again, but an
    // unchanged height asks for no further reload. From 20, a report of 64 reloads once and a
    // second 64 stops here.
    if (height == _descHeight) return;
    _descHeight = height;
    pf::Dispatcher::main([this] { _list->reloadRows(); }, this);
}

void GoodsDetailView::goodShouldKnowReloadHeight(double height) {
    // The same stop as for the introduction, kept apart so that the two rows' heights do not
    // overwrite each other.
    if (height == _shouldKnowHeight) return;
    _shouldKnowHeight = height;
    pf::Dispatcher::main([this] { _list->reloadRows(); }, this);
}

void GoodsDetailView::purchurse() {
    if (_delegate && _productItem) _delegate->purchurseProduct(_productItem);
}

void GoodsDetailView::cartButtonClick() {
    if (!_productItem) return;
    pf::TableView* table = _list->table();
    const QRectF row = table->rectForRow(pf::IndexPath::forRow(2, 0));
    // Used when the price row is not among the visible cells. It repeats the frame
    // GoodsDetailInfoCell gives its cart button, so the two must be changed together.
    QRectF button(244, 3, 64, 32);
    for (pf::TableViewCell* cell : table->visibleCells())
        if (auto* info = qobject_cast<GoodsDetailInfoCell*>(cell)) button = info->cartButton()->frame();
    // Turns the button's centre from row to page coordinates. With the button at (244, 3, 64, 32),
    // the row at y 300, the list at 0 and the table scrolled by 100, x is 276 and y is 3 + 300 -
    // 100 + 16 = 219, plus kCartStartExtra.
    const QPointF start(button.x() + button.width() / 2, button.y() + row.y() + _list->frame().y() -
                                                             table->contentOffset().y() +
                                                             GM::kCartStartExtra + button.height() / 2);
    qCDebug(lcGoodsDetail) << "cellFrame:" << row;
    // Must come before addToCart, whose contract is that the start of the flight is already
    // stored.
    ZuzOraCommenController::storeCartButtonCenter(start);
    if (_delegate) _delegate->addToCart(_productItem);
}

QStringList GoodsDetailView::phoneNumbers() const {
    const QString telephone = _productItem ? _productItem->shop.telephone : QString();
    // Splitting an empty string would give one empty entry, and callShop would then take it for a
    // single number and dial it.
    if (telephone.isEmpty()) return {};
    return telephone.split(QLatin1Char(','));
}

void GoodsDetailView::call(const QString& number) {
    pf::URLOpener::shared().openURL(QUrl(QStringLiteral("tel://") + number));
}

// A single number is dialled without asking. Otherwise the numbers are listed with the cancel
// entry last: "A,B" gives A at 0, B at 1 and cancel at 2.
void GoodsDetailView::callShop() {
    const QStringList numbers = phoneNumbers();
    if (numbers.size() == 1) return call(numbers.front());
    QStringList options = numbers;
    options << QStringLiteral("取消");
    pf::View* root = this;
    while (root->superview()) root = root->superview();
    // An earlier sheet may still be on screen; once cut off, its buttons no longer reach this
    // view.
    if (_phoneSheet) _phoneSheet->setDelegate(nullptr);
    _phoneSheet = new ZuzOraAlertView(QStringLiteral("拨打店铺电话"), options);
    _phoneSheet->setDelegate(this);
    root->addSubview(_phoneSheet);
}

void GoodsDetailView::didClickAlertButton(int index) {
    const QStringList numbers = phoneNumbers();
    // The cancel entry has the index numbers.size(), so the range test drops it along with
    // anything else outside the list.
    if (index >= 0 && index < numbers.size()) call(numbers.at(index));
}

#include "moc_GoodsDetailView.cpp"
