#pragma once

#include "commerce/Poster.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewCell.h"

#include <QList>

#include <variant>

class ShopPageControl;

namespace pf {
class ScrollView;
}

// Hears the picture pager.
class GoodsPostCellDelegate {
public:
    virtual ~GoodsPostCellDelegate() = default;
    // A picture was tapped (a poster of the home).
    virtual void didClickOnPost(const commerce::Poster& poster) {}
    // The user let go of the pager: the automatic turning waits a full period again.
    virtual void delayTimer() {}
};

// A paging row of pictures with a bar indicator under them: the home's posters (image items) or
// the detail pictures of a goods page (file ids).
class GoodsPostCell final : public pf::TableViewCell, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    using Picture = std::variant<commerce::Poster, qint64>;
    static constexpr double kPageWidth = 320;

    explicit GoodsPostCell(const QString& reuseIdentifier = {});
    ~GoodsPostCell() override;

    pf::ScrollView* scrollView() const { return _scrollView; }
    ShopPageControl* pageControl() const { return _pageControl; }
    double cellHeight() const { return _cellHeight; }
    // Builds the pager for that height.
    void setCellHeight(double height);
    QList<Picture> imageArray() const { return _imageArray; }
    void setImageArray(const QList<Picture>& pictures);
    int selectedIndex() const { return _selectedIndex; }
    // Shows page i (animated).
    void setSelectedIndex(int index);
    // Not owned.
    GoodsPostCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GoodsPostCellDelegate* delegate) { _delegate = delegate; }

    // The file-server address of a picture (empty for none).
    static QString addressOf(const Picture& picture);
    // A tap at x in the pager's content.
    void tapAt(double x);

    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

private:
    pf::ScrollView* _scrollView = nullptr;
    ShopPageControl* _pageControl = nullptr;
    double _cellHeight = 0;
    QList<Picture> _imageArray;
    int _selectedIndex = 0;
    GoodsPostCellDelegate* _delegate = nullptr;
};
