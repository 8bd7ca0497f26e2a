/*
 * Draws a push button from values kept per control state: the setters for titles, colours and
 * images store into maps keyed by the state's bits, then refresh() looks up the values for the
 * present state and hands them to a child label and image view. Control reports state changes
 * through stateChanged(), which leads to the same refresh(). Layout measures the label, so
 * refresh() fills the children before it places them. The background is not a child: paintEvent()
 * looks it up anew at each paint.
 */
#include "platform/Button.h"

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ViewPainter.h"

#include <QPainter>

namespace pf {

Button::Button(const QRectF& frame, QWidget* parent)
    : Control(frame, parent), _titleLabel(new Label()), _imageView(new ImageView()) {
    _titleLabel->setFont(Font::systemFont(15));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    addSubview(_imageView);
    addSubview(_titleLabel);
    // White is what titleColor() falls back to for a state without a colour, until the normal
    // colour is replaced.
    _titleColors.insert(Normal, Qt::white);
    refresh();
}

template <typename T>
T Button::lookup(const QMap<int, T>& values, State state) const {
    // An exact match of the whole combination wins; otherwise single states are tried, selected
    // before disabled before highlighted.
    const int s = int(state);
    if (values.contains(s)) return values.value(s);
    // Highlighted and selected together: the selected value first.
    if ((state & Selected) && values.contains(int(Selected))) return values.value(int(Selected));
    if ((state & Disabled) && values.contains(int(Disabled))) return values.value(int(Disabled));
    // With values for Normal and Highlighted only, Highlighted|Selected yields the Normal one,
    // since a selected button does not borrow the highlighted value.
    if ((state & Highlighted) && values.contains(int(Highlighted)) && !(state & Selected))
        return values.value(int(Highlighted));
    // Without a normal value this is a default-constructed T, such as an empty title or an invalid
    // colour.
    return values.value(int(Normal));
}

void Button::setTitle(const QString& title, State state) {
    _titles.insert(int(state), title);
    refresh();
}

QString Button::title(State state) const { return lookup(_titles, state); }

void Button::setTitleColor(const QColor& color, State state) {
    _titleColors.insert(int(state), color);
    refresh();
}

QColor Button::titleColor(State state) const { return lookup(_titleColors, state); }

void Button::setTitleShadowColor(const QColor& color, State state) {
    _shadowColors.insert(int(state), color);
    refresh();
}

void Button::setImage(const Image& image, State state) {
    _images.insert(int(state), image);
    refresh();
}

Image Button::image(State state) const { return lookup(_images, state); }

void Button::setBackgroundImage(const Image& image, State state) {
    _backgrounds.insert(int(state), image);
    refresh();
}

Image Button::backgroundImage(State state) const { return lookup(_backgrounds, state); }

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    _contentInsets = insets;
    layoutSubviews();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    _titleInsets = insets;
    layoutSubviews();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    _imageInsets = insets;
    layoutSubviews();
}

void Button::stateChanged() { refresh(); }

void Button::refresh() {
    const State s = state();
    _titleLabel->setText(title(s));
    _titleLabel->setTextColor(titleColor(s));
    _titleLabel->setShadowColor(lookup(_shadowColors, s));
    const Image img = image(s);
    _imageView->setImage(img);
    // Dimming stands in for a missing highlighted image. The alpha is set on each refresh, so it
    // returns to 1.0 when the highlight ends.
    const bool dim = _adjustsImage && isHighlighted() && !_images.contains(int(Highlighted));
    _imageView->setAlpha(dim ? 0.6 : 1.0);
    layoutSubviews();
    update();
}

QSizeF Button::sizeThatFits(const QSizeF&) const {
    const QSizeF t = _titleLabel->sizeThatFits({});
    const QSizeF i = currentImage().size();
    // The offered size is ignored, the image counts at full size, and the title and image insets
    // add nothing. A 60x18 title beside a 20x20 image, with content insets of 5 left and right,
    // gives 90x20.
    double w = t.width() + i.width() + _contentInsets.left + _contentInsets.right;
    double h = qMax(t.height(), i.height()) + _contentInsets.top + _contentInsets.bottom;
    if (currentTitle().isEmpty() && currentImage().isNull()) {
        // With neither title nor image, the background's own size is the answer, without the
        // content insets.
        const Image bg = currentBackgroundImage();
        if (!bg.isNull()) return bg.size();
    }
    return QSizeF(w, h);
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    if (_horizontalAlignment == alignment) return;
    _horizontalAlignment = alignment;
    setNeedsLayout();
}

void Button::layoutSubviews() {
    const QRectF content = _contentInsets.inset(QRectF(QPointF(0, 0), frame().size()));
    // A picture larger than the room its insets leave is shrunk to fit, keeping its proportions.
    QSizeF imageSize = currentImage().size();
    // Clamped at zero, as insets wider than the content would otherwise leave a negative room.
    const QSizeF room(qMax(0.0, content.width() - _imageInsets.left - _imageInsets.right),
                      qMax(0.0, content.height() - _imageInsets.top - _imageInsets.bottom));
    // A 40x20 image in a 20x20 room becomes 20x10; one that fits is never enlarged.
    if (!imageSize.isEmpty() && (imageSize.width() > room.width() || imageSize.height() > room.height()))
        imageSize = imageSize.scaled(room, Qt::KeepAspectRatio);
    QSizeF titleSize = currentTitle().isEmpty() ? QSizeF(0, 0) : _titleLabel->sizeThatFits({});
    // The image takes its width first and the title gets what remains; the label shortens longer
    // text in the middle.
    titleSize.setWidth(qMin(titleSize.width(), qMax(0.0, content.width() - imageSize.width())));
    const double total = imageSize.width() + titleSize.width();
    // Both parts are centred as one block: in content 100 wide starting at 0, an image 20 wide and
    // a title 50 wide start at 15 and 35.
    const double x0 = content.left() + (content.width() - total) / 2;
    QRectF imageRect(x0, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                     imageSize.height());
    QRectF titleRect(x0 + imageSize.width(), content.top() + (content.height() - titleSize.height()) / 2,
                     titleSize.width(), titleSize.height());
    // Insets move each part within its place: half of each difference, as a centred layout does.
    imageRect.translate((_imageInsets.left - _imageInsets.right) / 2,
                        (_imageInsets.top - _imageInsets.bottom) / 2);
    titleRect.translate((_titleInsets.left - _titleInsets.right) / 2,
                        (_titleInsets.top - _titleInsets.bottom) / 2);
    if (_horizontalAlignment == ContentHorizontalAlignment::Left) {
        imageRect.moveLeft(content.left() + _imageInsets.left);
        // The image's left inset is not counted here: with content from 0, an image 20 wide inset
        // by 8 ends at 28, and a title inset of 12 starts the title at 32.
        titleRect.moveLeft(content.left() + imageSize.width() + _titleInsets.left);
        // Cuts the title at the content's right edge less its right inset: content 100 wide, a
        // start at 32 and an inset of 4 leave at most 64.
        titleRect.setWidth(
            qMax(0.0, qMin(titleRect.width(), content.right() - _titleInsets.right - titleRect.left())));
    }
    _imageView->setFrame(imageRect);
    _titleLabel->setFrame(titleRect);
    _imageView->setHidden(imageSize.isEmpty());
    _titleLabel->setHidden(titleSize.isEmpty());
}

void Button::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    const Image bg = currentBackgroundImage();
    if (bg.isNull()) return;
    // Qt paints child widgets after their parent, so the background ends up beneath the image and
    // title.
    ViewPainter p(this);
    p.setOpacity(effectiveAlpha());
    bg.draw(p, p.rect());
}

}  // namespace pf

#include "moc_Button.cpp"
