// Process entry: a 320-point-wide window with an empty root screen until the shell takes over.
#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class PlaceholderDelegate final : public pf::ApplicationDelegate {
public:
    bool didFinishLaunching(pf::Application*, const pf::LaunchOptions&) override {
        _window = new pf::Window();
        _root = new pf::ViewController();
        _root->view()->setBackgroundColor(QColor(0xed, 0xed, 0xed));
        _window->setRootViewController(_root);
        _window->makeKeyAndVisible();
        // CAMPUS_SCREENSHOT=<path> writes the window (scale 2) after its first paint and quits.
        const QString path = qEnvironmentVariable("CAMPUS_SCREENSHOT");
        if (!path.isEmpty()) {
            pf::Window* window = _window;
            pf::WindowCapture::afterFirstPaint(window, qEnvironmentVariableIntValue("CAMPUS_SCREENSHOT_DELAY_MS"),
                                               [window, path] {
                                                   const bool ok = pf::WindowCapture::save(window, path);
                                                   std::fprintf(ok ? stdout : stderr, "%s %s\n",
                                                                ok ? "Screenshot written to" : "Could not write",
                                                                qPrintable(path));
                                                   QCoreApplication::exit(ok ? 0 : 1);
                                               });
        }
        return true;
    }

private:
    pf::Window* _window = nullptr;
    pf::ViewController* _root = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    return pf::applicationMain(argc, argv, [] { return std::make_unique<PlaceholderDelegate>(); });
}
