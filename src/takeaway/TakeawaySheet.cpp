/*
 * Builds and removes the modal frame that the takeaway's alert views share. build turns a bare
 * view into a dimmed full-screen cover and returns the panel, title and close button laid in it,
 * which the caller then fills with its own controls. Both the cover's tap and the close button run
 * the same close callback, and that callback is expected to end in dismiss.
 */
#include "takeaway/TakeawaySheet.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "takeaway/TakeawayMetrics.h"

using namespace TakeawayMetrics;

namespace TakeawaySheet {

pf::Image picture(const char* name) {
    return UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name))
        .stretchable(kStretchCap, kStretchCap);
}

Frame build(pf::View* sheet, double panelHeight, double lift, const QString& title,
            const std::function<void()>& close) {
    // The status bar's height is added to the application frame's, so the dimming reaches over the
    // bar as well.
    const double height = pf::Screen::mainScreen().applicationFrame().height() + pf::Window::kStatusBarHeight;
    sheet->setFrame(QRectF(0, 0, kScreenWidth, height));
    sheet->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kSheetAlpha));
    sheet->addGestureRecognizer(new pf::TapGestureRecognizer([close](pf::GestureRecognizer*) { close(); }));

    Frame frame;
    // On a cover 480 high, a panel 210 high with a lift of 60 starts at (480 - 210) / 2 - 60 = 75.
    frame.panel = new pf::ImageView(
        QRectF(kSheetPanelX, (height - panelHeight) / 2 - lift, kSheetPanelWidth, panelHeight));
    frame.panel->setImage(picture(kPicSheetPanel));
    // The close button and the callers' controls lie inside this image view, so it has to take
    // touches for them to work.
    frame.panel->setUserInteractionEnabled(true);
    sheet->addSubview(frame.panel);

    frame.title = new pf::Label(QRectF(kSheetTitleX, kSheetTitleY, kSheetTitleWidth, kSheetTitleHeight));
    frame.title->setBackgroundColor(Qt::transparent);
    frame.title->setFont(pf::Font::systemFont(kSheetTitleFontSize));
    frame.title->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kSheetTitleColor)));
    frame.title->setText(title);
    frame.panel->addSubview(frame.title);

    frame.close = new pf::Button(QRectF(kSheetCloseX, kSheetCloseY, kSheetCloseSize, kSheetCloseSize));
    frame.close->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSheetClose)));
    frame.close->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSheetClosePressed)),
                          pf::Control::Highlighted);
    frame.close->addAction(pf::Control::TouchUpInside, [close](pf::Control*) { close(); });
    frame.panel->addSubview(frame.close);
    return frame;
}

void dismiss(pf::View* sheet) {
    pf::View* holder = sheet->superview();
    // A sheet already out of its view is left alone, so a second close does nothing.
    if (!holder) return;
    // The fade is set on the holder while the sheet is still in it, and so covers the removal that
    // follows.
    pf::Animation::transition(holder, pf::Animation::Transition::Fade, 0.25, [] {});
    sheet->removeFromSuperview();
    // Deletion is deferred because the call can come from a tap handler of the sheet or of its own
    // button.
    sheet->deleteLater();
}

}  // namespace TakeawaySheet
