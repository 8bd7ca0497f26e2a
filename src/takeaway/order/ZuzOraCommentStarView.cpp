/*
 * Draws a row of star pictures and keeps it in step with a count. A tap's x is turned into a count
 * by the shared order rules, and that count goes through the same setter that code outside uses,
 * so the pictures and the stored number change together.
 */
#include "takeaway/order/ZuzOraCommentStarView.h"

#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"

namespace {

constexpr double kStarSize = 20;
// Measured from left edge to left edge, which leaves gaps of 5: the last star spans 100 to 120.
constexpr double kStarStep = 25;
constexpr int kStars = 5;
// The lit picture is the "normal" one, the unlit the "pressed" one.
const char kLit[] = "comments_ic_star_normal";
const char kUnlit[] = "comments_ic_star_pressed";

}  // namespace

ZuzOraCommentStarView::ZuzOraCommentStarView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    for (int i = 0; i < kStars; ++i) {
        _starArray.append(TakeawayOrderLook::imageView(this, QRectF(i * kStarStep, 0, kStarSize, kStarSize),
                                                       pf::Image::named(QString::fromLatin1(kUnlit))));
    }
    addGestureRecognizer(new pf::TapGestureRecognizer(
        [this](pf::GestureRecognizer* tap) { tapAt(tap->locationInView(this).x()); }));
}

void ZuzOraCommentStarView::tapAt(double x) { setStarCount(TakeawayOrderRules::starsForTap(x)); }

void ZuzOraCommentStarView::setStarCount(int count) {
    _starCount = count;
    for (int i = 0; i < _starArray.size(); ++i)
        _starArray.at(i)->setImage(pf::Image::named(QString::fromLatin1(i < count ? kLit : kUnlit)));
}

#include "moc_ZuzOraCommentStarView.cpp"
