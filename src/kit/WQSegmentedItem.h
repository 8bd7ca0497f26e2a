#pragma once

#include "platform/Image.h"
#include "platform/View.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// One segment: a centred title over a background picture (selected or not).
class WQSegmentedItem : public pf::View {
    Q_OBJECT
public:
    WQSegmentedItem(const QRectF& frame, const QString& title, const pf::Image& normalImage,
                    const pf::Image& highlightImage, QWidget* parent = nullptr);

    pf::Label* lblText() const { return _lblText; }
    pf::ImageView* imgViewBack() const { return _imgViewBack; }
    int index() const { return _index; }
    void setIndex(int index) { _index = index; }
    pf::Image unselectImage() const { return _unselectImage; }
    pf::Image selectImage() const { return _selectImage; }
    QColor normalTextColor() const { return _normalTextColor; }
    void setNormalTextColor(const QColor& color);
    QColor selectedTextColor() const { return _selectedTextColor; }
    void setSelectedTextColor(const QColor& color) { _selectedTextColor = color; }

    // The frame, with the label and the background filling the item.
    void setWidgetsFrame(const QRectF& frame);
    // Shows the selected or unselected look.
    void showSelected(bool selected);
    // Selection belongs to the control (WQSegmentedControl::setItemSelect); an item ignores it.
    void setItemSelect(WQSegmentedItem*) {}

private:
    pf::Label* _lblText;
    pf::ImageView* _imgViewBack;
    int _index = 0;
    pf::Image _unselectImage;
    pf::Image _selectImage;
    QColor _normalTextColor = Qt::black;
    QColor _selectedTextColor = Qt::black;
};
