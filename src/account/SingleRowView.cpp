/*
 * Builds a white, rounded row from a caption, a text field, an arrow image and a transparent
 * button. The constructor creates the four children with empty frames and styles them once, and
 * layoutSubviews then works out their positions from the current bounds. A new child therefore
 * needs both its creation in the constructor and a frame in layoutSubviews.
 */
#include "account/SingleRowView.h"

#include "kit/UIColorHex.h"
#include "kit/UITextFieldExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"

namespace {
constexpr double kRowCaptionWidth = 67;
constexpr double kRowRightGap = 20;
constexpr double kRowArrowWidth = 7;
constexpr double kRowFont = 16;
constexpr double kRowBorder = 0.5;
constexpr double kRowRadius = 4;
constexpr char kRowBorderColor[] = "dddddd";
}  // namespace

SingleRowView::SingleRowView() : SingleRowView(QRectF()) {}

SingleRowView::SingleRowView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::white);
    setBorder(kRowBorder, UIColorHex::hexChangeFloat(QString::fromLatin1(kRowBorderColor)));
    setCornerRadius(kRowRadius);
    _label = new pf::Label(QRectF(), this);
    _label->setFont(pf::Font::systemFont(kRowFont));
    _label->setTextAlignment(pf::TextAlignment::Center);
    _label->setBackgroundColor(Qt::transparent);
    _txfield = UITextFieldExtend::textFieldWithFrame(QRectF(), pf::Font::systemFont(kRowFont));
    _txfield->setUserInteractionEnabled(false);
    addSubview(_txfield);
    _ivArrow = new pf::ImageView(QRectF(), this);
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    _ivArrow->setContentMode(pf::ContentMode::AspectFit);
    _button = new pf::Button(QRectF(), this);
    _button->setBackgroundColor(Qt::transparent);
    // Has to follow the creation of the children, because layoutSubviews uses the four pointers
    // without checking them.
    layoutSubviews();
}

void SingleRowView::layoutSubviews() {
    pf::View::layoutSubviews();
    const QRectF b = bounds();
    _button->setFrame(b);
    _label->setFrame(QRectF(0, 0, kRowCaptionWidth, b.height()));
    // The field gets what the caption and the right strip leave: a width of 300 gives 300 - 67 -
    // 20 = 213. Below 87 the difference is negative, so it is held at zero.
    _txfield->setFrame(
        QRectF(kRowCaptionWidth, 0, qMax(0.0, b.width() - kRowCaptionWidth - kRowRightGap), b.height()));
    _ivArrow->setFrame(QRectF(b.width() - kRowRightGap, 0, kRowArrowWidth, b.height()));
    bringSubviewToFront(_button);
}

#include "moc_SingleRowView.cpp"
