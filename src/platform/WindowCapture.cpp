/*
 * Renders widgets into images, saves them as PNG, and runs a callback once a widget has been
 * painted. The wait rests on an event filter that is a child of the widget, so it goes with the
 * widget, and the callback is then dropped.
 */
#include "platform/WindowCapture.h"

#include "platform/Clock.h"
#include "platform/Render.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pf {

namespace {

// Waits for the first paint of one widget, then hands over once.
class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QWidget* widget, int delayMs, std::function<void()> done)
        : QObject(widget), _delayMs(delayMs), _done(std::move(done)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the event before the widget paints. _fired keeps repaints during the
        // delay from scheduling the callback again.
        if (event->type() == QEvent::Paint && !_fired) {
            _fired = true;
            QPointer<FirstPaintWatcher> self(this);
            // After the paint has finished, and after the requested extra wait.
            Clock::shared().schedule(qMax(0, _delayMs), [self] {
                if (!self) return;
                // Moved into a local first, so the callback may destroy the widget, and this
                // watcher with it, while it runs.
                auto done = std::move(self->_done);
                self->deleteLater();
                if (done) done();
            });
        }
        return false;
    }

private:
    int _delayMs;
    std::function<void()> _done;
    bool _fired = false;
};

}  // namespace

QImage WindowCapture::capture(QWidget* widget, double scale) { return Render::toImage(widget, scale, true); }

bool WindowCapture::save(QWidget* widget, const QString& path, double scale) {
    const QImage image = capture(widget, scale);
    return !image.isNull() && image.save(path, "PNG");
}

void WindowCapture::afterFirstPaint(QWidget* widget, int delayMs, std::function<void()> done) {
    if (!widget) return;
    new FirstPaintWatcher(widget, delayMs, std::move(done));
}

}  // namespace pf
