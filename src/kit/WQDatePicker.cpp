/*
 * Shows a date picker with a cancel and done toolbar that slides up from the bottom edge over a
 * dimmed background. Adding the popup to a superview starts the slide in. Both buttons tell the
 * delegate and then slide the popup out, after which it removes and deletes itself, so an instance
 * serves for one showing.
 */
#include "kit/WQDatePicker.h"

#include "kit/KitMetrics.h"
#include "platform/Button.h"
#include "platform/DatePicker.h"

#include <QMouseEvent>
#include <QPointer>

using namespace kit;

WQDatePicker::WQDatePicker() : WQDatePicker(QRectF(0, 0, kDatePopupWidth, kDatePopupDefaultHeight)) {}

WQDatePicker::WQDatePicker(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    const double w = frame.width(), h = frame.height();
    // Only the dimming's size and the container's top follow the given frame; toolbar, picker and
    // container have fixed sizes.
    _dimming = new pf::View(QRectF(0, 0, w, h));
    _dimming->setBackgroundColor(
        QColor::fromRgbF(kDatePopupGrey, kDatePopupGrey, kDatePopupGrey, kDatePopupDimAlpha));
    _dimming->setUserInteractionEnabled(false);

    _picker = new pf::DatePicker(QRectF(0, kDatePopupToolbarHeight, kDatePopupWidth, kDatePopupPickerHeight));

    _toolbar = new pf::View(QRectF(0, 0, kDatePopupWidth, kDatePopupToolbarHeight));
    _toolbar->setBackgroundColor(QColor::fromRgbF(147 / 255.0, 148 / 255.0, 155 / 255.0, 0.5));
    _cancel = new pf::Button(QRectF(0, 0, kDatePopupToolbarButtonWidth, kDatePopupToolbarHeight));
    _cancel->setTitle(QString::fromUtf8(kDatePopupCancel));
    _cancel->setTitleColor(Qt::white);
    _cancel->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { pickCancel(); });
    _done = new pf::Button(QRectF(kDatePopupWidth - kDatePopupToolbarButtonWidth, 0,
                                  kDatePopupToolbarButtonWidth, kDatePopupToolbarHeight));
    _done->setTitle(QString::fromUtf8(kDatePopupDone));
    _done->setTitleColor(Qt::white);
    _done->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { pickDone(); });
    _toolbar->addSubview(_cancel);
    _toolbar->addSubview(_done);

    _container =
        new pf::View(QRectF(0, h - kDatePopupContainerHeight, kDatePopupWidth, kDatePopupContainerHeight));
    _container->setBackgroundColor(QColor::fromRgbF(kDatePopupGrey, kDatePopupGrey, kDatePopupGrey));
    _container->addSubview(_toolbar);
    _container->addSubview(_picker);

    // Added before the container so that the dimming lies beneath it.
    addSubview(_dimming);
    addSubview(_container);
}

WQDatePicker::~WQDatePicker() { _delegate = nullptr; }

void WQDatePicker::didMoveToSuperview() {
    // Without a superview, as after a removal, there is nothing to slide into.
    if (!superview()) return;
    const double h = frame().height();
    const double half = kDatePopupContainerHeight / 2;
    // Starts just below the bottom edge. With a popup height of 480 and a container of 260, the
    // centre moves from 610 to 350, so the container's top goes from 480 to 220.
    _container->setCenter(QPointF(kDatePopupWidth / 2, h + half));
    _dimming->setAlpha(0);
    QPointer<WQDatePicker> self(this);
    pf::View::animate(kDatePopupAnimation, 0, pf::Animation::CurveEaseInOut, [self, h, half] {
        if (!self) return;
        self->_container->setCenter(QPointF(kDatePopupWidth / 2, h - half));
        self->_dimming->setAlpha(1);
    });
}

void WQDatePicker::moveDown() {
    // The flag is never reset, so a second tap during the slide cannot start another animation or
    // a second removal.
    if (_movingDown) return;
    _movingDown = true;
    const double h = frame().height();
    QPointer<WQDatePicker> self(this);
    pf::View::animate(
        kDatePopupAnimation, 0, pf::Animation::CurveEaseInOut,
        [self, h] {
            if (!self) return;
            self->_container->setCenter(QPointF(kDatePopupWidth / 2, h + kDatePopupContainerHeight / 2));
            self->_dimming->setAlpha(0);
        },
        [self](bool) {
            if (!self) return;
            self->removeFromSuperview();
            // The popup deletes itself here; whoever keeps a pointer to it must drop it or guard
            // it.
            self->deleteLater();
        });
}

void WQDatePicker::pickDone() {
    // Told before the slide starts, while the popup is still in place. The delegate must not
    // delete the popup inside this call, because moveDown runs on it next.
    if (_delegate) _delegate->didFinishPicking(this);
    moveDown();
}

void WQDatePicker::pickCancel() {
    if (_delegate) _delegate->didCancel(this);
    moveDown();
}

void WQDatePicker::touchOutside() {
    // Closes without calling the delegate, so a tap outside is not reported as a cancel.
    if (_touchToRemove) moveDown();
}

void WQDatePicker::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // The event position and the container's frame are both in the popup's coordinates, so they
    // compare directly. The base call below remains valid after a close, since deletion is
    // deferred.
    if (!_container->frame().contains(p)) touchOutside();
    pf::View::mouseReleaseEvent(event);
}

#include "moc_WQDatePicker.cpp"
