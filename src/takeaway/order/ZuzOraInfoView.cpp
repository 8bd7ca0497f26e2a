/*
 * Shows a message in a box on a dimmed sheet. The message height is worked out first, and the box,
 * its white panel and the confirm button are all placed from it. The cross, the button and a tap
 * on the sheet end in the same closing method, which tells the delegate before it takes the sheet
 * away.
 */
#include "takeaway/order/ZuzOraInfoView.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"
#include "takeaway/order/TakeawayOrderLook.h"

#include <algorithm>

namespace L = TakeawayOrderLook;

namespace {

constexpr double kInfoSheetWidth = 320;
constexpr double kInfoMessageWidth = 224;
constexpr double kInfoMessageFont = 14;

}  // namespace

double ZuzOraInfoView::messageHeight(const QString& info) {
    // The 20 is room around the text. A text 17 high gives 37 and is raised to 40, one 60 high
    // gives 80, and one 200 high is cut to 120 and has to be scrolled.
    const double height = L::textHeight(info, pf::Font::systemFont(kInfoMessageFont), kInfoMessageWidth) + 20;
    return std::clamp(height, 40.0, 120.0);
}

ZuzOraInfoView::ZuzOraInfoView(const QString& title, const QString& info, QWidget* parent)
    : pf::View(QRectF(), parent), _title(title) {
    const double height = pf::Screen::mainScreen().applicationFrame().height() + 20;
    const double m = messageHeight(info);
    setFrame(QRectF(0, 0, kInfoSheetWidth, height));
    setBackgroundColor(QColor(0, 0, 0, 153));

    // Centred, then lifted by 20: with a height of 480 and m = 40 the box is 140 high and its top
    // lies at (480 - 140) / 2 - 20 = 150.
    _bgView = L::imageView(this, QRectF(35, (height - (m + 100)) / 2 - 20, 250, m + 100),
                           L::stretched(QStringLiteral("com_bg_tip.png")));
    _bgView->setUserInteractionEnabled(true);
    _titleLabel = L::label(_bgView, QRectF(8, 10, 180, 15), 12, "f7968a");
    _titleLabel->setText(title);
    _closeButton = new pf::Button(QRectF(222, 8, 21, 21), _bgView);
    _closeButton->setImage(L::picture(QStringLiteral("com_ic_close_normal.png")));
    _closeButton->setImage(L::picture(QStringLiteral("com_ic_close_pressed.png")), pf::Control::Highlighted);
    _closeButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { closeButtonClick(); });
    _bgViewWhite = L::imageView(_bgView, QRectF(6.5, 30, 237, m + 62),
                                L::stretched(QStringLiteral("com_bg_tip_whit.png")));
    _bgViewWhite->setUserInteractionEnabled(true);
    _infoLabel = new pf::TextView(QRectF(6, 10, kInfoMessageWidth, m), _bgViewWhite);
    _infoLabel->setEditable(false);
    _infoLabel->setBackgroundColor(Qt::transparent);
    _infoLabel->setFont(pf::Font::systemFont(kInfoMessageFont));
    _infoLabel->setTextColor(L::hex("4f4f4f"));
    _infoLabel->setText(info);
    // A child of the box rather than of the white panel, and made after it so that it lies on top:
    // it spans m + 53 to m + 89, inside the panel's 30 to m + 92.
    _okButton = new pf::Button(QRectF(72, m + 53, 101, 36), _bgView);
    _okButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_addbuy_normal.png")));
    _okButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_addbuy_pressed.png")),
                                  pf::Control::Highlighted);
    _okButton->setTitle(QStringLiteral("确认"));
    _okButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { closeButtonClick(); });
    addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { closeButtonClick(); }));
}

QString ZuzOraInfoView::info() const { return _infoLabel->text(); }

void ZuzOraInfoView::closeButtonClick() {
    if (_delegate) _delegate->didClickAlertButton(0);
    pf::View* holder = superview();
    if (holder) pf::Animation::transition(holder, pf::Animation::Transition::Fade, 0.25, [] {});
    setHidden(true);
    removeFromSuperview();
    // Deferred, because this runs inside a callback of a button or recogniser that belongs to the
    // sheet.
    deleteLater();
}

#include "moc_ZuzOraInfoView.cpp"
