/*
 * Keeps one popup that dims the view it covers and offers two buttons. The popup and its default
 * delegate live in two function-local slots, so a delegate set before the popup exists is handed
 * over when it is made. Showing the popup cancels a fade under way, and hiding it fades it out
 * before taking it off its superview; _hiding links the two.
 */
#include "home/GXShortCutView.h"

#include "platform/Button.h"

#include <QPointer>

namespace {

ShortCutdelegate*& defaultDelegate() {
    static ShortCutdelegate* delegate = nullptr;
    return delegate;
}

QPointer<GXShortCutView>& sharedSlot() {
    // The guarded pointer turns null if the popup is deleted, and sharedShortCut() then makes a
    // new one instead of returning a dangling reference.
    static QPointer<GXShortCutView> shared;
    return shared;
}

}  // namespace

GXShortCutView& GXShortCutView::sharedShortCut() {
    QPointer<GXShortCutView>& shared = sharedSlot();
    if (!shared) {
        shared = new GXShortCutView();
        shared->setDelegate(defaultDelegate());
    }
    return *shared;
}

GXShortCutView* GXShortCutView::existingShortCut() { return sharedSlot().data(); }

void GXShortCutView::setDefaultDelegate(ShortCutdelegate* delegate) {
    defaultDelegate() = delegate;
    // A popup made earlier follows (the delegate changes only when the application is made again).
    if (GXShortCutView* shared = existingShortCut()) shared->setDelegate(delegate);
}

GXShortCutView::GXShortCutView() : pf::View(QRectF(0, 0, 320, 568)) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.5));
    auto* post = new pf::Button(QRectF(60, 420, 90, 90));
    post->setTitle(QStringLiteral("发帖"));
    post->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clickPost(); });
    auto* vote = new pf::Button(QRectF(170, 420, 90, 90));
    vote->setTitle(QStringLiteral("投票"));
    vote->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clickVote(); });
    addSubview(post);
    addSubview(vote);
}

void GXShortCutView::showInView(pf::View* view) {
    if (!view) return;
    _hiding = false;
    setAlpha(1);
    setFrame(view->bounds());
    view->addSubview(this);
}

void GXShortCutView::hide() {
    if (!superview() || _hiding) return;
    _hiding = true;
    QPointer<GXShortCutView> self(this);
    pf::View::animate(
        kHideDuration,
        [self] {
            if (self) self->setAlpha(0);
        },
        [self](bool) {
            // A showInView() during the fade clears _hiding, so this late completion leaves the
            // popup on screen.
            if (!self || !self->_hiding) return;
            self->_hiding = false;
            self->removeFromSuperview();
        });
}

void GXShortCutView::clickPost() {
    // hide() comes first, so isShowing() is already false when the delegate is told.
    hide();
    if (_delegate) _delegate->shortCutViewDidClickPost(this);
}

void GXShortCutView::clickVote() {
    hide();
    if (_delegate) _delegate->shortCutViewDidClickVote(this);
}
