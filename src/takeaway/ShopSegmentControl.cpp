/*
 * Draws a bar of buttons of which one can be selected, and reports clicks to a delegate. Segments
 * are appended from left to right, and both their width and their picture depend on
 * _numberOfSegments, so that count must be right before the first insert. Selection runs through
 * setSelectedSegmentIndex, whether it comes from a click, from the owner or from a new title tag;
 * it clears all buttons before marking one. The tag is an arrow added to the selected title.
 */
#include "takeaway/ShopSegmentControl.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayMetrics.h"

#include <QPointer>

#include <algorithm>

using namespace TakeawayMetrics;

namespace {

// These two are the only marks removed from titles; a tag with other characters would pile up at
// each selection.
const QString kSegmentArrowUp = QStringLiteral("↑");
const QString kSegmentArrowDown = QStringLiteral("↓");

pf::Image segmentPicture(const char* name) {
    return UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name))
        .stretchable(kStretchCap, kStretchCap);
}

}  // namespace

ShopSegmentControl::ShopSegmentControl(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _backgroundView = new pf::ImageView(QRectF(QPointF(), frame.size()));
    _backgroundView->setImage(segmentPicture(kPicSegmentBar));
    // Added before any segment, so the buttons lie above the bar's picture.
    addSubview(_backgroundView);
}

ShopSegmentControl::~ShopSegmentControl() { _delegate = nullptr; }

pf::Button* ShopSegmentControl::appendSegment(const QString& title) {
    double x = 0;
    // The new button starts at the rightmost edge so far. In a 300 wide bar with three segments
    // the width is 100 and the buttons land at 0, 100 and 200. A count of 0 gives the full width
    // instead of dividing by zero.
    for (pf::Button* b : _buttonArray) x = std::max(x, b->frame().right());
    const double width = _numberOfSegments ? frame().width() / _numberOfSegments : frame().width();
    auto* button = new pf::Button(QRectF(x, 0, width, frame().height()));
    const int position = int(_buttonArray.size());
    // The left test comes first, so a lone segment gets the left picture. With three segments,
    // positions 0, 1 and 2 get left, middle and right.
    const char* picture = position == 0                                 ? kPicSegmentLeft
                          : unsigned(position + 1) == _numberOfSegments ? kPicSegmentRight
                                                                        : kPicSegmentMiddle;
    button->setBackgroundImage(segmentPicture(picture), pf::Control::Selected);
    button->setBackgroundImage(segmentPicture(picture), pf::Control::Highlighted);
    button->titleLabel()->setFont(pf::Font::systemFont(kSegmentFontSize));
    button->setTitle(title);
    button->setTitleColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kSegmentTitleColor)));
    button->setTitleColor(Qt::white, pf::Control::Selected);
    button->setTitleColor(Qt::white, pf::Control::Highlighted);
    // The guarded pointer turns null when the control is destroyed, so a late click does nothing.
    QPointer<ShopSegmentControl> self(this);
    button->addAction(pf::Control::TouchUpInside, [self](pf::Control* sender) {
        if (self) self->buttonClick(static_cast<pf::Button*>(sender));
    });
    _buttonArray.append(button);
    addSubview(button);
    return button;
}

void ShopSegmentControl::insertTitle(const QString& title) { appendSegment(title); }

void ShopSegmentControl::insertImage(const pf::Image& image, const pf::Image& selectedImage,
                                     const QString& title) {
    pf::Button* button = appendSegment(title);
    button->setImage(image);
    button->setImage(selectedImage, pf::Control::Selected);
    button->setImage(selectedImage, pf::Control::Highlighted);
    // The two insets are equal and opposite, which moves the picture sideways without resizing it.
    button->setImageEdgeInsets(pf::EdgeInsets{0, -kSegmentImageShift, 0, kSegmentImageShift});
}

void ShopSegmentControl::setTitle(const QString& title, int index) {
    if (index >= 0 && index < _buttonArray.size()) _buttonArray[index]->setTitle(title);
}

QString ShopSegmentControl::titleAt(int index) const {
    return index >= 0 && index < _buttonArray.size() ? _buttonArray[index]->title() : QString();
}

void ShopSegmentControl::setSelectedSegmentIndex(int index) {
    // Stored even when out of range; such an index, -1 for instance, simply leaves no segment
    // selected.
    _selectedSegmentIndex = index;
    const bool marks = !_selectTitleTag.isEmpty();
    for (pf::Button* button : _buttonArray) {
        button->setSelected(false);
        if (marks) {
            QString title = button->title();
            // Old arrows go first, so a title never collects several: with tag ↓, "A↑" becomes "A"
            // and then, if chosen, "A↓".
            title.remove(kSegmentArrowUp);
            title.remove(kSegmentArrowDown);
            button->setTitle(title);
        }
    }
    if (index < 0 || index >= _buttonArray.size()) return;
    pf::Button* chosen = _buttonArray[index];
    chosen->setSelected(true);
    if (marks) chosen->setTitle(chosen->title() + _selectTitleTag);
}

void ShopSegmentControl::setSelectTitleTag(const QString& tag) {
    _selectTitleTag = tag;
    // Selecting the current index again redraws the titles with the new tag, without telling the
    // delegate.
    setSelectedSegmentIndex(_selectedSegmentIndex);
}

void ShopSegmentControl::buttonClick(pf::Button* button) {
    const int position = int(_buttonArray.indexOf(button));
    if (position < 0) return;
    if (position != _selectedSegmentIndex) {
        // The selection changes before the delegate hears of it, so it already sees the new state.
        // A click on the selected segment changes nothing here and is reported through a separate
        // call.
        setSelectedSegmentIndex(position);
        if (_delegate) _delegate->segmentControlChanged(position);
    } else if (_delegate) {
        _delegate->segmentControlClickOnCurrent(position);
    }
}

#include "moc_ShopSegmentControl.cpp"
