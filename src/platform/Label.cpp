#include "platform/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace pf {

Label::Label(const QRectF& frame, QWidget* parent) : View(frame, parent), _font(Font::systemFont(17)) {
    setUserInteractionEnabled(false);
}

void Label::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    _runs.clear();
    if (auto* sv = superview()) sv->setNeedsLayout();
    update();
}

void Label::setFont(const QFont& font) {
    _font = font;
    if (auto* sv = superview()) sv->setNeedsLayout();
    update();
}

void Label::setTextColor(const QColor& color) {
    _textColor = color.isValid() ? color : QColor(Qt::black);
    update();
}

void Label::setHighlightedTextColor(const QColor& color) {
    _highlightedTextColor = color;
    update();
}

void Label::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    update();
}

void Label::setTextAlignment(TextAlignment alignment) {
    _alignment = alignment;
    update();
}

void Label::setNumberOfLines(int lines) {
    _numberOfLines = qMax(0, lines);
    update();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    _lineBreakMode = mode;
    update();
}

void Label::setShadowColor(const QColor& color) {
    _shadowColor = color;
    update();
}

void Label::setShadowOffset(const QPointF& offset) {
    _shadowOffset = offset;
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSize = adjusts;
    update();
}

void Label::setMinimumFontSize(double size) {
    _minimumFontSize = size;
    update();
}

void Label::setRuns(const QList<Run>& runs) {
    _runs = runs;
    update();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    const double width = size.width() > 0 ? size.width() : Font::kUnbounded;
    if (_numberOfLines == 1) {
        if (_text.isEmpty()) return {0, 0};
        return QSizeF(Font::widthOfText(_text, _font), std::ceil(Font::lineHeight(_font)));
    }
    return Font::sizeOfText(_text, _font, QSizeF(width, Font::kUnbounded), _lineBreakMode, _numberOfLines);
}

QFont Label::fittedFont() const {
    if (!_adjustsFontSize || _numberOfLines != 1 || _minimumFontSize <= 0) return _font;
    QFont f = _font;
    int px = f.pixelSize();
    while (px > _minimumFontSize && Font::widthOfText(_text, f) > width()) {
        f.setPixelSize(--px);
    }
    return f;
}

void Label::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (_text.isEmpty() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    p.setOpacity(effectiveAlpha());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = fittedFont();
    const double w = width();
    const double h = height();
    const QColor color = _highlighted && _highlightedTextColor.isValid() ? _highlightedTextColor : _textColor;

    QString laid = _text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    const bool singleLine = _numberOfLines == 1;
    option.setWrapMode(singleLine ? QTextOption::NoWrap
                                  : (_lineBreakMode == LineBreakMode::CharWrap
                                         ? QTextOption::WrapAnywhere
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : _runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.color.isValid()) range.format.setForeground(run.color);
        if (run.hasFont) range.format.setFont(run.font);
        formats.append(range);
    }
    layout.setFormats(formats);

    // Lay out the lines that fit (always at least one), then cut the last one if text remains.
    const double pitch = Font::lineHeight(font);
    struct Shown {
        int start, length;
        double y, height, width;
    };
    QList<Shown> shown;
    double y = 0;
    bool truncated = false;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(singleLine ? Font::kUnbounded : w);
        const double lh = pitch;
        const bool overLines = _numberOfLines > 0 && shown.size() >= _numberOfLines;
        if (!shown.isEmpty() && (overLines || y + lh > h + 0.5)) {
            truncated = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        shown.append({line.textStart(), line.textLength(), y, lh, line.naturalTextWidth()});
        y += lh;
    }
    layout.endLayout();
    if (shown.isEmpty()) return;
    if (singleLine && shown.first().width > w) truncated = true;

    const double top = (h - y) / 2;
    auto xFor = [&](double lineWidth) {
        switch (_alignment) {
            case TextAlignment::Center:
                return (w - lineWidth) / 2;
            case TextAlignment::Right:
                return w - lineWidth;
            case TextAlignment::Left:
                break;
        }
        return 0.0;
    };
    const bool elide = truncated && (_lineBreakMode == LineBreakMode::TruncateTail ||
                                     _lineBreakMode == LineBreakMode::TruncateHead ||
                                     _lineBreakMode == LineBreakMode::TruncateMiddle);
    auto drawAll = [&](const QPointF& offset, const QColor& pen) {
        p.setPen(pen);
        p.setFont(font);
        for (int i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            const bool last = i == shown.size() - 1;
            if (last && elide) {
                const Qt::TextElideMode mode = _lineBreakMode == LineBreakMode::TruncateHead ? Qt::ElideLeft
                                               : _lineBreakMode == LineBreakMode::TruncateMiddle
                                                   ? Qt::ElideMiddle
                                                   : Qt::ElideRight;
                QString rest = _text.mid(s.start);
                rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
                const QString cut = QFontMetricsF(font).elidedText(rest, mode, w);
                const double cw = QFontMetricsF(font).horizontalAdvance(cut);
                const QRectF box(offset.x() + xFor(cw), offset.y() + top + s.y, cw + 1, s.height);
                p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cut);
                continue;
            }
            const QTextLine line = layout.lineAt(i);
            const QPointF at(offset.x() + xFor(s.width), offset.y() + top);
            line.draw(&p, at);
        }
    };
    if (_shadowColor.isValid() && _shadowColor.alpha() > 0) drawAll(_shadowOffset, _shadowColor);
    drawAll(QPointF(0, 0), color);
}

}  // namespace pf

#include "moc_Label.cpp"
