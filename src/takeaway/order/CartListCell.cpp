/*
 * Draws the goods rows, shop headings, empty row and purchase bar of the cart, and turns taps on a
 * goods row into quantity and tick changes. A row is bound to one source at a time, since each of
 * the three setters drops the other two. A tap first changes the row's own state through setNum()
 * or setTicked(), then runs reloadNumInCart(), which tells the delegate, redraws the subtotal and
 * sends the quantity for a cart or order line. Binding a line also goes through setNum(), so the
 * delegate can hear of a line before anyone taps, but only the tap path sends to the server.
 */
#include "takeaway/order/CartListCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/TakeawayPickRules.h"

#include <QUrl>

namespace {

// The label comes back without a superview; the caller has to add it to one.
pf::Label* cartSmallLabel(const QRectF& frame) {
    auto* label = new pf::Label(frame);
    label->setFont(pf::Font::systemFont(12));
    label->setTextColor(TakeawayPickLook::hex("adadad"));
    label->setBackgroundColor(Qt::transparent);
    return label;
}

}  // namespace

CartListCell::CartListCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setFrame(QRectF(0, 0, 320, kHeight));
    auto* background = new pf::ImageView(QRectF(0, 0, 320, kHeight));
    background->setImage(TakeawayPickLook::named("com_bg_list_shoppingchat_normal.png"));
    setBackgroundView(background);
    auto* selectedBackground = new pf::ImageView(QRectF(0, 0, 320, kHeight));
    selectedBackground->setImage(TakeawayPickLook::named("com_bg_list_shoppingchat_pressed.png"));
    setSelectedBackgroundView(selectedBackground);

    _imageView = new GXCachedImageView(QRectF(6.5, 14, 71, 69));
    // The same picture is both the default and the first image, so a row that has not been given
    // goods yet shows the placeholder.
    _imageView->setDefaultImage(TakeawayPickLook::named("com_bg_shopping_tx.png"));
    _imageView->setImage(TakeawayPickLook::named("com_bg_shopping_tx.png"));
    contentView()->addSubview(_imageView);
    _nameLabel = new pf::Label(QRectF(83, 14, 180, 18));
    _nameLabel->setFont(pf::Font::boldSystemFont(16));
    _nameLabel->setTextColor(TakeawayPickLook::hex("696969"));
    _nameLabel->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_nameLabel);
    _priceLabel = cartSmallLabel(QRectF(83, 36, 180, 15));
    _stateLabel = cartSmallLabel(QRectF(83, 53, 180, 15));
    _sumLabel = cartSmallLabel(QRectF(83, 67, 180, 20));  // tall enough for the 16-point amount
    contentView()->addSubview(_priceLabel);
    contentView()->addSubview(_stateLabel);
    contentView()->addSubview(_sumLabel);

    _selectedButton = new pf::Button(QRectF(243, 40, 22, 24));
    // The unticked picture matches the initial _ticked of false, so setTicked() is not needed
    // here.
    _selectedButton->setImage(TakeawayPickLook::named("com_bt_no_select.png"));
    _selectedButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { selectButtonClick(); });
    contentView()->addSubview(_selectedButton);

    // Taps around the quantity controls stay off the row.
    auto* column = new pf::View(QRectF(270, 0, 50, 85));
    column->addGestureRecognizer(new pf::TapGestureRecognizer());
    contentView()->addSubview(column);
    // Frames from here on are relative to the column, which starts at x 270: the button's x of 6
    // is 276 in the row.
    _addButton = new pf::Button(QRectF(6, 13, 44, 30));
    _addButton->setImage(TakeawayPickLook::named("com_bt_add.png"));
    // The highlighted state gets the normal picture as well, so a press does not change the
    // button's look; only the disabled state differs.
    _addButton->setImage(TakeawayPickLook::named("com_bt_add.png"), pf::Control::Highlighted);
    _addButton->setImage(TakeawayPickLook::named("com_bt_add_no_pressed.png"), pf::Control::Disabled);
    _addButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { addButtonClick(); });
    column->addSubview(_addButton);
    _numLabel = new pf::Label(QRectF(6, 45, 44, 15));
    _numLabel->setTextAlignment(pf::TextAlignment::Center);
    _numLabel->setFont(pf::Font::systemFont(14));
    _numLabel->setTextColor(TakeawayPickLook::hex("a6a6a6"));
    _numLabel->setBackgroundColor(Qt::transparent);
    column->addSubview(_numLabel);
    _minusButton = new pf::Button(QRectF(6, 62, 44, 30));
    _minusButton->setImage(TakeawayPickLook::named("com_bt_minus.png"));
    _minusButton->setImage(TakeawayPickLook::named("com_bt_minus.png"), pf::Control::Highlighted);
    _minusButton->setImage(TakeawayPickLook::named("com_bt_minus_no_pressed.png"), pf::Control::Disabled);
    _minusButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { minusButtonClick(); });
    column->addSubview(_minusButton);
    // Has to come after the number label and the minus button exist, because setNum() uses both.
    // With no goods and no delegate yet, it only writes "1" and turns minus off.
    setNum(1);
}

// The pointer leads into the row's own copy of the line, so it holds only until the next setter
// replaces or resets that copy. Goods set through setGoods() are not covered; callers check _goods
// first.
const commerce::Goods* CartListCell::lineGoods() const {
    if (_cartItem) return &_cartItem->goods;
    if (_orderItem) return &_orderItem->goods;
    return nullptr;
}

void CartListCell::show(const commerce::Goods& goods, double amount) {
    // The placeholder while the goods' picture loads (the default image), none without a picture.
    _imageView->setImage(pf::Image());
    // An iconId of 0 means the goods have no picture, and an empty address is passed on instead of
    // one built from 0.
    GoodsRowLook::showPicture(_imageView, goods.iconId != 0 ? TakeawayService::pictureAddress(
                                                                  TakeawayService::kGoodsIcon, goods.iconId)
                                                            : QString());
    _nameLabel->setText(goods.name);
    _priceLabel->setText(QStringLiteral("单价:¥%1 / %2").arg(goods.currentPrice, 0, 'f', 2).arg(goods.unit));
    setSubtotal(_sumLabel, amount);
}

// The line is stored before setNum() runs, because setNum() writes the quantity into it, reads its
// goods for the purchase limit and passes it to the delegate. Binding a row therefore already
// calls cartListLineChanged() when a delegate is set. A price of 6.00 and a quantity of 2 show a
// subtotal of 12.00.
void CartListCell::setCartItem(const commerce::Cart::Line& item) {
    _cartItem = item;
    _goods.reset();
    _orderItem.reset();
    show(item.goods, item.goods.currentPrice * item.quantity);
    setNum(item.quantity);
    reloadProductStatus(item.goods.status);
}

// The quantity is not part of the goods, so the row keeps its current _num: after setNum(3), goods
// at 5.00 show 15.00. Null goods unbind the row and leave its texts as they were; a later
// reloadNumInCart() then shows a subtotal of 0 and sends nothing.
void CartListCell::setGoods(std::shared_ptr<const commerce::Goods> goods) {
    _goods = std::move(goods);
    _cartItem.reset();
    _orderItem.reset();
    if (!_goods) return;
    show(*_goods, _goods->currentPrice * _num);
    reloadProductStatus(_goods->status);
}

// Works like setCartItem(), except that setNum() keeps the quantity only in the row's copy:
// cartListLineChanged() is for cart lines alone.
void CartListCell::setOrderItem(const commerce::OrderLine& item) {
    _orderItem = item;
    _cartItem.reset();
    _goods.reset();
    show(item.goods, item.goods.currentPrice * item.quantity);
    setNum(item.quantity);
    reloadProductStatus(item.goods.status);
}

// Status 1 is the one known status without a text. The others read draft (0), taken off sale (2),
// recycle bin (3) and deleted (4).
void CartListCell::reloadProductStatus(int status) {
    switch (status) {
        case 1:
            _stateLabel->setText(QString());
            break;
        case 0:
            _stateLabel->setText(QStringLiteral("草稿"));
            break;
        case 2:
            _stateLabel->setText(QStringLiteral("已下架"));
            break;
        case 3:
            _stateLabel->setText(QStringLiteral("回收站"));
            break;
        case 4:
            _stateLabel->setText(QStringLiteral("已删除"));
            break;
        default:
            break;
    }
}

// Sets the quantity everywhere the row holds it: _num, the label and the bound line. The subtotal
// is not redrawn and nothing is sent; callers that need this call reloadNumInCart() afterwards.
void CartListCell::setNum(int n) {
    _num = n;
    _numLabel->setText(QString::number(n));
    if (_orderItem) _orderItem->quantity = n;
    if (_cartItem) {
        // The copy is updated before the delegate is told, so the line it receives already carries
        // the new quantity.
        _cartItem->quantity = n;
        if (_delegate) _delegate->cartListLineChanged(this, *_cartItem);
    }
    _minusButton->setEnabled(n != 1);
    // Without a stock limit the plus button keeps its state: there is no upper bound.
    const commerce::Goods* goods = _goods ? _goods.get() : lineGoods();
    // The limit is checked against the new quantity n, so plus goes off as soon as the last
    // allowed piece is reached and comes back when minus lowers the quantity.
    if (goods && TakeawayPickRules::purchaseLimit(*goods))
        _addButton->setEnabled(TakeawayPickRules::canRaise(*goods, n));
}

void CartListCell::setTicked(bool ticked) {
    _ticked = ticked;
    _selectedButton->setImage(TakeawayPickLook::named(ticked ? "com_bt_select.png" : "com_bt_no_select.png"));
}

// There is no limit check here; setNum() keeps the limit by disabling the button. From 2,
// setNum(3) updates the label and the line, then reloadNumInCart() reports 3, shows three times
// the price and sends 3 for a line.
void CartListCell::addButtonClick() {
    setNum(_num + 1);
    reloadNumInCart();
}

// The quantity stops at 1 and never reaches 0 this way, so a line is not removed with minus. A
// call at 1 still reports and sends 1.
void CartListCell::minusButtonClick() {
    setNum(_num > 1 ? _num - 1 : 1);
    reloadNumInCart();
}

// The quantity stays the same, yet reloadNumInCart() runs so that the delegate gets
// cartListNumChanged() after it knows the new tick. For a cart or order line this also sends the
// unchanged quantity again.
void CartListCell::selectButtonClick() {
    setTicked(!_ticked);
    if (_delegate) _delegate->cartListTickChanged(this, _ticked);
    reloadNumInCart();
}

void CartListCell::reloadNumInCart() {
    if (_delegate) _delegate->cartListNumChanged(_num);
    // Goods from setGoods() are not a line of the server cart, so the method ends here before
    // anything is sent.
    if (_goods) {
        setSubtotal(_sumLabel, _goods->currentPrice * _num);
        return;
    }
    const commerce::Goods* goods = lineGoods();
    // Reads the quantity from the bound line, which setNum() keeps equal to _num; _num itself is
    // used only when no line is bound.
    const int quantity = _cartItem ? _cartItem->quantity : _orderItem ? _orderItem->quantity : _num;
    setSubtotal(_sumLabel, (goods ? goods->currentPrice : 0) * quantity);
    if (!goods) return;
    // The answer is not read: the next load of the cart shows the server's quantity.
    TakeawayService::setCartQuantity(this, goods->id, _num, [](std::monostate, const ServiceFailure&) {});
}

// The amount stands at the end of the text, so its run is found by counting back from the end. For
// 12 the amount "¥ 12.00" has 7 characters and the whole text 11, which gives a run from 4 with
// length 7.
void CartListCell::setSubtotal(pf::Label* label, double amount) {
    const QString money = QStringLiteral("¥ %1").arg(amount, 0, 'f', 2);
    const QString text = QStringLiteral("小计 :%1").arg(money);
    label->setText(text);
    pf::Label::Run run;
    run.start = static_cast<int>(text.size() - money.size());
    run.length = static_cast<int>(money.size());
    run.color = TakeawayPickLook::hex("f3492f");
    run.font = pf::Font::systemFont(16);
    // The larger 16-point font counts only where isIOS7() holds; otherwise the run changes just
    // the colour.
    run.hasFont = GXController::isIOS7();
    label->setRuns({run});
}

CartListHeaderView::CartListHeaderView(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setFrame(QRectF(0, 0, 320, kHeight));
    setBackgroundColor(TakeawayPickLook::hex("efeeec"));
    setSelectionStyle(SelectionStyle::None);
    _titleButton = new pf::Button(QRectF(80, 12, 160, 21.5));
    // The button serves as a badge with a background picture; without interaction it does not
    // react to taps.
    _titleButton->setUserInteractionEnabled(false);
    _titleButton->titleLabel()->setFont(pf::Font::systemFont(13));
    _titleButton->setTitleColor(Qt::white);
    contentView()->addSubview(_titleButton);
    setIndex(0);
}

void CartListHeaderView::setTitle(const QString& title) {
    _title = title;
    _titleButton->setTitle(title);
    // The badge is as wide as its text plus 15 and is centred in the 320-wide row: a text 85 wide
    // gives a width of 100 and an x of 110. The font must match the one set on the title label, or
    // the measured width would not fit.
    const double width = pf::Font::widthOfText(title, pf::Font::systemFont(13)) + 15;
    _titleButton->setFrame(QRectF((320 - width) / 2, 12, width, 21.5));
}

void CartListHeaderView::setIndex(int index) {
    _index = index;
    _titleButton->setBackgroundImage(
        TakeawayPickLook::named(index % 2 == 0 ? "com_bg_yellow.png" : "com_bg_red.png")
            .resizable({10, 10, 10, 10}));
}

CartEmptyCell::CartEmptyCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    // The transparent row lets the table's background show around the picture, and it does not
    // highlight when tapped.
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _picture = new pf::ImageView(QRectF(80, 132, 161, 115));
    _picture->setImage(TakeawayPickLook::named("com_bg_commodity.png"));
    contentView()->addSubview(_picture);
}

CartBottomView::CartBottomView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    auto* background = new pf::ImageView(QRectF(QPointF(0, 0), frame.size()));
    background->setImage(TakeawayPickLook::named("com_tab_down.png"));
    background->setUserInteractionEnabled(true);
    // The background is added first so that the price and the button lie above it.
    addSubview(background);
    _priceLabel = new pf::Label(QRectF(10, 22, 196, 18));
    _priceLabel->setBackgroundColor(Qt::transparent);
    _priceLabel->setFont(pf::Font::boldSystemFont(16));
    _priceLabel->setTextColor(TakeawayPickLook::hex("504e53"));
    addSubview(_priceLabel);
    _purchaseButton = new pf::Button(QRectF(215, 9, 97, 40));
    _purchaseButton->setBackgroundImage(
        TakeawayPickLook::named("com_ic_buy_normal.png").resizable({5, 5, 5, 5}));
    _purchaseButton->setBackgroundImage(
        TakeawayPickLook::named("com_ic_buy_pressed.png").resizable({5, 5, 5, 5}), pf::Control::Highlighted);
    _purchaseButton->setTitle(QStringLiteral("确定购买"));
    _purchaseButton->titleLabel()->setFont(pf::Font::systemFont(18));
    addSubview(_purchaseButton);
}

// The money run is found by searching for its text, the points run by counting back from the end.
// A total of 12 with 5 points gives "¥12.00" from 5 with length 6, then two spaces, then the
// points text from 13 with length 9. Negative points leave that text out, and its run with it.
void CartBottomView::setTotalPrice(float total, int points) {
    const QString money = QStringLiteral("¥%1").arg(double(total), 0, 'f', 2);
    const QString pointsText = points >= 0 ? QStringLiteral("( 可获%1积分 )").arg(points) : QString();
    const QString text = QStringLiteral("总价 : %1  %2").arg(money, pointsText);
    _priceLabel->setText(text);
    pf::Label::Run moneyRun;
    moneyRun.start = static_cast<int>(text.indexOf(money));
    moneyRun.length = static_cast<int>(money.size());
    moneyRun.color = TakeawayPickLook::hex("fc623c");
    QList<pf::Label::Run> runs{moneyRun};
    if (!pointsText.isEmpty()) {
        pf::Label::Run pointsRun;
        pointsRun.start = static_cast<int>(text.size() - pointsText.size());
        pointsRun.length = static_cast<int>(pointsText.size());
        pointsRun.color = TakeawayPickLook::hex("c07b44");
        pointsRun.font = pf::Font::systemFont(12);
        pointsRun.hasFont = GXController::isIOS7();
        runs.append(pointsRun);
    }
    _priceLabel->setRuns(runs);
}

#include "moc_CartListCell.cpp"
