#pragma once

#include "platform/Control.h"

namespace pf {

// A row of dots, one per page, the current one highlighted. A tap on the left or right half moves
// one page back or forward and sends value-changed.
class PageControl : public Control {
    Q_OBJECT
public:
    explicit PageControl(const QRectF& frame = {}, QWidget* parent = nullptr);

    int numberOfPages() const { return _pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return _current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return _dotColor; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return _currentColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    QSizeF sizeForNumberOfPages(int pages) const;
    QSizeF sizeThatFits(const QSizeF&) const override { return sizeForNumberOfPages(_pages); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyHiding();

    int _pages = 0;
    int _current = 0;
    bool _hidesForSinglePage = false;
    QColor _dotColor{255, 255, 255, 128};
    QColor _currentColor{Qt::white};
};

}  // namespace pf
