// The feed list of 10,000 items of every kind beside a plain QListView of the same items, in one
// run: the first frame with rows (the page read from a loopback server, parsed and painted,
// against the same reply parsed into a string model and painted) and the time of each frame while
// scrolling (p50 and p99). Prints both, their ratio and whether the list stays within 3x of the
// first frame and within 16.7 ms at p99. Offscreen, with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "feed/DynamicController.h"
#include "feed/DynamicFeedView.h"
#include "feed/FeedService.h"
#include "feeditems/GXDCellHeights.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TestMode.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"
#include "services/WQJSON.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;

class BenchContext final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    bool isRefreshTable() const override { return true; }
};

QJsonArray items() {
    static const int types[] = {107, 105, 106, 101, 104, 108, 112, 113,
                                115, 116, 117, 118, 302, 403, 405, 207};
    const QJsonArray options{QJsonObject{{"idVoteItem", "1"}, {"voteItem", "图书馆"}, {"votePercent", 40}},
                             QJsonObject{{"idVoteItem", "2"}, {"voteItem", "操场"}, {"votePercent", 60}}};
    QJsonArray list;
    for (int i = 0; i < kItems; ++i) {
        list.append(
            QJsonObject{{"feedType", types[i % 16]},
                        {"timestamp", 1700000000000LL - i * 60000LL},
                        {"nameUser", QStringLiteral("同学%1").arg(i)},
                        {"nameCreator", QStringLiteral("同学%1").arg(i)},
                        {"nameDepartment", "计算机学院"},
                        {"idPost", QStringLiteral("p%1").arg(i)},
                        {"titlePost", QStringLiteral("第%1个帖子[微笑]").arg(i)},
                        {"contentPost", "天气很好，一起去爬山吧，路线从中山门出发，经过头陀岭到达天文台"},
                        {"shareComments", "说得好[得意]"},
                        {"idVote", "1"},
                        {"voteList", options},
                        {"idCircle", "c1"},
                        {"nameCircle", "户外"},
                        {"nameActivity", "晚会"},
                        {"idObject", "o1"},
                        {"nameObject", "晚会"},
                        {"content", "@小明 这个不错[微笑]"}});
    }
    return list;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::HttpTestServer server;
    if (!server.start()) return 1;
    const peers::HttpTestServer::Reply reply =
        peers::HttpTestServer::Reply::ok(QJsonObject{{"list", items()}});
    server.reply("POST", "/sid/feedService/vid/sevenFeedList", reply);
    server.reply("GET", "/sid/feedService/vid/adImage", peers::HttpTestServer::Reply::envelope(0, 0));
    const QString base = server.baseUrl();
    benchservices::useServicesAt(base);
    pf::Application app;
    BenchContext context;
    GXAppContext::setShared(&context);

    // Where the first frame goes: reading the page into items, and sizing every row.
    {
        QElapsedTimer timer;
        timer.start();
        const auto envelope = WQJSON::wqjsonFromData(reply.body);
        const double envelopeMs = listbench::ms(timer);
        timer.restart();
        const FeedService::Page page = FeedService::pageFromEnvelope(*envelope);
        const double parseMs = listbench::ms(timer);
        timer.restart();
        double total = 0;
        for (const GXDynamicPtr& item : *page) total += GXDCellHeights::heightForDynamic(item);
        std::printf("page of %d: envelope %.1f ms, items %.1f ms, row heights %.1f ms (%.0f points)\n",
                    kItems, envelopeMs, parseMs, listbench::ms(timer), total);
    }

    listbench::Figures list, plain;
    for (int run = 0; run < kRuns; ++run) {
        // The feed: pushed, its one page of 10,000 read, the rows painted.
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new DynamicController();
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            nav->pushViewController(screen, false);
            listbench::spinUntil([&] {
                return screen->isViewLoaded() && screen->currentArray().size() == kItems &&
                       GXActivity::counter() == 0;
            });
            window.repaint();
            list.first.push_back(listbench::ms(timer));
            pf::TableView* table = screen->currentTableView()->dataTable()->table();
            listbench::scrollFrames(window, table, kScrollFrames, kScrollStepPx, list);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The floor: the same reply parsed into a string model in a plain QListView.
        listbench::plainListRun(reply.body, "titlePost", kScrollFrames, kScrollStepPx, plain);
    }

    std::printf("feed list of %d items, %d runs, %d scroll frames of %d px each\n", kItems, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(list, plain);
    GXAppContext::setShared(nullptr);
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::feedMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
