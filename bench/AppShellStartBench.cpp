// Cold start of the application shell to the first painted main screen (the four tabs after the
// hand-over, with the splash delay skipped on a manual clock), beside a bare Qt window shown in
// the same run. Runs on the offscreen platform with its own temporary home; no server is needed
// (requests fail quietly).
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
BENCHMARK(BM_ShellToFirstMainScreen)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(bench::BM_EmptyQtWindowToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
