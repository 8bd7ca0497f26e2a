/*
 * Stacks a title label on a background picture, both sized to the whole item; the picture is added
 * first so that the label lies over it. showSelected swaps picture and text colour together and
 * stores no flag, so the control has to remember which item is selected.
 */
#include "kit/WQSegmentedItem.h"

#include "kit/KitMetrics.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

WQSegmentedItem::WQSegmentedItem(const QRectF& frame, const QString& title, const pf::Image& normalImage,
                                 const pf::Image& highlightImage, QWidget* parent)
    : pf::View(frame, parent), _unselectImage(normalImage), _selectImage(highlightImage) {
    const QRectF b(QPointF(0, 0), frame.size());
    _imgViewBack = new pf::ImageView(b);
    _imgViewBack->setContentMode(pf::ContentMode::ScaleToFill);
    _imgViewBack->setImage(_unselectImage);
    addSubview(_imgViewBack);
    _lblText = new pf::Label(b);
    _lblText->setBackgroundColor(QColor());
    _lblText->setTextAlignment(pf::TextAlignment::Center);
    _lblText->setFont(pf::Font::systemFont(kit::kSegmentFontSize));
    _lblText->setText(title);
    _lblText->setTextColor(_normalTextColor);
    addSubview(_lblText);
}

void WQSegmentedItem::setNormalTextColor(const QColor& color) {
    // The label is repainted at once, whereas a new selected colour is only stored and shows with
    // the next showSelected(true).
    _normalTextColor = color;
    _lblText->setTextColor(color);
}

void WQSegmentedItem::setWidgetsFrame(const QRectF& frame) {
    setFrame(frame);
    // The children are placed in the item's own coordinates, so their origin is (0, 0) wherever
    // the item sits in the control.
    const QRectF b(QPointF(0, 0), frame.size());
    _imgViewBack->setFrame(b);
    _lblText->setFrame(b);
}

void WQSegmentedItem::showSelected(bool selected) {
    _imgViewBack->setImage(selected ? _selectImage : _unselectImage);
    _lblText->setTextColor(selected ? _selectedTextColor : _normalTextColor);
}

#include "moc_WQSegmentedItem.cpp"
