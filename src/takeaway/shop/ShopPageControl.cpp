/*
 * Draws the page bar with a single highlighted view that is resized when the page count changes
 * and shifted when the current page changes.
 */
#include "takeaway/shop/ShopPageControl.h"

#include "kit/UIColorHex.h"

namespace {
constexpr char kBarHighlight[] = "f04d3a";
}

ShopPageControl::ShopPageControl(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _highlightedColor = UIColorHex::hexChangeFloat(QString::fromLatin1(kBarHighlight));
    // Covers the whole control until a page count is set.
    _selectedView = new pf::View(QRectF(QPointF(), frame.size()));
    _selectedView->setBackgroundColor(_highlightedColor);
    addSubview(_selectedView);
}

void ShopPageControl::setNumberPage(int pages) {
    _numberPage = pages;
    if (pages < 2) {
        _selectedView->setFrame(QRectF());
        return;
    }
    // With a width of 320 and 4 pages a part is 80 wide, so setCurrent(2) puts the bar at x = 160.
    // The bar returns to the first part here; call setCurrent afterwards.
    _itemWith = frame().width() / pages;
    _selectedView->setFrame(QRectF(0, 0, _itemWith, frame().height()));
}

void ShopPageControl::setCurrent(int page) {
    _current = page;
    if (_numberPage < 2) return;
    _selectedView->setFrame(QRectF(page * _itemWith, 0, _itemWith, frame().height()));
}

void ShopPageControl::setNormalColor(const QColor& color) {
    _normalColor = color;
    setNumberPage(_numberPage);
}

void ShopPageControl::setHighlightedColor(const QColor& color) {
    _highlightedColor = color;
    _selectedView->setBackgroundColor(color);
}

#include "moc_ShopPageControl.cpp"
