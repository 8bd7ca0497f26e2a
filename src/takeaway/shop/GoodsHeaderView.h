#pragma once

#include "platform/TableViewCell.h"

#include <QString>

namespace pf {
class Label;
class PageControl;
}  // namespace pf

// A section heading row of the home: a title and, for today's goods, dots for their pages.
class GoodsHeaderView final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GoodsHeaderView(const QString& reuseIdentifier = {});

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::PageControl* pageControl() const { return _pageControl; }
    QString title() const { return _title; }
    void setTitle(const QString& title);
    bool showPageControl() const { return _showPageControl; }
    void setShowPageControl(bool show);
    int numberPage() const { return _numberPage; }
    // The dot count; the dots end at x 310.
    void setNumberPage(int pages);
    int currentPage() const { return _currentPage; }
    void setCurrentPage(int page);

private:
    pf::Label* _titleLabel = nullptr;
    pf::PageControl* _pageControl = nullptr;
    QString _title;
    bool _showPageControl = true;
    int _numberPage = 0;
    int _currentPage = 0;
};
