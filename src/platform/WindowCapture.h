#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace pf {

// Pictures of windows (and any view) at the screen scale, for screenshots and visual checks.
class WindowCapture final {
public:
    // Renders the widget and its children into an image of size × scale.
    static QImage capture(QWidget* widget, double scale = 2.0);
    static bool save(QWidget* widget, const QString& path, double scale = 2.0);
    // Calls done once, delayMs (on pf::Clock) after the widget's first paint.
    static void afterFirstPaint(QWidget* widget, int delayMs, std::function<void()> done);
};

}  // namespace pf
