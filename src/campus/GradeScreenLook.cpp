#include "campus/GradeScreenLook.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeManager.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

namespace GradeScreenLook {

void applyGradeColour(GXController* screen) {
    const QColor colour = GradeManager::themeColor();
    if (screen->vStatusBarBG()) screen->vStatusBarBG()->setBackgroundColor(colour);
    if (GXNavigationBar* bar = screen->navbar()) {
        bar->setBackgroundColor(colour);
        if (bar->imgView()) bar->imgView()->setBackgroundColor(colour);
    }
}

pf::Button* placeShareButton(GXController* screen) {
    const double side = CampusMetrics::kShareButtonSize;
    auto* button = new pf::Button(QRectF(0, 0, side, side));
    button->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_share_normal")));
    button->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_share_pressed")), pf::Control::Highlighted);
    if (GXNavigationBar* bar = screen->navbar()) bar->setRighView(button);
    return button;
}

}  // namespace GradeScreenLook
