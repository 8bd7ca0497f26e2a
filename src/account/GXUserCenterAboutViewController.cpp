#include "account/GXUserCenterAboutViewController.h"

#include "account/SettingsMetrics.h"
#include "emoji/GXEmojiLabel.h"
#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/DeviceInfo.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFontMetricsF>

namespace M = SettingsMetrics;

const QString GXUserCenterAboutViewController::kDescription = QStringLiteral(
    "Quorvel是面向江屿大学的专属校园社区。在这里，你可以玩转精彩纷呈的校园生活，获取一手的校园资讯，"
    "享受更加便捷的生活服务。吃喝玩乐，尽在Quorvel！");

GXUserCenterAboutViewController::GXUserCenterAboutViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("关于"));
}

void GXUserCenterAboutViewController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    const double width = content.width();
    const pf::Image logo = pf::Image::named(QStringLiteral("users_ic_logo"));
    const QSizeF logoSize = logo.size();
    // Centred by splitting the spare width: a 100-wide logo in a 320-wide content area starts at x
    // 110. The size comes from the image itself, so it is shown unscaled.
    _ivLogo = new pf::ImageView(QRectF((width - logoSize.width()) / 2, content.y() + M::kLogoTop,
                                       logoSize.width(), logoSize.height()));
    _ivLogo->setImage(logo);
    view()->addSubview(_ivLogo);

    const double editionTop = _ivLogo->frame().bottom() + M::kEditionGap;
    // kEdition holds the x position, the width and the height in that order; the top is worked out
    // from the logo.
    _btnEdition = new pf::Button(QRectF(M::kEdition[0], editionTop, M::kEdition[1], M::kEdition[2]));
    _btnEdition->titleLabel()->setFont(pf::Font::systemFont(M::kEditionFont));
    _btnEdition->setTitleColor(Qt::white);
    _btnEdition->setBackgroundImage(pf::Image::named(QStringLiteral("users_edition_bg")));
    _btnEdition->setBackgroundColor(Qt::transparent);
    // The button serves only as a label on a background image, so touches are switched off and it
    // needs no action.
    _btnEdition->setUserInteractionEnabled(false);
    view()->addSubview(_btnEdition);

    const double sloganTop = _btnEdition->frame().bottom() + M::kSloganGap;
    _ivSloganBG = new pf::ImageView(QRectF(M::kSloganBG[0], sloganTop, M::kSloganBG[1], M::kSloganBG[2]));
    _ivSloganBG->setImage(pf::Image::named(QStringLiteral("users_about_bg.png")));
    view()->addSubview(_ivSloganBG);

    // The margin is taken off both sides: 320 wide with a margin of 20 leaves 280. The same width
    // is given to the frame and to the text constraint, so that lines wrap at the label's edge;
    // change both together.
    const double sloganWidth = width - 2 * M::kSloganLeft;
    // Shares sloganTop with the background image and is added after it, so the text lies over the
    // panel.
    _labSlogan =
        new GXEmojiLabel(QRectF(M::kSloganLeft, sloganTop + M::kSloganTop, sloganWidth, M::kSloganHeight));
    _labSlogan->setConstrainWidth(sloganWidth);
    _labSlogan->setFont(pf::Font::systemFont(M::kSloganFont));
    _labSlogan->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kSloganColor)));
    _labSlogan->setBackgroundColor(Qt::transparent);
    _labSlogan->setLineSpace(M::kSloganLineSpace);
    view()->addSubview(_labSlogan);

    const double lineHeight = QFontMetricsF(pf::Font::systemFont(8)).height();
    _labCopyright = new pf::Label(
        QRectF(0, view()->bounds().height() - M::kCopyrightBottom - lineHeight, width, lineHeight));
    _labCopyright->setFont(pf::Font::systemFont(M::kCopyrightFont));
    _labCopyright->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCopyrightColor)));
    _labCopyright->setTextAlignment(pf::TextAlignment::Center);
    // The line is laid out and later given its text, but it stays off the screen while this flag
    // is set.
    _labCopyright->setHidden(true);
    view()->addSubview(_labCopyright);
}

void GXUserCenterAboutViewController::viewDidLoad() {
    GXController::viewDidLoad();
    configureComponent();
}

// Needs the views from loadView, because the badge and both labels are used without a null check;
// only the navigation bar may be missing. A second call sets the same texts again and builds a new
// back-to-root button.
void GXUserCenterAboutViewController::configureComponent() {
    setTitle(QStringLiteral("关于"));
    if (navbar()) {
        navbar()->setTitle(QStringLiteral("关于"));
        navbar()->setRighView(
            GXNavigationBar::backToRootButtonTarget([this](pf::Control* sender) { backToRoot(sender); }));
    }
    _btnEdition->setTitle(QStringLiteral("版本%1").arg(pf::DeviceInfo::shared().bundleVersion()));
    _labSlogan->setText(kDescription);
    _labCopyright->setText(QStringLiteral("Copyright © Quorvel. All rights reserved."));
}

#include "moc_GXUserCenterAboutViewController.cpp"
