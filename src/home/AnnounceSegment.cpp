/*
 * Builds a scrolling row of text buttons with dividers and an underline, and keeps one of them
 * selected. Taps, arrows and callers go through setSelectedIndex(), which clamps the index, and
 * then selectItemAtIndex(), which moves the selected state and the underline before it stores the
 * new index. Tap handlers call tellDelegate() afterwards; a caller's selection ends without it.
 * refresh() rebuilds the segments from _arrItems and selects the current index again.
 */
#include "home/AnnounceSegment.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

#include <QPointer>
#include <cstdlib>

namespace {

constexpr double kArrowWidth = 20;
constexpr double kUnderlineHeight = 2;
constexpr double kSecondsPerStep = 0.1;
constexpr double kDividerInset = 8.5;

QColor segmentHex(const char* text) { return UIColorHex::hexChangeFloat(text); }

// Makes an arrow that starts hidden; selectItemAtIndex() still keeps its enabled state up to date.
pf::Button* arrow(const QRectF& frame, const char* normal, const char* pressed, const char* disabled) {
    auto* button = new pf::Button(frame);
    button->setImage(pf::Image::named(normal), pf::Control::Normal);
    button->setImage(pf::Image::named(pressed), pf::Control::Highlighted);
    button->setImage(pf::Image::named(disabled), pf::Control::Disabled);
    button->setHidden(true);
    return button;
}

}  // namespace

AnnounceSegment::AnnounceSegment(const QRectF& frame)
    : pf::View(frame),
      _btnLeft(arrow(QRectF(0, 0, kArrowWidth, frame.height()), "com_tab_bt_l_normal", "com_tab_bt_l_pressed",
                     "com_tab_bt_l_no")),
      _btnRight(arrow(QRectF(frame.width() - kArrowWidth, 0, kArrowWidth, frame.height()),
                      "com_tab_bt_r_normal", "com_tab_bt_r_pressed", "com_tab_bt_r_no")),
      _scroll(new pf::ScrollView(QRectF(0, 0, frame.width(), frame.height()))),
      _ivMask(new pf::ImageView(QRectF(-18, 0, frame.width() + 36, frame.height()))),
      _viewWhau(new pf::View(QRectF(0, frame.height() - kUnderlineHeight, 68, kUnderlineHeight))),
      _ivbg(new pf::ImageView(QRectF(0, 0, frame.width(), frame.height()))),
      _textColor(segmentHex("999999")),
      _selectedTextColor(segmentHex("666666")) {
    setBackgroundColor(segmentHex("f4f4f4"));
    // Added first so that it lies behind the arrows and the scroll view.
    addSubview(_ivbg);
    _btnLeft->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { leftButtonClicked(); });
    _btnRight->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { rightButtonClicked(); });
    addSubview(_btnLeft);
    addSubview(_btnRight);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setBounces(false);
    _scroll->setShowsHorizontalScrollIndicator(false);
    addSubview(_scroll);
    _viewWhau->setBackgroundColor(segmentHex("d3ff4c"));
    _scroll->addSubview(_viewWhau);
    _ivMask->setImage(pf::Image::named("com_bg_mask").resizable(pf::EdgeInsets{0, 100, 0, 100}));
    // The mask covers the whole bar from above, so it must let touches through to the segments.
    _ivMask->setUserInteractionEnabled(false);
    addSubview(_ivMask);
}

void AnnounceSegment::setTextColor(const QColor& colour) {
    if (colour == _textColor) return;
    _textColor = colour;
    for (pf::Button* button : _arrButtons) button->setTitleColor(colour, pf::Control::Normal);
}

void AnnounceSegment::setSelectedTextColor(const QColor& colour) {
    if (colour == _selectedTextColor) return;
    _selectedTextColor = colour;
    // A pressed segment and the selected one share this colour, so both states are updated;
    // refresh() gives new buttons the same pair.
    for (pf::Button* button : _arrButtons) {
        button->setTitleColor(colour, pf::Control::Highlighted);
        button->setTitleColor(colour, pf::Control::Selected);
    }
}

void AnnounceSegment::setArrItems(const QStringList& items) {
    // Equal titles are skipped only if the buttons match them in being there or not; titles that
    // have no buttons yet are still built.
    if (items == _arrItems && !_arrButtons.isEmpty() == !items.isEmpty()) return;
    _arrItems = items;
    refresh();
}

void AnnounceSegment::setCountPerPage(int count) {
    // At least two segments share the visible width: a count of 1 becomes 2, and 4 on a 320 pt bar
    // gives 80 pt each. The width lasts until the next refresh(), which lays out at kItemWidth
    // again.
    _countPerPage = qMax(2, count);
    const double width = _scroll->frame().width() / _countPerPage;
    for (pf::Button* button : _arrButtons) {
        QRectF f = button->frame();
        f.setWidth(width);
        button->setFrame(f);
    }
    QRectF line = _viewWhau->frame();
    line.setWidth(width);
    _viewWhau->setFrame(line);
    _scroll->setContentSize(QSizeF(width * _arrItems.size(), _scroll->frame().height()));
    if (pf::Button* selected = currentSelected()) _scroll->scrollRectToVisible(selected->frame(), true);
}

// Drops the old segments and builds new ones, keeping _selectedIndex so the choice survives new
// titles where it still fits.
void AnnounceSegment::refresh() {
    for (pf::Button* button : _arrButtons) {
        button->removeFromSuperview();
        // Deletion is deferred because a rebuild may start inside a button's own tap, when the
        // delegate sets new titles; deleting at once would destroy the button still running its
        // action.
        button->deleteLater();
    }
    for (pf::View* line : _arrLines) {
        line->removeFromSuperview();
        line->deleteLater();
    }
    _arrButtons.clear();
    _arrLines.clear();
    const double height = _scroll->frame().height();
    for (int i = 0; i < _arrItems.size(); ++i) {
        // Segments start at x 10, 78.5, 147 and so on, each directly after the one before.
        auto* button = new pf::Button(QRectF(kLeading + kItemWidth * i, 0, kItemWidth, height));
        button->titleLabel()->setFont(pf::Font::systemFont(14));
        button->setTitle(_arrItems.at(i));
        button->setTitleColor(_textColor, pf::Control::Normal);
        button->setTitleColor(_selectedTextColor, pf::Control::Highlighted);
        button->setTitleColor(_selectedTextColor, pf::Control::Selected);
        // The action captures the position by value; it stays right because a change of titles
        // replaces the buttons.
        button->addAction(pf::Control::TouchUpInside, [this, i](pf::Control*) { itemButtonClicked(i); });
        _scroll->addSubview(button);
        _arrButtons.append(button);
        // Dividers stand only between segments, so three titles get two.
        if (i + 1 < _arrItems.size()) {
            auto* line =
                new pf::View(QRectF(button->frame().right(), kDividerInset, 1, height - 2 * kDividerInset));
            line->setBackgroundColor(segmentHex("cccccc"));
            _scroll->addSubview(line);
            _arrLines.append(line);
        }
    }
    QRectF line = _viewWhau->frame();
    line.setWidth(kItemWidth);
    _viewWhau->setFrame(line);
    // The new buttons were added above the underline, which would otherwise lie behind them.
    _scroll->bringSubviewToFront(_viewWhau);
    // Leading space is counted at both ends: three segments give 3 * 68.5 + 20 = 225.5 pt.
    _scroll->setContentSize(QSizeF(_arrItems.size() * kItemWidth + 2 * kLeading, height));
    _scroll->setContentOffset(QPointF(0, 0));
    // Runs last, as it needs the new buttons. An index past the end is clamped: with 5 selected
    // and three titles left, 2 is chosen.
    setSelectedIndex(_selectedIndex);
}

pf::Button* AnnounceSegment::currentSelected() const {
    return _selectedIndex >= 0 && _selectedIndex < _arrButtons.size() ? _arrButtons.at(_selectedIndex)
                                                                      : nullptr;
}

void AnnounceSegment::setSelectedIndex(int index) {
    // With no segments the upper bound is -1 and the result 0, which selectItemAtIndex() then
    // finds out of range; it leaves the index alone and disables both arrows.
    selectItemAtIndex(qMax(0, qMin(index, int(_arrButtons.size()) - 1)));
}

void AnnounceSegment::selectItemAtIndex(int index) {
    const int count = _arrButtons.size();
    if (index >= 0 && index < count) {
        pf::Button* target = _arrButtons.at(index);
        // After a rebuild to fewer segments the old index may match no button; the underline then
        // jumps instead of sliding.
        if (pf::Button* old = currentSelected()) {
            // Deselecting comes first because old and target may be the same button, which must
            // end up selected.
            old->setSelected(false);
            target->setSelected(true);
            // Time grows with distance: from segment 0 to 3 takes 0.3 s, and selecting the same
            // one again takes 0. This needs the old _selectedIndex, so that is stored only further
            // down.
            _lastSlideDuration = std::abs(index - _selectedIndex) * kSecondsPerStep;
            // The visible part in content coordinates; a segment that is only partly inside it is
            // scrolled into view as well.
            const QRectF visible(_scroll->contentOffset(), _scroll->frame().size());
            if (!visible.contains(target->frame())) _scroll->scrollRectToVisible(target->frame(), true);
            // The animation may outlive this view, so it holds the underline by a QPointer and
            // does nothing once that is gone.
            QPointer<pf::View> line(_viewWhau);
            const double x = target->frame().x();
            pf::View::animate(_lastSlideDuration, [line, x] {
                if (line)
                    line->setFrame(
                        QRectF(x, line->frame().y(), line->frame().width(), line->frame().height()));
            });
        } else {
            target->setSelected(true);
            _lastSlideDuration = 0;
            QRectF f = _viewWhau->frame();
            f.moveLeft(target->frame().x());
            _viewWhau->setFrame(f);
            _scroll->scrollRectToVisible(target->frame(), true);
        }
        _selectedIndex = index;
    }
    // Each arrow is enabled only while there is a segment on its side: with three segments, index
    // 0 enables the right one, 1 both and 2 the left one.
    _btnLeft->setEnabled(count > 1 && _selectedIndex > 0);
    _btnRight->setEnabled(count > 1 && _selectedIndex <= count - 2);
}

void AnnounceSegment::tellDelegate() {
    if (_delegate) _delegate->announceSegmentDidSelectItemAtIndex(this, _selectedIndex);
}

// Selects before telling, so the delegate gets the clamped index and finds selectedIndex() already
// changed. It is told even when the tapped segment was the selected one.
void AnnounceSegment::itemButtonClicked(int index) {
    setSelectedIndex(index);
    tellDelegate();
}

void AnnounceSegment::leftButtonClicked() {
    setSelectedIndex(_selectedIndex - 1);
    tellDelegate();
}

void AnnounceSegment::rightButtonClicked() {
    setSelectedIndex(_selectedIndex + 1);
    tellDelegate();
}

#include "moc_AnnounceSegment.cpp"
