/*
 * Carries one progress indicator through a request: show starts it, then succeeded hides it or
 * failed turns it into a timed failure notice.
 */
#include "campus/AcademicHud.h"

#include "campus/CampusMetrics.h"
#include "kit/GXProgressIndicator.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

void AcademicHud::show(pf::View* view) {
    if (!view) return;
    // An existing indicator is reused with its original view; the QPointer becomes null if it is
    // destroyed, and a new one is made.
    if (!_indicator) _indicator = new GXProgressIndicator(view);
    // Removes the cross that an earlier failure left.
    _indicator->setCustomView(nullptr);
    _indicator->setLabelText(QString::fromUtf8(kLoadingText));
    _indicator->show(true);
}

void AcademicHud::succeeded() {
    if (_indicator) _indicator->hide(true);
}

void AcademicHud::failed() {
    if (!_indicator) return;
    auto* mark = new pf::ImageView(pf::Image::named(QStringLiteral("NoCheckmark")));
    mark->setFrame(QRectF(0, 0, 37, 37));
    _indicator->setCustomView(mark);
    _indicator->setLabelText(QString::fromUtf8(kFailureText));
    _indicator->show(false);
    _indicator->hideAfterDelay(true, CampusMetrics::kFailureShowMs / 1000.0);
}
