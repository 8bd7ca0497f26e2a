/*
 * Animates a view's alpha, holding the view through a QPointer because it may be deleted before
 * the animation's callbacks run.
 */
#include "kit/ViewFading.h"

#include "platform/View.h"

#include <QPointer>

void ViewFading::fadeIn(pf::View* view, double from, double duration) {
    view->setAlpha(from);
    QPointer<pf::View> self(view);
    pf::View::animate(duration, [self] {
        if (self) self->setAlpha(1.0);
    });
}

void ViewFading::fadeOutAndDelete(pf::View* view, double duration, double to, std::function<void()> done) {
    QPointer<pf::View> self(view);
    pf::View::animate(
        duration,
        [self, to] {
            if (self) self->setAlpha(to);
        },
        [self, done = std::move(done)](bool) {
            if (self) {
                self->removeFromSuperview();
                // Deletion waits for the event loop, so the view is already detached, but normally
                // not yet destroyed, when done is called.
                self->deleteLater();
            }
            if (done) done();
        });
}
