/*
 * Places a label's text at the top, middle or bottom of its bounds. Painting and the line report
 * of drawn() take the same first steps: they measure the text at the bounds' width, let
 * textRectForBounds choose the rectangle, and start the text at its top edge.
 */
#include "campus/UCTimeTableLabel.h"

#include "platform/Font.h"
#include "platform/ViewPainter.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

UCTimeTableLabel::UCTimeTableLabel(const QRectF& frame, QWidget* parent) : pf::Label(frame, parent) {}

void UCTimeTableLabel::setVerticalAlignment(int alignment) {
    _verticalAlignment = alignment;
    update();
}

// Text taller than the bounds is cut to their height and so starts at the top under each
// alignment. With bounds at y 0 and 52 high and text 20 high, y is 0 for Top, 32 for Bottom and
// (52 - 20) / 2 = 16 otherwise; a value outside the enum counts as Middle.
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

pf::Label::Drawn UCTimeTableLabel::drawn() const {
    Drawn out;
    const QRectF bounds(QPointF(0, 0), frame().size());
    if (text().isEmpty() || bounds.isEmpty()) return out;
    const QSizeF size = pf::Font::sizeOfText(text(), font(), QSizeF(bounds.width(), 100000), lineBreakMode(),
                                             numberOfLines());
    const QRectF target = textRectForBounds(bounds, size.height(), _verticalAlignment);
    QString laid = text();
    // QTextLayout does not break a line at a newline character, but it does at a line separator.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double y = target.top();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(bounds.width());
        const double width = line.naturalTextWidth();
        double x = 0;
        if (textAlignment() == pf::TextAlignment::Center) x = (bounds.width() - width) / 2;
        if (textAlignment() == pf::TextAlignment::Right) x = bounds.width() - width;
        const double height = pf::Font::lineHeight(line, font());
        out.lines << QRectF(x, y, width, height);
        y += height;
    }
    layout.endLayout();
    out.text = text();
    return out;
}

void UCTimeTableLabel::paintEvent(QPaintEvent*) {
    pf::ViewPainter painter(this);
    const QRectF bounds = painter.rect();
    if (backgroundColor().isValid() && backgroundColor().alpha() > 0)
        painter.fillRect(bounds, backgroundColor());
    // The background is already painted here, so a label without text still works as a coloured
    // line, as in the timetable.
    if (text().isEmpty()) return;
    const QSizeF size = pf::Font::sizeOfText(text(), font(), QSizeF(bounds.width(), 100000), lineBreakMode(),
                                             numberOfLines());
    const QRectF target = textRectForBounds(bounds, size.height(), _verticalAlignment);
    painter.setFont(font());
    painter.setPen(textColor());
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (textAlignment() == pf::TextAlignment::Left) horizontal = Qt::AlignLeft;
    if (textAlignment() == pf::TextAlignment::Right) horizontal = Qt::AlignRight;
    // The target rectangle already carries the vertical placement, so the text is aligned to its
    // top.
    painter.drawText(target, int(horizontal | Qt::AlignTop) | Qt::TextWordWrap, text());
}

#include "moc_UCTimeTableLabel.cpp"
