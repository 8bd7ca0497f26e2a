/*
 * One tab item built from a full-size button, a title label over it and a small badge. A tap on
 * the button goes to didButtonClicked(), which turns on the selected look and then reports to the
 * superview. The item changes only its own look and leaves its siblings as they are.
 */
#include "kit/GXTabBarItem.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"

GXTabBarItem::GXTabBarItem(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setClipsToBounds(false);

    _button = new pf::Button(bounds());
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control* sender) { didButtonClicked(sender); });
    addSubview(_button);

    _labTitle = new pf::Label();
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(kTitleFontSize));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(kTitleColor));
    addSubview(_labTitle);

    _btnBadge = new pf::Button();
    _btnBadge->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _btnBadge->setTitleEdgeInsets(pf::EdgeInsets{0, 1, 0, 0});
    // The badge lies above the button, so it gives up touches to keep the tap for the button.
    _btnBadge->setUserInteractionEnabled(false);
    _btnBadge->setImage(UIImageExtend::imageNamedWithNoCache("com_tip_new_1"));
    _btnBadge->setHidden(true);
    addSubview(_btnBadge);
    layoutSubviews();
}

void GXTabBarItem::setBadgeString(const QString& badge) {
    _badgeString = badge;
    _btnBadge->setHidden(badge.isEmpty());
    setNeedsLayout();
}

void GXTabBarItem::setSelectedLook(bool selected) {
    _button->setSelected(selected);
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(selected ? kSelectedTitleColor : kTitleColor));
}

void GXTabBarItem::didButtonClicked(pf::Control*) {
    setSelectedLook(true);
    // The host is found by the superview's type; on any other superview the item just looks
    // selected and nobody is told.
    if (auto* host = dynamic_cast<GXTabBarItemHost*>(superview())) host->didSelectedItem(this);
}

void GXTabBarItem::layoutSubviews() {
    const QRectF b = bounds();
    _button->setFrame(b);
    const double line = pf::Font::lineHeight(_labTitle->font());
    // The title is placed up from the bottom edge: in an item 52 high, a line of 13 starts at 52 -
    // 13 - 5 = 34.
    _labTitle->setFrame(QRectF(0, b.height() - line - kTitleBottomMargin, b.width(), line));
    _btnBadge->setFrame(QRectF(b.width() - kBadgeRightInset, kBadgeTop, kBadgeSize, kBadgeSize));
}

#include "moc_GXTabBarItem.cpp"
