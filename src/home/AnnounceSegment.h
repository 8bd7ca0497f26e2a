#pragma once

#include "platform/View.h"

#include <QColor>
#include <QStringList>

class AnnounceSegment;
namespace pf {
class Button;
class ImageView;
class ScrollView;
}  // namespace pf

class AnnounceSegmentDelegate {
public:
    virtual ~AnnounceSegmentDelegate() = default;
    virtual void announceSegmentDidSelectItemAtIndex(AnnounceSegment* segment, int index) {}
};

// The source picker of the news and announcement lists: a horizontally scrolling bar of 68.5 pt
// text segments with an underline that slides to the selected one. Only taps tell the delegate.
class AnnounceSegment final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kItemWidth = 68.5;
    static constexpr double kLeading = 10;

    explicit AnnounceSegment(const QRectF& frame = {});

    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& colour);
    QColor selectedTextColor() const { return _selectedTextColor; }
    void setSelectedTextColor(const QColor& colour);
    const QStringList& arrItems() const { return _arrItems; }
    // Rebuilds the segments when the titles differ.
    void setArrItems(const QStringList& items);
    int countPerPage() const { return _countPerPage; }
    void setCountPerPage(int count);
    int selectedIndex() const { return _selectedIndex; }
    // Clamped into the segments; the delegate is not told.
    void setSelectedIndex(int index);
    AnnounceSegmentDelegate* delegate() const { return _delegate; }
    void setDelegate(AnnounceSegmentDelegate* delegate) { _delegate = delegate; }

    void refresh();
    // The selected segment's button, nullptr when none is.
    pf::Button* currentSelected() const;

    // Taps.
    void itemButtonClicked(int index);
    void leftButtonClicked();
    void rightButtonClicked();

    const QList<pf::Button*>& buttons() const { return _arrButtons; }
    pf::Button* btnLeft() const { return _btnLeft; }
    pf::Button* btnRight() const { return _btnRight; }
    pf::View* underline() const { return _viewWhau; }
    pf::ScrollView* scroll() const { return _scroll; }
    // The length of the running underline slide in seconds (0 when it jumped).
    double lastSlideDuration() const { return _lastSlideDuration; }

private:
    void selectItemAtIndex(int index);
    void tellDelegate();

    pf::Button* _btnLeft;
    pf::Button* _btnRight;
    pf::ScrollView* _scroll;
    pf::ImageView* _ivMask;
    pf::View* _viewWhau;
    pf::ImageView* _ivbg;
    QList<pf::Button*> _arrButtons;
    QList<pf::View*> _arrLines;
    QColor _textColor;
    QColor _selectedTextColor;
    QStringList _arrItems;
    int _countPerPage = 4;
    int _selectedIndex = 0;
    double _lastSlideDuration = 0;
    AnnounceSegmentDelegate* _delegate = nullptr;
};
