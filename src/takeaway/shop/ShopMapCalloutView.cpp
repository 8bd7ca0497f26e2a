/*
 * Draws the bubble for a shop on the map: a title on a dark tip and, on a white panel, a telephone
 * number that can be tapped. The constructor builds all the parts, and the texts are filled in
 * later. The number is kept nowhere but in its label, so what is shown is also what gets called.
 */
#include "takeaway/shop/ShopMapCalloutView.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/URLOpener.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

#include <QUrl>

namespace M = ShopPageMetrics;

ShopMapCalloutView::ShopMapCalloutView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _titleLabel(new pf::Label(M::kCalloutTitle)),
      _phoneLabel(new pf::Label(M::kCalloutPhone)),
      _phonePanel(nullptr) {
    setBackgroundColor(Qt::transparent);
    auto* bubble = new pf::ImageView(
        pf::Image::named(QStringLiteral("com_bg_tip.png")).stretchable(M::kCalloutCap, M::kCalloutCap));
    bubble->setFrame(M::kCalloutBubble);
    bubble->setUserInteractionEnabled(true);
    addSubview(bubble);
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setFont(pf::Font::systemFont(M::kCalloutTitleFont));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    addSubview(_titleLabel);
    auto* panel = new pf::ImageView(
        pf::Image::named(QStringLiteral("com_bg_tip_whit.png")).stretchable(M::kCalloutCap, M::kCalloutCap));
    panel->setFrame(M::kCalloutPanel);
    panel->setUserInteractionEnabled(true);
    // Attached to the panel and not to the label, so the tap area is the whole white panel.
    panel->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { phoneTap(); }));
    _phonePanel = panel;
    addSubview(panel);
    auto* phone = new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_map_phone.png")));
    phone->setFrame(M::kCalloutPhonePicture);
    // The picture and the number are children of the panel, so their frames count from its corner.
    panel->addSubview(phone);
    _phoneLabel->setBackgroundColor(Qt::transparent);
    _phoneLabel->setTextColor(shoptext::colour(M::kCalloutPhoneColour));
    TakeawayText::shrinkToFit(_phoneLabel);
    panel->addSubview(_phoneLabel);
}

// Does nothing while no number has been set.
void ShopMapCalloutView::phoneTap() {
    if (_phoneLabel->text().isEmpty()) return;
    pf::URLOpener::shared().openURL(QUrl(QStringLiteral("tel://%1").arg(_phoneLabel->text())));
}

#include "moc_ShopMapCalloutView.cpp"
