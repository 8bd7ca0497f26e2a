#pragma once

#include "platform/View.h"

#include <QColor>

// A bar page indicator: the view split into one part per page, the current part highlighted.
// Fewer than two pages show no bar.
class ShopPageControl final : public pf::View {
    Q_OBJECT
public:
    explicit ShopPageControl(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::View* selectedView() const { return _selectedView; }
    int numberPage() const { return _numberPage; }
    void setNumberPage(int pages);
    int current() const { return _current; }
    void setCurrent(int page);
    double itemWith() const { return _itemWith; }
    QColor normalColor() const { return _normalColor; }
    // Stores the colour and lays the pages out again (the view's own background stays).
    void setNormalColor(const QColor& color);
    QColor highlightedColor() const { return _highlightedColor; }
    void setHighlightedColor(const QColor& color);
    // Kept; the bar is drawn the same whatever it says.
    int alignment() const { return _alignment; }
    void setAlignment(int alignment) { _alignment = alignment; }

private:
    pf::View* _selectedView = nullptr;
    int _numberPage = 0;
    int _current = 0;
    double _itemWith = 0;
    QColor _normalColor = Qt::white;
    QColor _highlightedColor;
    int _alignment = 2;
};
