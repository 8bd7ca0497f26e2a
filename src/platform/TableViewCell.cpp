/*
 * Lays out and paints one table row. Most setters store a value and have the subviews placed
 * again; the selection setters run applySelectionLook(), which switches the background views and
 * passes the state to the labels and image. layoutSubviews() works from the outside in: accessory
 * and indentation settle the content view's frame, then the style divides that width between image
 * and labels. A standard accessory and the default selected colour have no view, so paintEvent()
 * draws them and a change needs update().
 */
#include "platform/TableViewCell.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ViewPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace pf {

namespace {
constexpr double kMargin = 15;
// Strip kept free for a drawn accessory. The marks in paintEvent() must fit inside it: the widest,
// the detail circle, runs from 30 to 12 points before the right edge.
constexpr double kGlyphWidth = 33;
const QColor kSelectedGrey(0xd9, 0xd9, 0xd9);
}  // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : View(QRectF(0, 0, 320, 44), parent),
      _style(style),
      _reuseIdentifier(reuseIdentifier),
      _contentView(new View()) {
    setBackgroundColor(Qt::white);
    addSubview(_contentView);
    layoutSubviews();
}

Label* TableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = new Label();
        _textLabel->setFont(_style == Style::Value2 ? Font::boldSystemFont(12) : Font::systemFont(18));
        if (_style == Style::Value2) {
            _textLabel->setTextAlignment(TextAlignment::Right);
            _textLabel->setTextColor(QColor(0x52, 0x66, 0x8a));
        }
        _contentView->addSubview(_textLabel);
        setNeedsLayout();
    }
    return _textLabel;
}

Label* TableViewCell::detailTextLabel() {
    if (!_detailTextLabel) {
        _detailTextLabel = new Label();
        _detailTextLabel->setFont(Font::systemFont(_style == Style::Subtitle ? 12 : 16));
        if (_style == Style::Value1) {
            _detailTextLabel->setTextColor(QColor(0x8e, 0x8e, 0x93));
            _detailTextLabel->setTextAlignment(TextAlignment::Right);
        }
        _contentView->addSubview(_detailTextLabel);
        setNeedsLayout();
    }
    return _detailTextLabel;
}

ImageView* TableViewCell::imageView() {
    if (!_imageView) {
        _imageView = new ImageView();
        _contentView->addSubview(_imageView);
        setNeedsLayout();
    }
    return _imageView;
}

// The type changes the width left for the content, hence the layout; update() redraws the glyph,
// which no subview shows.
void TableViewCell::setAccessoryType(AccessoryType type) {
    _accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(View* view) {
    // Without this return, setting the same view again would delete it while it is in use.
    if (view == _accessoryView) return;
    if (_accessoryView) _accessoryView->deleteLater(), _accessoryView->removeFromSuperview();
    _accessoryView = view;
    if (view) addSubview(view);
    layoutSubviews();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    _selectionStyle = style;
    applySelectionLook();
}

void TableViewCell::setBackgroundView(View* view) {
    if (view == _backgroundView) return;
    if (_backgroundView) _backgroundView->removeFromSuperview(), _backgroundView->deleteLater();
    _backgroundView = view;
    // Index 0 puts it under everything, including a selected background set earlier, so either
    // order of the two setters gives the same stacking.
    if (view) insertSubview(view, 0);
    layoutSubviews();
}

void TableViewCell::setSelectedBackgroundView(View* view) {
    if (view == _selectedBackgroundView) return;
    if (_selectedBackgroundView)
        _selectedBackgroundView->removeFromSuperview(), _selectedBackgroundView->deleteLater();
    _selectedBackgroundView = view;
    if (view) {
        insertSubview(view, _backgroundView ? 1 : 0);
    }
    applySelectionLook();
    layoutSubviews();
}

// The animation flag is ignored; the look changes at once. Selected and highlighted are separate
// flags, so clearing one keeps the selected look while the other is set.
void TableViewCell::setSelected(bool selected, bool) {
    _selected = selected;
    applySelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    _highlighted = highlighted;
    applySelectionLook();
}

void TableViewCell::applySelectionLook() {
    const bool on = showsSelection();
    if (_selectedBackgroundView) _selectedBackgroundView->setHidden(!on);
    // The normal background gives way only to a selected background view. Without one it stays,
    // and the grey comes from paintEvent().
    if (_backgroundView) _backgroundView->setHidden(on && _selectedBackgroundView);
    if (_textLabel) _textLabel->setHighlighted(on);
    if (_detailTextLabel) _detailTextLabel->setHighlighted(on);
    if (_imageView) _imageView->setHighlighted(on);
    update();
}

// Goes through the virtual setters so that subclasses see the change. Text, image, accessory and
// indentation stay as the last row left them, so whoever fills the cell has to set them again.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void TableViewCell::setSeparator(bool visible, const QColor& color, double leftInset) {
    if (!visible && !_separator) return;
    // Nothing to do when the line already looks so and lies above the rest of the cell.
    if (_separator && _separator->isHidden() == !visible && _separator->backgroundColor() == color &&
        _separatorInset == leftInset && subviews().constLast() == _separator)
        return;
    if (!_separator) {
        _separator = new View();
        _separator->setUserInteractionEnabled(false);
        addSubview(_separator);
    }
    _separator->setHidden(!visible);
    _separator->setBackgroundColor(color);
    _separatorInset = leftInset;
    bringSubviewToFront(_separator);
    layoutSubviews();
}

void TableViewCell::setIndentationLevel(int level) {
    if (level == _indentationLevel) return;
    _indentationLevel = level;
    setNeedsLayout();
}

void TableViewCell::setIndentationWidth(double width) {
    if (width == _indentationWidth) return;
    _indentationWidth = width;
    setNeedsLayout();
}

QRectF TableViewCell::accessoryRect() const {
    const double width = accessoryWidth();
    if (width <= 0) return {};
    return QRectF(frame().width() - width, 0, width, frame().height());
}

// An accessory view wins over the type. Its width includes the right margin, so a view 51 points
// wide takes 66.
double TableViewCell::accessoryWidth() const {
    if (_accessoryView) return _accessoryView->frame().width() + kMargin;
    return _accessoryType == AccessoryType::None ? 0 : kGlyphWidth;
}

void TableViewCell::layoutSubviews() {
    const double w = frame().width(), h = frame().height();
    const QRectF all(0, 0, w, h);
    if (_backgroundView) _backgroundView->setFrame(all);
    if (_selectedBackgroundView) _selectedBackgroundView->setFrame(all);
    // A negative level counts as 0. Level 2 at width 10 in a 320 point cell with a drawn glyph
    // gives a content view at x 20, 320 - 33 - 20 = 267 wide.
    const double indent = qMax(0, _indentationLevel) * _indentationWidth;
    const double contentWidth = qMax(0.0, w - accessoryWidth() - indent);
    _contentView->setFrame(QRectF(indent, 0, contentWidth, h));
    if (_accessoryView) {
        const QSizeF s = _accessoryView->frame().size();
        _accessoryView->setFrame(
            QRectF(w - kMargin - s.width(), (h - s.height()) / 2, s.width(), s.height()));
    }
    if (_separator) _separator->setFrame(QRectF(_separatorInset, h - 0.5, w - _separatorInset, 0.5));

    double x = kMargin;
    // The image keeps its own size, centred vertically. One 29 points wide moves the text start to
    // 15 + 29 + 15 = 59. An empty image, or any image in Value2, takes no room.
    if (_imageView && !_imageView->image().isNull() && _style != Style::Value2) {
        const QSizeF s = _imageView->image().size();
        _imageView->setFrame(QRectF(kMargin, (h - s.height()) / 2, s.width(), s.height()));
        x = kMargin + s.width() + kMargin;
    } else if (_imageView) {
        _imageView->setFrame({});
    }
    // Labels are placed in the content view's coordinates, which already end before an accessory;
    // the right margin is kept only when there is none.
    const double right =
        contentWidth - (_accessoryView || _accessoryType != AccessoryType::None ? 0 : kMargin);
    const QSizeF t = _textLabel ? _textLabel->sizeThatFits({}) : QSizeF();
    const QSizeF d = _detailTextLabel ? _detailTextLabel->sizeThatFits({}) : QSizeF();
    const bool hasDetail = _detailTextLabel && !_detailTextLabel->text().isEmpty();
    switch (_style) {
        case Style::Default:
            if (_textLabel) _textLabel->setFrame(QRectF(x, 0, qMax(0.0, right - x), h));
            break;
        case Style::Subtitle:
            if (_textLabel) {
                // An empty detail label adds no height, so the title is centred alone. In a 44
                // point row, heights 22 and 15 give a block of 37 that starts at 3.5, with the
                // detail at 25.5.
                const double total = t.height() + (hasDetail ? d.height() : 0);
                _textLabel->setFrame(QRectF(x, (h - total) / 2, qMax(0.0, right - x), t.height()));
                if (_detailTextLabel)
                    _detailTextLabel->setFrame(
                        QRectF(x, (h - total) / 2 + t.height(), qMax(0.0, right - x), d.height()));
            }
            break;
        case Style::Value1: {
            // The detail gets its width first and the title what remains, less a gap of 8. With
            // right at 305, x at 15 and a detail of 60, the detail starts at 245 and the title is
            // 222 wide.
            const double dw = qMin(d.width(), qMax(0.0, right - x));
            if (_detailTextLabel) _detailTextLabel->setFrame(QRectF(right - dw, 0, dw, h));
            if (_textLabel) _textLabel->setFrame(QRectF(x, 0, qMax(0.0, right - dw - x - 8), h));
            break;
        }
        case Style::Value2:
            // Fixed columns: the title spans 15 to 82 and the detail starts at 88, after a gap of
            // 6.
            if (_textLabel) _textLabel->setFrame(QRectF(kMargin, 0, 67, h));
            if (_detailTextLabel)
                _detailTextLabel->setFrame(QRectF(kMargin + 67 + 6, 0, qMax(0.0, right - kMargin - 73), h));
            break;
    }
}

void TableViewCell::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    const bool on = showsSelection();
    const bool glyph = !_accessoryView && _accessoryType != AccessoryType::None;
    if (!(on && !_selectedBackgroundView) && !glyph) return;
    ViewPainter p(this);
    p.setOpacity(effectiveAlpha());
    if (on && !_selectedBackgroundView) p.fillRect(p.rect(), kSelectedGrey);
    if (!glyph) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cx = p.rect().width() - kMargin - 4, cy = p.rect().height() / 2;
    switch (_accessoryType) {
        case AccessoryType::DisclosureIndicator: {
            p.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath chevron;
            chevron.moveTo(cx - 4, cy - 7);
            chevron.lineTo(cx + 3, cy);
            chevron.lineTo(cx - 4, cy + 7);
            p.drawPath(chevron);
            break;
        }
        case AccessoryType::Checkmark: {
            p.setPen(QPen(QColor(0x00, 0x7a, 0xff), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(cx - 9, cy);
            tick.lineTo(cx - 4, cy + 5);
            tick.lineTo(cx + 4, cy - 6);
            p.drawPath(tick);
            break;
        }
        case AccessoryType::DetailDisclosureButton:
            p.setPen(QPen(QColor(0x00, 0x7a, 0xff), 1.5));
            p.drawEllipse(QPointF(cx - 2, cy), 9, 9);
            p.drawText(QRectF(cx - 11, cy - 9, 18, 18), Qt::AlignCenter, QStringLiteral("i"));
            break;
        case AccessoryType::None:
            break;
    }
}

}  // namespace pf

#include "moc_TableViewCell.cpp"
