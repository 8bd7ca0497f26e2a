/*
 * Shows an offered version and carries out the student's choice. The caller sets the version and
 * the optional flag before show(); each of the two setters refreshes the texts and asks for a new
 * layout, since the text decides the card's height and the flag the place of the upgrade button.
 * The buttons lead to updateNow and ignore, which change the postponed record through GXUpgrade.
 */
#include "app/GXVersionView.h"

#include "app/GXUpgrade.h"
#include "kit/GXAlertBackgroundView.h"
#include "kit/GXTipView.h"
#include "kit/KitWindows.h"
#include "kit/NoticeMetrics.h"
#include "kit/ViewFading.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/URLOpener.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QPointer>

namespace {

// Seconds the message with the download address stands: long enough to read the address and
// type it into a browser, and it still goes by itself.
constexpr double kAddressTipSeconds = 10;

}  // namespace

using namespace notices;

GXVersionView::GXVersionView() : GXNoticeDialogView(kVersionDimAlpha) {
    _btnNow = dialogButton(QStringLiteral("现在升级"), "com_bt_a1_normal", "com_bt_a1_pressed");
    _btnNow->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { updateNow(); });
    _btnLater = dialogButton(QStringLiteral("稍后再说"), "com_bt_a2_normal", "com_bt_a2_pressed");
    _btnLater->setTitleColor(Qt::white);
    _btnLater->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { ignore(); });
    // The casts give the braced list one element type, which a mix of labels and buttons would not
    // have.
    for (pf::View* view : {static_cast<pf::View*>(_labContent), static_cast<pf::View*>(_btnNow),
                           static_cast<pf::View*>(_btnLater)}) {
        _container->addSubview(view);
    }
    addSubview(_container);
}

void GXVersionView::setIsOptional(bool optional) {
    _isOptional = optional;
    _btnLater->setHidden(!optional);
    refresh();
    setNeedsLayout();
}

void GXVersionView::setGxversion(const GXVersion& version) {
    _gxversion = version;
    refresh();
    setNeedsLayout();
}

// Size and notes go in with a single arg call, so a "%1" inside either of them stays plain text.
void GXVersionView::refresh() {
    _labTitle->setText(_isOptional ? QStringLiteral("版本升级提醒") : QStringLiteral("强制升级提示"));
    _btnLater->setHidden(!_isOptional);
    // Missing values read as empty texts.
    _labContent->setText(QStringLiteral("发现新版本: %1\n").arg(_gxversion.name()) +
                         QStringLiteral("大小: %1\n\n%2").arg(_gxversion.size(), _gxversion.desc()));
}

void GXVersionView::layoutSubviews() {
    _labTitle->setFrame(QRectF(0, 0, kCardWidth, kTitleHeight));
    const double textHeight =
        pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                             QSizeF(kCardWidth, kVersionMeasureHeight), pf::LineBreakMode::CharWrap)
            .height();
    _labContent->setFrame(QRectF(kVersionContentX, kVersionContentY, kVersionContentWidth, textHeight));
    // A text 100 high ends at 144, the buttons start at 162 and end at 195, and placeCard gets
    // 206.
    const double buttonY = _labContent->frame().bottom() + kVersionButtonGap;
    // Alone, the upgrade button sits in the middle of the card: (250 - 92) / 2 = 79.
    _btnNow->setFrame(
        QRectF(_isOptional ? kVersionNowX : kVersionNowCentredX, buttonY, kButtonWidth, kButtonHeight));
    _btnLater->setFrame(QRectF(kVersionLaterX, buttonY, kButtonWidth, kButtonHeight));
    placeCard(_btnNow->frame().bottom() + kCardBottomPadding);
}

void GXVersionView::updateNow() {
    // With the record gone, a student who does not finish the upgrade is offered it again at the
    // next check.
    GXUpgrade::forgetPostponedVersion();
    const QUrl url = _gxversion.url();
    // Without a browser to take the address, the student gets it to open by hand.
    if (url.isValid() && !pf::URLOpener::shared().openURL(url))
        GXTipView::showWithTitle(QStringLiteral("无法打开下载地址，请在浏览器中打开：") + url.toString(),
                                 kAddressTipSeconds, 0);
    if (_isOptional) hide();
}

void GXVersionView::ignore() {
    // The whole version is stored, and later optional offers are measured against its name.
    GXUpgrade::postponeVersion(_gxversion);
    hide();
}

#include "moc_GXVersionView.cpp"
