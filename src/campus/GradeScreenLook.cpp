/*
 * Gives the grade screens their common colour, share button and share content, and turns failed
 * score calls into toasts or a new login. The retry rule keeps no state of its own: the caller
 * passes in whether its action was already repeated, and the delegate held by GradeService does
 * the login.
 */
#include "campus/GradeScreenLook.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeDelegate.h"
#include "campus/GradeService.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

#include <QPointer>

namespace GradeScreenLook {

QColor themeColor() { return UIColorHex::hexChangeFloat(QStringLiteral("279ff3")); }

// The status strip, the bar and the bar's image view may each be missing; those present are
// coloured.
void applyGradeColour(GXController* screen) {
    const QColor colour = themeColor();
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
    // On a screen without a bar the button is still returned, but attached to nothing.
    if (GXNavigationBar* bar = screen->navbar()) bar->setRighView(button);
    return button;
}

QString iconForShare() { return QStringLiteral("app_icon"); }

QString linkForShare() { return QStringLiteral("https://m.campus.example/"); }

ShareObj objForShareWith(const GradeReport::Ptr&) {
    ShareObj object;
    object.type = 6;
    object.imgData = pf::Image::named(iconForShare()).pngData();
    object.title = QStringLiteral("我刚刚在\"%1\"查到考试成绩了！彪悍的神器不需要解释，点我你懂的！")
                       .arg(NSBundleGXExtend::appName());
    object.shareLink = linkForShare();
    // The code that the entry into the grade query put into the service.
    object.userId = GradeService::shareInstance().userCode();
    return object;
}

void showWithGradeLoginErrorCode(int code) {
    const QString tip = GradeService::tipForGradeLoginErrorCode(code);
    if (!tip.isEmpty()) GXTipView::showWithTitle(tip);
}

bool retryOnExpiredSession(const ServiceFailure& failure, bool retried, std::function<void()> repeat) {
    // False leaves the telling to the caller; a network failure that happens to carry code 202
    // also ends here, since the layer must match too.
    if (failure.layer() != ServiceFailure::Layer::Thrift ||
        failure.code() != GradeService::kCodeSessionExpired)
        return false;
    GradeDelegate* delegate = GradeService::shareInstance().delegate();
    if (!delegate || retried) {
        GXTipView::showWithTitle(QStringLiteral("登录失败"));
        return true;
    }
    // The repeat is handed over, not run here, so true means "taken care of" and the caller must
    // show nothing more.
    delegate->gradeRequestEncountError(failure.code(), std::move(repeat));
    return true;
}

bool retryOnExpiredSession(const ServiceFailure& failure, bool retried, QObject* owner,
                           std::function<void()> repeat) {
    // The guard is tested when the delegate runs the repeat, not when the failure arrives.
    return retryOnExpiredSession(failure, retried,
                                 [guard = QPointer<QObject>(owner), repeat = std::move(repeat)] {
                                     if (guard) repeat();
                                 });
}

}  // namespace GradeScreenLook
