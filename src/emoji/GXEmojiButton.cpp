/*
 * Draws the ordinary button and then, when asked, a bar one unit high across its full width in the
 * normal state's title colour.
 */
#include "emoji/GXEmojiButton.h"

#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/ViewPainter.h"

#include <QPainter>

GXEmojiButton::GXEmojiButton(const QRectF& frame, QWidget* parent) : pf::Button(frame, parent) {}

void GXEmojiButton::setNeedUnderLine(bool need) {
    _needUnderLine = need;
    update();
}

// This is the bottom edge of a vertically centred title line: height 30 and line height 18 give
// 24.
double GXEmojiButton::underLineY() const {
    return (frame().height() + pf::Font::lineHeight(titleLabel()->font())) / 2;
}

void GXEmojiButton::paintEvent(QPaintEvent* event) {
    pf::Button::paintEvent(event);
    if (!_needUnderLine) return;
    pf::ViewPainter painter(this);
    const double y = underLineY();
    // The bar ends at y, so it covers the last unit above that edge.
    painter.fillRect(QRectF(0, y - 1, frame().width(), 1), titleColor(Normal));
}

#include "moc_GXEmojiButton.cpp"
