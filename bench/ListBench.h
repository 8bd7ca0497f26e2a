#pragma once

// Shared by the list benchmarks: a screen's list beside a plain QListView of the same texts in the
// same run. Each run measures the first frame (from the start to the painted rows) and the time of
// each scrolled frame; the report compares medians and 99th percentiles.
#include "platform/TableView.h"
#include "platform/Window.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QStringList>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace listbench {

inline void spinUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

inline double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

inline double ms(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// What one side of the comparison measured over all runs.
struct Figures {
    std::vector<double> first;
    std::vector<double> frames;
};

// Scrolls the table frame by frame, painting the window after each step.
inline void scrollFrames(pf::Window& window, pf::TableView* table, int frames, int stepPx, Figures& figures) {
    for (int frame = 1; frame <= frames; ++frame) {
        QElapsedTimer step;
        step.start();
        table->setContentOffset(QPointF(0, frame * stepPx));
        window.repaint();
        figures.frames.push_back(ms(step));
    }
}

// The floor: the reply's "json.data.list" read into a string model (one field of each entry) in a
// plain QListView, painted, then scrolled as the list was.
inline void plainListRun(const QByteArray& body, const char* field, int frames, int stepPx,
                         Figures& figures) {
    QElapsedTimer timer;
    timer.start();
    QStringList texts;
    const QJsonArray list = QJsonDocument::fromJson(body)
                                .object()
                                .value("json")
                                .toObject()
                                .value("data")
                                .toObject()
                                .value("list")
                                .toArray();
    texts.reserve(list.size());
    for (const QJsonValue& entry : list) texts << entry.toObject().value(QLatin1String(field)).toString();
    QStringListModel model(texts);
    QListView view;
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    view.resize(320, 568);
    view.show();
    // The view lays its items out from the event loop; the frame is painted after that.
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    figures.first.push_back(ms(timer));
    for (int frame = 1; frame <= frames; ++frame) {
        QElapsedTimer step;
        step.start();
        view.verticalScrollBar()->setValue(frame * stepPx);
        view.viewport()->repaint();
        figures.frames.push_back(ms(step));
    }
}

// Prints the comparison: first frame at most 3 times the floor's, scroll p99 within 16.7 ms.
inline void report(const Figures& list, const Figures& plain) {
    const double first = median(list.first), floor = median(plain.first);
    const double p99 = percentile(list.frames, 0.99), floorP99 = percentile(plain.frames, 0.99);
    std::printf("first frame   list %8.2f ms   QListView %8.2f ms   ratio %5.2f  (limit 3.00)  %s\n", first,
                floor, first / floor, first / floor <= 3.0 ? "ok" : "OVER");
    std::printf("scroll p50    list %8.2f ms   QListView %8.2f ms\n", percentile(list.frames, 0.5),
                percentile(plain.frames, 0.5));
    std::printf("scroll p99    list %8.2f ms   QListView %8.2f ms   ratio %5.2f  (limit 16.7 ms)  %s\n", p99,
                floorP99, p99 / floorP99, p99 <= 16.7 ? "ok" : "OVER");
}

}  // namespace listbench
