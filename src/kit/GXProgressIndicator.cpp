#include "kit/GXProgressIndicator.h"

#include "kit/KitMetrics.h"
#include "kit/ViewFading.h"
#include "platform/ActivityIndicatorView.h"

#include <QPointer>

using namespace kit;

GXProgressIndicator::GXProgressIndicator(pf::View* view) : pf::View(view ? view->bounds() : QRectF()) {
    setBackgroundColor(QColor());
    _box = new pf::View(QRectF(0, 0, kActivityBoxSize, kActivityBoxSize));
    _box->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kActivityBoxAlpha));
    _box->setCornerRadius(kActivityBoxCornerRadius);
    addSubview(_box);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::WhiteLarge);
    _spinner->sizeToFit();
    _box->addSubview(_spinner);
    setHidden(true);
    if (view) view->addSubview(this);
    layoutSubviews();
}

GXProgressIndicator::~GXProgressIndicator() = default;

void GXProgressIndicator::layoutSubviews() {
    if (pf::View* sv = superview()) {
        const QRectF b(QPointF(0, 0), sv->bounds().size());
        if (frame() != b) setFrame(b);
    }
    const QSizeF s = frame().size();
    _box->setFrame(QRectF((s.width() - kActivityBoxSize) / 2, (s.height() - kActivityBoxSize) / 2,
                          kActivityBoxSize, kActivityBoxSize));
    _spinner->setCenter(QPointF(kActivityBoxSize / 2, kActivityBoxSize / 2));
}

void GXProgressIndicator::show(bool animated) {
    if (_pendingHide) {
        pf::Clock::shared().cancel(_pendingHide);
        _pendingHide = 0;
    }
    ++_generation;
    if (!_showing) _shownAt = pf::Clock::shared().now();
    _showing = true;
    if (pf::View* sv = superview()) sv->bringSubviewToFront(this);
    layoutSubviews();
    setHidden(false);
    _spinner->startAnimating();
    if (animated) {
        ViewFading::fadeIn(this, 0, kActivityFadeDuration);
    } else {
        setAlpha(1);
    }
}

void GXProgressIndicator::hide(bool animated) {
    if (!_showing || _pendingHide) return;
    const qint64 shown = pf::Clock::shared().now() - _shownAt;
    const qint64 minimum = qint64(_minShowTime * 1000);
    if (shown < minimum) {
        _pendingHide = pf::Clock::shared().schedule(
            minimum - shown,
            [this, animated] {
                _pendingHide = 0;
                finishHide(animated);
            },
            this);
        return;
    }
    finishHide(animated);
}

void GXProgressIndicator::finishHide(bool animated) {
    _showing = false;
    const quint64 generation = ++_generation;
    QPointer<GXProgressIndicator> self(this);
    auto done = [self, generation](bool) {
        if (!self || self->_generation != generation) return;
        self->setHidden(true);
        self->_spinner->stopAnimating();
    };
    if (animated) {
        pf::View::animate(
            kActivityFadeDuration,
            [self] {
                if (self) self->setAlpha(0);
            },
            done);
    } else {
        setAlpha(0);
        done(true);
    }
}
