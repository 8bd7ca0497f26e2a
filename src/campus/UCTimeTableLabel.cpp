#include "campus/UCTimeTableLabel.h"

#include "platform/Font.h"
#include "platform/ViewPainter.h"

#include <QPainter>

UCTimeTableLabel::UCTimeTableLabel(const QRectF& frame, QWidget* parent) : pf::Label(frame, parent) {}

void UCTimeTableLabel::setVerticalAlignment(int alignment) {
    _verticalAlignment = alignment;
    update();
}

QRectF UCTimeTableLabel::textRectForBounds(const QRectF& bounds, double textHeight, int alignment) {
    const double height = std::min(textHeight, bounds.height());
    switch (alignment) {
        case Top:
            return QRectF(bounds.x(), bounds.y(), bounds.width(), height);
        case Bottom:
            return QRectF(bounds.x(), bounds.bottom() - height, bounds.width(), height);
        default:
            return QRectF(bounds.x(), bounds.y() + (bounds.height() - height) / 2, bounds.width(), height);
    }
}

void UCTimeTableLabel::paintEvent(QPaintEvent*) {
    pf::ViewPainter painter(this);
    const QRectF bounds = painter.rect();
    if (backgroundColor().isValid() && backgroundColor().alpha() > 0)
        painter.fillRect(bounds, backgroundColor());
    if (text().isEmpty()) return;
    const QSizeF size = pf::Font::sizeOfText(text(), font(), QSizeF(bounds.width(), 100000), lineBreakMode(),
                                             numberOfLines());
    const QRectF target = textRectForBounds(bounds, size.height(), _verticalAlignment);
    painter.setFont(font());
    painter.setPen(textColor());
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (textAlignment() == pf::TextAlignment::Left) horizontal = Qt::AlignLeft;
    if (textAlignment() == pf::TextAlignment::Right) horizontal = Qt::AlignRight;
    painter.drawText(target, int(horizontal | Qt::AlignTop) | Qt::TextWordWrap, text());
}

#include "moc_UCTimeTableLabel.cpp"
