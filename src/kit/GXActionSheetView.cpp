/*
 * Shows a centred sheet with one button per title over a dimming mask, and reports the tapped
 * row's index to a delegate. The mask is made when the sheet enters a superview. A tap on a row or
 * on the mask ends in dismiss(), which removes both views and schedules their deletion, so a sheet
 * serves for one showing only. Rows can also carry an unread badge, made on first use.
 */
#include "kit/GXActionSheetView.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NSStringExtend.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"

using namespace kit;

GXActionSheetView::GXActionSheetView(const QStringList& titles, GXActionSheetViewDelegate* delegate)
    : pf::View(QRectF()), _titleArray(titles), _delegate(delegate) {
    setCornerRadius(kSheetCornerRadius);
    setClipsToBounds(true);
    const int n = titles.size();
    const double a = pf::Screen::mainScreen().applicationFrame().height();
    // The height follows the number of titles, and half of the space left over goes above the
    // sheet: three rows of height h start at (a - 3h) / 2.
    setFrame(QRectF(kSheetX, (a - kSheetRowHeight * n) / 2, kSheetWidth, kSheetRowHeight * n));
    for (int i = 0; i < n; ++i) {
        auto* row = new pf::Button(QRectF(0, kSheetRowHeight * i, kSheetWidth, kSheetRowHeight));
        row->setBackgroundColor(Qt::white);
        row->titleLabel()->setFont(pf::Font::systemFont(kSheetFontSize));
        row->setTitleColor(UIColorHex::hexChangeFloat(kSheetTitleColor));
        row->setTitleColor(Qt::black, pf::Control::Highlighted);
        row->setTitle(titles.at(i));
        row->addAction(pf::Control::TouchUpInside,
                       [this](pf::Control* sender) { buttonClick(static_cast<pf::Button*>(sender)); });
        _buttonArray.append(row);
        addSubview(row);
    }
    // The lines are added after all the rows, so no row covers them. Each lies on its row's top
    // edge and ignores touches, leaving that strip of the row tappable.
    for (int i = 0; i < n; ++i) {
        auto* line = new pf::View(QRectF(0, kSheetRowHeight * i, kSheetWidth, kAlertSeparatorHeight));
        line->setBackgroundColor(UIColorHex::hexChangeFloat(kSeparatorColor));
        line->setUserInteractionEnabled(false);
        addSubview(line);
        bringSubviewToFront(line);
    }
}

void GXActionSheetView::didMoveToSuperview() {
    pf::View* sv = superview();
    // Removal from a superview also leads here, with no superview to cover.
    if (!sv || _dismissed) return;
    auto* mask = new pf::View(QRectF(QPointF(0, 0), sv->bounds().size()));
    mask->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kSheetMaskAlpha));
    // The mask is a separate view that can outlive the sheet, so its handler holds a guarded
    // pointer.
    QPointer<GXActionSheetView> self(this);
    mask->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->dismiss();
    }));
    // The mask goes directly below the sheet: it covers the superview's other content while the
    // rows still receive their taps.
    sv->insertSubviewBelow(mask, this);
    _maskView = mask;
}

void GXActionSheetView::dismiss() {
    if (_dismissed) return;
    // Set before the views are removed, so that a repeated call does nothing. Deletion is deferred
    // because this can run inside the tap handler of a row or of the mask.
    _dismissed = true;
    if (_maskView) {
        _maskView->removeFromSuperview();
        _maskView->deleteLater();
    }
    removeFromSuperview();
    deleteLater();
}

void GXActionSheetView::buttonClick(pf::Button* button) {
    const int index = _buttonArray.indexOf(button);
    if (index < 0 || _dismissed) return;
    // The delegate hears of the tap while the sheet is still in place; if it dismisses the sheet
    // itself, the call below has no effect.
    if (_delegate) _delegate->gxActionDidClickButtonIndex(index);
    dismiss();
}

pf::Button* GXActionSheetView::badgeAtIndex(int index) const {
    if (index < 0 || index >= _buttonArray.size()) return nullptr;
    // The badge is found by its tag inside the row, so the result is null until setUnread has made
    // one.
    return qobject_cast<pf::Button*>(_buttonArray.at(index)->viewWithTag(kSheetBadgeTag));
}

void GXActionSheetView::setUnread(const QString& text, int index) {
    if (index < 0 || index >= _buttonArray.size()) return;
    pf::Button* row = _buttonArray.at(index);
    pf::Button* badge = badgeAtIndex(index);
    if (!badge) {
        badge = new pf::Button(QRectF(kSheetBadgeX, kSheetBadgeY, kSheetBadgeWidth, kSheetBadgeHeight));
        badge->setTag(kSheetBadgeTag);
        badge->titleLabel()->setFont(pf::Font::systemFont(kSheetBadgeFontSize));
        badge->setTitleEdgeInsets(pf::EdgeInsets(0, kSheetBadgeTitleInset, 0, 0));
        badge->setBackgroundImage(UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_tip_bg")));
        row->addSubview(badge);
    }
    // An empty text or a zero count hides the badge but keeps it for later updates.
    if (text.isEmpty() || NSStringExtend::longLongValue(text) == 0) {
        badge->setHidden(true);
        return;
    }
    // The title label's frame must be current before it is read, since the badge is placed just
    // after the title's right edge.
    row->setNeedsLayout();
    row->layoutIfNeeded();
    const double x = row->titleLabel()->frame().right() + kSheetBadgeGap;
    badge->setFrame(QRectF(x, kSheetBadgeY, kSheetBadgeWidth, kSheetBadgeHeight));
    badge->setTitle(text);
    badge->setHidden(false);
}

#include "moc_GXActionSheetView.cpp"
