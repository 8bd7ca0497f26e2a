// Process entry: runs the application loop with AppDelegate as the application's delegate.
#include "app/AppDelegate.h"
#include "platform/Application.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>

namespace {

// CAMPUS_SCREENSHOT=<path> writes the window (scale 2) after its first paint and quits;
// CAMPUS_SCREENSHOT_DELAY_MS waits longer first (the main screen follows the splash at 1.5 s).
void scheduleScreenshot() {
    const QString path = qEnvironmentVariable("CAMPUS_SCREENSHOT");
    AppDelegate* app = AppDelegate::app();
    if (path.isEmpty() || !app || !app->window()) return;
    const int delay = qEnvironmentVariableIntValue("CAMPUS_SCREENSHOT_DELAY_MS");
    pf::Window* window = app->window();
    pf::WindowCapture::afterFirstPaint(window, delay, [window, path] {
        const bool ok = pf::WindowCapture::save(window, path);
        std::fprintf(ok ? stdout : stderr, ok ? "Screenshot written to %s\n" : "Could not write %s\n",
                     qPrintable(path));
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    return pf::applicationMain(argc, argv, [] {
        // Runs from the loop, once the launch has made the window.
        QMetaObject::invokeMethod(QCoreApplication::instance(), scheduleScreenshot, Qt::QueuedConnection);
        return std::make_unique<AppDelegate>();
    });
}
