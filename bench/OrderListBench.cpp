// The open-orders list (the kit's paged list with the order rows) holding 10,000 orders beside a
// plain QListView of the same names, in one run on the offscreen platform: the first frame (the
// list made, filled and drawn) as a ratio to the plain list's, and the time of each frame while
// scrolling (its 99th percentile, beside the plain list's). Prints the figures and exits 1 when
// the first frame takes more than 3 times the plain list's or a scrolled frame's p99 passes 16.7 ms.
#include "Benches.h"
#include "commerce/Order.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "takeaway/order/OrderManageProcessingView.h"

#include "BenchServices.h"
#include "ListBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <cstdio>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kOrders = 10000;
constexpr int kScrollFrames = 300;

QList<commerce::Order> orders(int count) {
    QList<commerce::Order> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        commerce::OrderLine line;
        line.goods.id = 3000 + i;
        line.goods.name = QStringLiteral("招牌麻辣香锅（单人份）第%1份").arg(i);
        line.quantity = 1 + i % 3;
        commerce::Order order;
        order.id = 5000 + i;
        order.status = 1 + i % 4;
        order.orderAmount = 28.0 + i % 7;
        order.createTime = 1789000000000LL - i * 60000LL;
        order.lines.append(line);
        rows.append(order);
    }
    return rows;
}

struct Figures {
    double firstFrameMs = 0;
    double scrollP99Ms = 0;
    int rowsShown = 0;
    bool drawn = true;
};

Figures measureOrderList(const QList<commerce::Order>& rows) {
    Figures f;
    QElapsedTimer timer;
    timer.start();
    OrderManageProcessingView view(QRectF(0, 0, 320, 464));
    view.list()->setRows(rows);
    const QImage first = pf::Render::toImage(&view, 1);
    f.firstFrameMs = timer.nsecsElapsed() / 1e6;
    f.rowsShown = int(view.list()->table()->visibleCells().size());
    f.drawn = !pf::Render::isBlank(first);
    std::vector<double> frames;
    pf::TableView* table = view.list()->table();
    for (int i = 1; i <= kScrollFrames; ++i) {
        timer.restart();
        table->setContentOffset(QPointF(0, i * 30.0));
        table->layoutIfNeeded();
        const QImage frame = pf::Render::toImage(&view, 1);
        frames.push_back(timer.nsecsElapsed() / 1e6);
        if (i == kScrollFrames) f.drawn = f.drawn && !pf::Render::isBlank(frame);
    }
    f.scrollP99Ms = listbench::percentile(frames, 0.99);
    return f;
}

Figures measurePlainList() {
    Figures f;
    QElapsedTimer timer;
    timer.start();
    QStringList names;
    names.reserve(kOrders);
    for (int i = 0; i < kOrders; ++i) names << QStringLiteral("招牌麻辣香锅（单人份）第%1份").arg(i);
    QStringListModel model(names);
    QListView view;
    view.resize(320, 464);
    view.setModel(&model);
    view.grab();
    f.firstFrameMs = timer.nsecsElapsed() / 1e6;
    std::vector<double> frames;
    for (int i = 1; i <= kScrollFrames; ++i) {
        timer.restart();
        view.verticalScrollBar()->setValue(i);
        view.grab();
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    f.scrollP99Ms = listbench::percentile(frames, 0.99);
    return f;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication app(argc, argv);

    // The orders come as the service hands them over; making them is not the list's work.
    const auto rows = orders(kOrders);
    measurePlainList();  // warm both paths once (fonts, caches)
    measureOrderList(rows);
    const Figures plain = measurePlainList();
    const Figures list = measureOrderList(rows);
    const double ratio = list.firstFrameMs / plain.firstFrameMs;
    std::printf("first frame: order list %.2f ms, plain QListView %.2f ms, ratio %.2f (limit 3)\n",
                list.firstFrameMs, plain.firstFrameMs, ratio);
    std::printf("scroll frame p99: order list %.2f ms, plain QListView %.2f ms (limit 16.7 ms)\n",
                list.scrollP99Ms, plain.scrollP99Ms);
    std::printf("order list rows on screen: %d, frames drawn: %s\n", list.rowsShown,
                list.drawn ? "yes" : "no");
    const bool ok = ratio <= 3.0 && list.scrollP99Ms <= 16.7 && list.rowsShown > 0 && list.drawn;
    std::printf("%s\n", ok ? "within limits" : "OUT OF LIMITS");
    return ok ? 0 : 1;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::orderListMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
