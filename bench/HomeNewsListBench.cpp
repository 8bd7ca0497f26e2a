// The news list's table with one source of 10,000 items beside a plain QListView of the same
// titles, in one run on the offscreen platform: the first frame (the list made, filled and
// drawn) as a ratio to the plain list's, and the time of each frame while scrolling one row at a
// time (its 99th percentile, beside the plain list's). Prints the figures and exits 1 when the
// first frame takes more than 3 times the plain list's or a scrolled frame's p99 passes 16.7 ms.
#include "Benches.h"
#include "home/NewsCell.h"
#include "home/NewsItem.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/TestMode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kItems = 10000;
constexpr int kScrollFrames = 300;
constexpr double kRowHeight = 90;

// The news list's rows for one source, as the screen serves them.
class NewsSource final : public GXPullRefreshTableViewDelegate {
public:
    explicit NewsSource(int count) {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<NewsItem>();
            item->id = i + 1;
            item->hasBasic = true;
            item->title = QStringLiteral("校园新闻第%1条：图书馆延长开放时间").arg(i);
            item->summary = QStringLiteral("新馆提供三千个阅览座位，开放时间延长至晚上十一点。");
            item->timePublish = 1789000000000LL - i * 60000LL;
            _items.push_back(item);
        }
    }
    int numberOfRows(pf::TableView*, int) override { return int(_items.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* table, const pf::IndexPath& path) override {
        auto* cell = qobject_cast<NewsCell*>(table->dequeueReusableCell(QStringLiteral("NewsCell")));
        if (!cell) cell = new NewsCell();
        cell->setNews(_items[size_t(path.row)]);
        return cell;
    }
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return kRowHeight; }

private:
    std::vector<std::shared_ptr<NewsItem>> _items;
};

double p99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[size_t(double(samples.size() - 1) * 0.99)];
}

struct Figures {
    double firstFrameMs = 0;
    double scrollP99Ms = 0;
    int rowsShown = 0;
    bool drawn = true;
};

Figures measureNewsList() {
    Figures f;
    QElapsedTimer timer;
    timer.start();
    NewsSource source(kItems);
    GXPullRefreshTableView list(QRectF(0, 0, 320, 464));
    list.setDelegate(&source);
    list.reloadTableViewData();
    const QImage first = pf::Render::toImage(&list, 1);
    f.firstFrameMs = timer.nsecsElapsed() / 1e6;
    // The frame must show rows, or the figures mean nothing.
    f.rowsShown = int(list.table()->visibleCells().size());
    f.drawn = !pf::Render::isBlank(first);
    std::vector<double> frames;
    pf::TableView* table = list.table();
    for (int i = 1; i <= kScrollFrames; ++i) {
        timer.restart();
        table->setContentOffset(QPointF(0, i * 30.0));
        table->layoutIfNeeded();
        const QImage frame = pf::Render::toImage(&list, 1);
        frames.push_back(timer.nsecsElapsed() / 1e6);
        if (i == kScrollFrames) f.drawn = f.drawn && !pf::Render::isBlank(frame);
    }
    f.scrollP99Ms = p99(frames);
    return f;
}

Figures measurePlainList() {
    Figures f;
    QElapsedTimer timer;
    timer.start();
    QStringList titles;
    titles.reserve(kItems);
    for (int i = 0; i < kItems; ++i) titles << QStringLiteral("校园新闻第%1条：图书馆延长开放时间").arg(i);
    QStringListModel model(titles);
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
    f.scrollP99Ms = p99(frames);
    return f;
}

int run(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + "/campus-bench-XXXXXX");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    pf::TestMode::setOn(true);
    QApplication app(argc, argv);

    measurePlainList();  // warm both paths once (fonts, caches)
    measureNewsList();
    const Figures plain = measurePlainList();
    const Figures news = measureNewsList();
    const double ratio = news.firstFrameMs / plain.firstFrameMs;
    std::printf("first frame: news list %.2f ms, plain QListView %.2f ms, ratio %.2f (limit 3)\n",
                news.firstFrameMs, plain.firstFrameMs, ratio);
    std::printf("scroll frame p99: news list %.2f ms, plain QListView %.2f ms (limit 16.7 ms)\n",
                news.scrollP99Ms, plain.scrollP99Ms);
    std::printf("news list rows on screen: %d, frames drawn: %s\n", news.rowsShown,
                news.drawn ? "yes" : "no");
    const bool ok = ratio <= 3.0 && news.scrollP99Ms <= 16.7 && news.rowsShown > 0 && news.drawn;
    std::printf("%s\n", ok ? "within limits" : "OUT OF LIMITS");
    return ok ? 0 : 1;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::homeListMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
