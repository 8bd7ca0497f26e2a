#pragma once

// Shared by the start-up benchmarks: waiting for a first paint, and the bare Qt window they are
// compared with in the same run.
#include "platform/Clock.h"
#include "platform/WindowCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

#include <cstdio>

namespace bench {

// Spins the event loop until the widget has painted once (at most 5 s).
inline void waitForFirstPaint(QWidget* widget) {
    bool painted = false;
    pf::WindowCapture::afterFirstPaint(widget, 0, [&] { painted = true; });
    QElapsedTimer timer;
    timer.start();
    while (!painted && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The paint report is a zero delay on the application clock, which may be manual.
        if (pf::Clock::shared().isManual()) pf::Clock::shared().advance(0);
    }
    if (!painted) std::fprintf(stderr, "no paint within 5 s\n");
}

inline void BM_EmptyQtWindowToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(320, 568);
        window.show();
        waitForFirstPaint(&window);
    }
}

}  // namespace bench
