// Start-up cost: from making the application object to the first painted frame of its window,
// beside a bare Qt window shown in the same process. Runs on the offscreen platform.
#include "Benches.h"
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include "FirstPaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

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

// The benchmarks of this run, registered when it starts: the program holds the functions of every
// benchmark, and runs only the one it is asked for.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_ApplicationToFirstFrame", BM_ApplicationToFirstFrame)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bench::BM_EmptyQtWindowToFirstFrame", bench::BM_EmptyQtWindowToFirstFrame)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

int run(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::platformStartMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
