/*
 * Swaps one picture between loading and failure and keeps a flag for which of the two was asked
 * for last. A new view starts in the loading state, with the flag false.
 */
#include "takeaway/ZuzOraLoadingView.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/ImageView.h"
#include "takeaway/TakeawayMetrics.h"

using namespace TakeawayMetrics;

ZuzOraLoadingView::ZuzOraLoadingView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kLoadingBackground)));
    _logoView =
        new pf::ImageView(QRectF(kLoadingLogoX, kLoadingLogoY, kLoadingLogoWidth, kLoadingLogoHeight));
    _logoView->setImage(UIImageExtend::imageWithName(QString::fromLatin1(kPicLoading)));
    addSubview(_logoView);
}

void ZuzOraLoadingView::showLoadingView() {
    _isErrorState = false;
    _logoView->setImage(UIImageExtend::imageWithName(QString::fromLatin1(kPicLoading)));
}

// Sets flag and picture together; setIsErrorState() changes the flag alone and leaves the picture
// as it is.
void ZuzOraLoadingView::showFailView() {
    _isErrorState = true;
    _logoView->setImage(UIImageExtend::imageWithName(QString::fromLatin1(kPicLoadingFailure)));
}

#include "moc_ZuzOraLoadingView.cpp"
