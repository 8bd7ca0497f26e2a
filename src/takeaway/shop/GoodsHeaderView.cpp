/*
 * Shows a heading text with page dots at the right, both placed directly in the cell's content
 * view. The setters keep a copy of each value for the getters and pass it on to the label or the
 * dots. The dots get their frame in setNumberPage(), so that call is needed before they have a
 * place.
 */
#include "takeaway/shop/GoodsHeaderView.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/PageControl.h"

namespace {
constexpr double kTitleX = 10;
constexpr double kTitleWidth = 320;
constexpr double kTitleHeight = 37;
constexpr double kTitleFontSize = 13;
// The dots are aligned by their right edge, which stays put while their width changes with the
// page count.
constexpr double kDotsRight = 310;
constexpr char kTitleColor[] = "a29d92";
constexpr char kDotColor[] = "cdcac5";
constexpr char kCurrentDotColor[] = "9b958a";
QColor headerColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
}  // namespace

GoodsHeaderView::GoodsHeaderView(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _titleLabel = new pf::Label(QRectF(kTitleX, 0, kTitleWidth, kTitleHeight));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setFont(pf::Font::systemFont(kTitleFontSize));
    _titleLabel->setTextColor(headerColor(kTitleColor));
    contentView()->addSubview(_titleLabel);
    _pageControl = new pf::PageControl();
    _pageControl->setPageIndicatorTintColor(headerColor(kDotColor));
    _pageControl->setCurrentPageIndicatorTintColor(headerColor(kCurrentDotColor));
    contentView()->addSubview(_pageControl);
}

void GoodsHeaderView::setTitle(const QString& title) {
    _title = title;
    _titleLabel->setText(title);
}

// A reused cell keeps its last state, so a heading without pages has to pass false explicitly; the
// dots start out shown.
void GoodsHeaderView::setShowPageControl(bool show) {
    _showPageControl = show;
    _pageControl->setHidden(!show);
}

void GoodsHeaderView::setNumberPage(int pages) {
    _numberPage = pages;
    _pageControl->setNumberOfPages(pages);
    // The left edge follows from the width: dots 50 wide start at 310 - 50 = 260.
    const QSizeF size = _pageControl->sizeForNumberOfPages(pages);
    _pageControl->setFrame(QRectF(kDotsRight - size.width(), 0, size.width(), size.height()));
}

void GoodsHeaderView::setCurrentPage(int page) {
    _currentPage = page;
    _pageControl->setCurrentPage(page);
}

#include "moc_GoodsHeaderView.cpp"
