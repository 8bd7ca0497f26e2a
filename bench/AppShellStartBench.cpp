// Cold start of the application shell to the first painted main screen (the four tabs after the
// hand-over, with the splash delay skipped on a manual clock), beside a bare Qt window shown in
// the same run. Runs on the offscreen platform with its own temporary home; no server is needed
// (requests fail quietly).
#include "Benches.h"
#include "app/AppDelegate.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Window.h"

#include "BenchServices.h"
#include "FirstPaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

void BM_ShellToFirstMainScreen(benchmark::State& state) {
    auto& clock = pf::Clock::shared();
    for (auto _ : state) {
        clock.setManual(true);
        auto app = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
        app->launch();
        clock.advance(1500);  // the hand-over, without waiting for it
        bench::waitForFirstPaint(AppDelegate::app()->window());
        state.PauseTiming();
        app.reset();
        clock.reset();
        clock.setManual(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The benchmarks of this run, registered when it starts: the program holds the functions of every
// benchmark, and runs only the one it is asked for.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_ShellToFirstMainScreen", BM_ShellToFirstMainScreen)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bench::BM_EmptyQtWindowToFirstFrame", bench::BM_EmptyQtWindowToFirstFrame)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::appStartMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
