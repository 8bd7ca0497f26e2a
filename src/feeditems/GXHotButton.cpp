/*
 * Lays out a hot icon and a short text side by side, and offers the width a given text needs so
 * that an owner can size the view beforehand.
 */
#include "feeditems/GXHotButton.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXHotButton::GXHotButton(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _imgview(new pf::ImageView()), _label(new pf::Label()) {
    _imgview->setImage(pf::Image::namedWithoutCache(QStringLiteral("dynamic_ic_hot")));
    _imgview->setContentMode(pf::ContentMode::AspectFit);
    _label->setFont(pf::Font::systemFont(12));
    _label->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("deb424")));
    addSubview(_imgview);
    addSubview(_label);
}

void GXHotButton::setTitle(const QString& title) {
    _title = title;
    _label->setText(title);
}

// Pass the system font of size 12 that the constructor gives the label, or the measured width will
// not belong to the drawn text.
double GXHotButton::widthForTitle(const QString& title, const QFont& font) {
    return title.isEmpty() ? 11 : pf::Font::widthOfText(title, font) + 11;
}

void GXHotButton::layoutSubviews() {
    const QRectF b = bounds();
    _imgview->setFrame(QRectF(0, 0, 9, b.height()));
    // The label starts 2 after the 9 wide icon and leaves 2 free on the right: a view 40 wide
    // gives it 27.
    _label->setFrame(QRectF(11, 0, b.width() - 11 - 2, b.height()));
}

#include "moc_GXHotButton.cpp"
