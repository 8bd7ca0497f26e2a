/*
 * Lays out a static page of two labels and a picture against the view's height, then moves the
 * introduction below the bar and fills in its text once the view has loaded. The opener has to set
 * the level introduction before that, because viewDidLoad hands the text to the label and the
 * setter does not touch the label afterwards.
 */
#include "circles/GXCircleLevelIntroController.h"

#include "kit/GXNavigationBar.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXCircleLevelIntroController::GXCircleLevelIntroController(QObject* parent) : GXController(parent) {}

void GXCircleLevelIntroController::loadView() {
    GXController::loadView();
    const double height = view()->bounds().height();
    _introLabel = new pf::Label(QRectF(20, 5, 280, 200));
    _introLabel->setFont(pf::Font::systemFont(14));
    _introLabel->setBackgroundColor(Qt::transparent);
    _introLabel->setNumberOfLines(0);
    view()->addSubview(_introLabel);
    // The picture and the footer hang from the bottom edge: in a view 480 high the picture covers
    // 255 to 435 and the footer 430 to 450.
    auto* picture = new pf::ImageView(QRectF(60, height - 225, 200, 180));
    picture->setImage(pf::Image::named(QStringLiteral("circle_orange.png")));
    view()->addSubview(picture);
    _footerLabel = new pf::Label(QRectF(20, height - 50, 280, 20));
    _footerLabel->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("e80101")));
    _footerLabel->setBackgroundColor(Qt::transparent);
    _footerLabel->setFont(pf::Font::systemFont(14));
    _footerLabel->setTextAlignment(pf::TextAlignment::Center);
    _footerLabel->setText(QStringLiteral("圈子满员后请私信或@圈子管理员申请升级"));
    view()->addSubview(_footerLabel);
}

void GXCircleLevelIntroController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("圈子等级介绍"));
    // Under the bar: the bar comes after the content in the view's order.
    if (_introLabel && navbar()) {
        const QRectF f = _introLabel->frame();
        // f.y() is the 5 set in loadView and becomes the gap under the bar: a bar ending at 64
        // puts the label at 69.
        _introLabel->setFrame(QRectF(f.x(), navbar()->frame().bottom() + f.y(), f.width(), f.height()));
    }
    _introLabel->setText(_levelIntro);
}

#include "moc_GXCircleLevelIntroController.cpp"
