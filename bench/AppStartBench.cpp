// Start-up cost: from making the application object to the first painted frame of its window,
// beside a bare Qt window shown in the same process. Runs on the offscreen platform.
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include "FirstPaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

class WindowDelegate final : public pf::ApplicationDelegate {
public:
    bool didFinishLaunching(pf::Application*, const pf::LaunchOptions&) override {
        window = std::make_unique<pf::Window>();
        window->setRootViewController(new pf::ViewController);
        window->makeKeyAndVisible();
        return true;
    }
    std::unique_ptr<pf::Window> window;
};

void BM_ApplicationToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto delegate = std::make_unique<WindowDelegate>();
        WindowDelegate* d = delegate.get();
        pf::Application app(std::move(delegate));
        app.launch();
        bench::waitForFirstPaint(d->window.get());
    }
}
BENCHMARK(BM_ApplicationToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(bench::BM_EmptyQtWindowToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
