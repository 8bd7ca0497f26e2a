/*
 * Builds a row whose content is a horizontal scroll view wider than the row, with two buttons
 * parked beyond the right edge. Dragging moves the strip; when it stops, settle() picks a rest
 * offset, slides there and tells the delegate if the row ended open. The delegate can then close
 * other rows through closeEdit(). The person row adds two labels inside the same strip, so they
 * slide along with it.
 */
#include "takeaway/receiving/OrderPersonCell.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/TakeawayPickRules.h"

namespace {

// Each button is 70 wide, so the pair takes up the 140 points by which the strip can move.
pf::Button* swipeStripButton(const QString& title, const QColor& colour, double x, double height) {
    auto* button = new pf::Button(QRectF(x, 0, 70, height));
    button->setBackgroundColor(colour);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(pf::Font::systemFont(14));
    return button;
}

}  // namespace

OrderSwipeCell::OrderSwipeCell(const QString& reuseIdentifier, double height)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setFrame(QRectF(0, 0, 320, height));
    auto* background = new pf::ImageView(QRectF(0, 0, 320, height));
    background->setImage(
        pf::Image::named(QStringLiteral("com_bg_list_2_normal.png")).resizable({4, 0, 4, 0}));
    setBackgroundView(background);
    auto* line = new pf::ImageView(QRectF(0, height - 1, 320, 1));
    line->setImage(pf::Image::named(QStringLiteral("com_bg_line.png")));
    contentView()->addSubview(line);

    // One point shorter than the row, so the separator line beneath stays visible: a 48-point row
    // gets a 47-point strip.
    _container = new pf::ScrollView(QRectF(0, 0, 320, height - 1));
    _container->setBackgroundColor(Qt::white);
    // 460 is the 320 of the row plus two buttons of 70. The largest offset is therefore 460 - 320
    // = 140, with both buttons fully in view.
    _container->setContentSize(QSizeF(460, height - 1));
    _container->setShowsHorizontalScrollIndicator(false);
    _container->setBounces(false);
    _container->setDelegate(this);
    // The index is read when the tap happens, so a reused cell reports the row it shows now and
    // not the one it was made for.
    _container->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_delegate) _delegate->addressCellTapped(_index);
    }));
    contentView()->addSubview(_container);
    _editButton = swipeStripButton(QStringLiteral("编辑"), TakeawayPickLook::hex("a0a0a0"), 320, height - 1);
    _deleteButton =
        swipeStripButton(QStringLiteral("删除"), TakeawayPickLook::hex("f3492f"), 390, height - 1);
    _container->addSubview(_editButton);
    _container->addSubview(_deleteButton);
}

// The strip is a child view and can outlast this destructor body, so it must stop calling back
// into the cell first.
OrderSwipeCell::~OrderSwipeCell() { _container->setDelegate(nullptr); }

// Any offset above 0 counts, so a strip still being dragged or sliding shut reads as showing its
// buttons.
bool OrderSwipeCell::isShowingEdit() const { return _container->contentOffset().x() > 0; }

void OrderSwipeCell::closeEdit(bool animated) { _container->setContentOffset(QPointF(0, 0), animated); }

void OrderSwipeCell::settle() {
    const double rest = TakeawayPickRules::swipeRestOffset(_container->contentOffset().x());
    _container->setContentOffset(QPointF(rest, 0), true);
    if (rest > 0 && _delegate) _delegate->addressCellOpen(_index);
}

// A drag that ends without momentum brings no deceleration callback, so the strip settles here;
// otherwise it waits for scrollViewDidEndDecelerating().
void OrderSwipeCell::scrollViewDidEndDragging(pf::ScrollView*, bool willDecelerate) {
    if (!willDecelerate) settle();
}

void OrderSwipeCell::scrollViewDidEndDecelerating(pf::ScrollView*) { settle(); }

// The base constructor has already made _container, which the labels need. They span x 10 to 160
// and 160 to 310, inside the first 320 points and so clear of the buttons.
OrderPersonCell::OrderPersonCell(const QString& reuseIdentifier) : OrderSwipeCell(reuseIdentifier, kHeight) {
    _nameLabel = new pf::Label(QRectF(10, 0, 150, kHeight - 1));
    _nameLabel->setFont(pf::Font::systemFont(16));
    _nameLabel->setTextColor(TakeawayPickLook::hex("4b4b4b"));
    _container->addSubview(_nameLabel);
    _phoneLabel = new pf::Label(QRectF(160, 0, 150, kHeight - 1));
    _phoneLabel->setFont(pf::Font::systemFont(14));
    _phoneLabel->setTextColor(TakeawayPickLook::hex("818181"));
    _phoneLabel->setTextAlignment(pf::TextAlignment::Right);
    _container->addSubview(_phoneLabel);
}

void OrderPersonCell::setName(const QString& name, const QString& phone) {
    _nameLabel->setText(name);
    _phoneLabel->setText(phone);
}

#include "moc_OrderPersonCell.cpp"
