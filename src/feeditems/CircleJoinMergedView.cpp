/*
 * Shows one circle as a card. setCircle() keeps a copy, fills in the name and icon and asks for a
 * layout, which measures the name to size its label. The button covers the whole card, and its tap
 * hands the kept circle to the delegate, if one is set.
 */
#include "feeditems/CircleJoinMergedView.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

CircleJoinMergedView::CircleJoinMergedView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivHead(FeedCellParts::pictureView()),
      _labName(FeedCellParts::label(14, "686868")),
      _button(new pf::Button()) {
    _labName->setNumberOfLines(0);
    setBorder(0.5, QColor::fromRgbF(0.8, 0.8, 0.8, 0.6));
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->didClickCircle(_circle);
    });
    addSubview(_ivHead);
    addSubview(_labName);
    addSubview(_button);
}

QFont CircleJoinMergedView::fontOfName() { return pf::Font::systemFont(14); }

void CircleJoinMergedView::setCircle(const GXCircle& circle) {
    _circle = circle;
    _labName->setText(circle.name);
    if (!circle.head.isNull()) {
        // A download for an earlier circle may still be running; without this its picture would
        // replace the one set here.
        FeedImages::forget(_ivHead);
        _ivHead->setImage(pf::Image(circle.head));
    } else {
        // The default icon goes in first: load() shows a cached picture before it returns, and the
        // default would cover it.
        _ivHead->setImage(pf::Image::named(QStringLiteral("circle_ic_defaultavatar_140")));
        FeedImages::load(_ivHead, circle.urlHead, GXFileManager::Folder::Head,
                         [this](const QImage& image) { _ivHead->setImage(pf::Image(image)); });
    }
    setNeedsLayout();
}

void CircleJoinMergedView::layoutSubviews() {
    const QRectF b = bounds();
    _ivHead->setFrame(QRectF(5, 5, 30, 30));
    const double lh = pf::Font::lineHeight(_labName->font());
    const double textHeight =
        pf::Font::sizeOfText(_labName->text(), _labName->font(), QSizeF(b.width() - 45, 2 * lh)).height();
    // A card 145 wide leaves 100 points for the name, cut off after two lines.
    _labName->setFrame(QRectF(40, 5, b.width() - 45, std::min(textHeight, 2 * lh)));
    _button->setFrame(b);
}

#include "moc_CircleJoinMergedView.cpp"
