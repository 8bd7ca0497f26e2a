/*
 * Covers a parent view with a transparent layer whose centred box holds a spinner or a custom view
 * and an optional line of text. show() and hide() toggle the layer without removing it, so one
 * object can be used repeatedly. A hide() that comes too early waits in _pendingHide until the
 * minimum time has passed, then finishHide() does the work. show() and finishHide() both raise
 * _generation, which disarms older delayed hides and fade completions.
 */
#include "kit/GXProgressIndicator.h"

#include "kit/GXTipView.h"
#include "kit/KitMetrics.h"
#include "kit/ViewFading.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/Label.h"

#include <QPointer>

#include <algorithm>

using namespace kit;

// The layer starts hidden. A null view gives an empty frame and no superview; layoutSubviews()
// takes over the size once there is one.
GXProgressIndicator::GXProgressIndicator(pf::View* view) : pf::View(view ? view->bounds() : QRectF()) {
    setBackgroundColor(QColor());
    _box = new pf::View(QRectF(0, 0, kActivityBoxSize, kActivityBoxSize));
    _box->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kActivityBoxAlpha));
    _box->setCornerRadius(kActivityBoxCornerRadius);
    addSubview(_box);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::WhiteLarge);
    _spinner->sizeToFit();
    _box->addSubview(_spinner);
    _label = new pf::Label(QRectF());
    _label->setTextColor(Qt::white);
    _label->setFont(pf::Font::systemFont(kActivityLabelFont));
    _label->setTextAlignment(pf::TextAlignment::Center);
    _label->setBackgroundColor(Qt::transparent);
    _label->setHidden(true);
    _box->addSubview(_label);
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
    const bool text = !_label->text().isEmpty();
    // The box widens only when the text is wider than kActivityBoxSize minus both side margins.
    const double width =
        text ? std::max(kActivityBoxSize,
                        pf::Font::widthOfText(_label->text(), _label->font()) + 2 * kActivityLabelMargin)
             : kActivityBoxSize;
    const double height = text ? kActivityBoxSize + kActivityLabelHeight : kActivityBoxSize;
    _box->setFrame(QRectF((s.width() - width) / 2, (s.height() - height) / 2, width, height));
    // The centre of the upper square, not of the whole box, so the spinner stays clear of the
    // extra height added for text.
    const QPointF middle(width / 2, kActivityBoxSize / 2);
    _spinner->setCenter(middle);
    if (_customView) _customView->setCenter(middle);
    _label->setHidden(!text);
    // Starting one margin above the square's lower edge leaves the same margin free below the
    // label, as the box is taller by exactly the label's height.
    _label->setFrame(QRectF(0, kActivityBoxSize - kActivityLabelMargin, width, kActivityLabelHeight));
}

QString GXProgressIndicator::labelText() const { return _label->text(); }

void GXProgressIndicator::setLabelText(const QString& text) {
    _label->setText(text);
    layoutSubviews();
}

void GXProgressIndicator::setCustomView(pf::View* view) {
    // Setting the same view again must stop here, or the view would be deleted while still in use.
    // The indicator takes ownership: a replaced view is deleted later, and null brings the spinner
    // back.
    if (_customView == view) return;
    if (_customView) _customView->deleteLater();
    _customView = view;
    if (_customView) {
        _spinner->stopAnimating();
        _spinner->setHidden(true);
        _box->addSubview(_customView);
    } else {
        _spinner->setHidden(false);
        if (_showing) _spinner->startAnimating();
    }
    layoutSubviews();
}

void GXProgressIndicator::hideAfterDelay(bool animated, double seconds) {
    // Ties the delayed hide to the current showing: if show() or finishHide() runs in the
    // meantime, the number differs and the timer does nothing.
    const quint64 generation = _generation;
    pf::Clock::shared().schedule(
        qint64(seconds * 1000),
        [this, animated, generation] {
            if (_generation == generation) hide(animated);
        },
        this);
}

void GXProgressIndicator::show(bool animated) {
    if (_pendingHide) {
        pf::Clock::shared().cancel(_pendingHide);
        _pendingHide = 0;
    }
    ++_generation;
    // A repeated show() keeps the first start time, also when it has just cancelled a waiting
    // hide, since _showing stays true until finishHide().
    if (!_showing) _shownAt = pf::Clock::shared().now();
    _showing = true;
    if (pf::View* sv = superview()) {
        // In front of the window's content, but under the toasts already up: its box sits where they
        // sit, in the middle, and would cover what they say.
        sv->bringSubviewToFront(this);
        for (pf::View* sibling : sv->subviews()) {
            if (sibling != this && qobject_cast<GXTipView*>(sibling)) {
                sv->insertSubviewBelow(this, sibling);
                break;
            }
        }
    }
    layoutSubviews();
    setHidden(false);
    if (!_customView) _spinner->startAnimating();
    if (animated) {
        ViewFading::fadeIn(this, 0, kActivityFadeDuration);
    } else {
        // Needed because finishHide() leaves the alpha at 0.
        setAlpha(1);
    }
}

void GXProgressIndicator::hide(bool animated) {
    if (!_showing || _pendingHide) return;
    const qint64 shown = pf::Clock::shared().now() - _shownAt;
    const qint64 minimum = qint64(_minShowTime * 1000);
    // With a minimum of 0.5 s and a hide() after 200 ms, the rest is scheduled 300 ms ahead.
    // Further calls are ignored while it waits, so the first call's animated flag counts.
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
    // Cleared as the fade begins, so a show() during the fade counts as a new showing with its own
    // start time, and its new generation stops done from hiding the layer.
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

#include "moc_GXProgressIndicator.cpp"
