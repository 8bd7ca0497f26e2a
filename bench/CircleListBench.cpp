// The circle tab's long lists beside a plain QListView of the same entries, in one run: 10,000
// recent posts ("刚刚发生") and 10,000 circle search results. For each: the first frame with rows
// (the reply read from a loopback server, parsed and painted, against the same entries parsed
// into a string model and painted) and each scrolled frame (p50 and p99). Prints both, their
// ratio and whether the list stays within 3x of the first frame and 16.7 ms at p99. Offscreen,
// with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXCircleRecentPostView.h"
#include "feeditems/GXDCellPost.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TestMode.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

// Measures two screens that fill themselves from a loopback server, each paired with a plain list
// given the same entries. run() builds the JSON once, registers it as the server's replies, points
// the services there and installs a stub app context, all before a screen exists to ask for data.
// It then prints a breakdown of parsing and row sizing, and goes through the measured runs, where
// each screen is followed at once by its floor. Samples from all runs gather in four Figures,
// which are reported in pairs, and the shared objects are reset before the locals they rely on go
// away.
constexpr int kEntries = 10000;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
// 400 steps of 23 px ask for 9,200 px of scrolling in each run, the same for a screen and its
// floor.
constexpr int kScrollStepPx = 23;

// Stands in for the application: no navigation controller, no notices, and setters that do
// nothing. isRefreshTable() is the one query answered with true.
class CircleBenchContext final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    bool isRefreshTable() const override { return true; }
};

// Newest first, one minute apart: entry 0 is at 1700000000000 and entry 9999 at 1699400060000,
// just under seven days earlier. Ids and titles carry the index, so no two posts are alike.
QJsonArray recentPosts() {
    QJsonArray list;
    for (int i = 0; i < kEntries; ++i)
        list.append(
            QJsonObject{{"feedType", 107},
                        {"timestamp", 1700000000000LL - i * 60000LL},
                        {"codeUser", QString::number(20000 + i)},
                        {"nameUser", QStringLiteral("同学%1").arg(i)},
                        {"nameCreator", QStringLiteral("同学%1").arg(i)},
                        {"idPost", QStringLiteral("p%1").arg(i)},
                        {"titlePost", QStringLiteral("第%1个帖子[微笑]").arg(i)},
                        {"contentPost", "天气很好，一起去爬山吧，路线从中山门出发，经过头陀岭到达天文台"},
                        {"idCircle", "c1"},
                        {"nameCircle", "户外"}});
    return list;
}

// The counts vary by row: entry 9 has numEssence 2, numMember 29 and isJoin 4. Each name contains
// the text the search screen is opened with, though the reply is fixed and does not depend on it.
QJsonArray circles() {
    QJsonArray list;
    for (int i = 0; i < kEntries; ++i)
        list.append(QJsonObject{{"idCircle", QString::number(100 + i)},
                                {"nameCircle", QStringLiteral("第%1个圈子").arg(i)},
                                {"descCircle", "爱好相投的同学在这里交流，欢迎加入一起玩"},
                                {"numPost", i},
                                {"numEssence", i % 7},
                                {"numMember", 20 + i},
                                {"isJoin", i % 5},
                                {"rangeCircle", 1}});
    return list;
}

// The floor reads "json.data.list".
QByteArray asList(const QJsonArray& entries) {
    // Uses the envelope of the server's own replies but takes only the body, so the floor parses
    // bytes already in memory and pays for no request. The posts need this second wrapping because
    // their screen gets them under "hotList".
    return peers::HttpTestServer::Reply::ok(QJsonObject{{"list", entries}}).body;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::HttpTestServer server;
    if (!server.start()) return 1;
    const QJsonArray posts = recentPosts();
    const QJsonArray found = circles();
    // Both replies must be in place before the first screen is made, since the screens fetch their
    // rows themselves.
    server.reply("POST", "/sid/recommendPostService/vid/recommendPost",
                 peers::HttpTestServer::Reply::ok(QJsonObject{{"hotList", posts}}));
    server.reply("POST", "/sid/circleService/vid/getSearchCircleList",
                 peers::HttpTestServer::Reply::ok(QJsonObject{{"list", found}}));
    const QString base = server.baseUrl();
    benchservices::useServicesAt(base);
    pf::Application app;
    CircleBenchContext context;
    // The shared pointer refers to a local of this function, so it is cleared again before
    // returning.
    GXAppContext::setShared(&context);

    // Where the recent page's first frame goes: reading the posts, and sizing every row.
    {
        QElapsedTimer timer;
        timer.start();
        QList<std::shared_ptr<GXDynamicPost>> parsed;
        for (const QJsonValue& entry : posts)
            parsed.append(GXDynamicPost::dynamicPostFromDic(entry.toVariant()));
        const double parseMs = listbench::ms(timer);
        timer.restart();
        double total = 0;
        // Sizes all 10,000 rows, not just the visible ones; the sum is printed, which also keeps
        // the result in use.
        for (const auto& post : parsed) total += GXDCellPost::heightForDynamicPost(*post);
        std::printf("recent page of %d: posts %.1f ms, row heights %.1f ms (%.0f points)\n", kEntries,
                    parseMs, listbench::ms(timer), total);
    }
    // "campus_bench circle_tab rows" stops here (profiling the parts of the first frame).
    if (argc > 1 && qstrcmp(argv[1], "rows") == 0) return 0;

    // Each run adds one first-frame sample to the screen's figures, so five in the end, beside
    // those of the scrolled frames.
    listbench::Figures recent, recentFloor, search, searchFloor;
    for (int run = 0; run < kRuns; ++run) {
        {
            // The window is made and shown before the timer starts, so the figure covers the page,
            // its request and its painting, but not the window's creation.
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* page = new GXCircleRecentPostView(QRectF(0, 0, 320, 568));
            window.addSubview(page);
            // Having all the rows is not enough: the activity counter must also be back at zero,
            // so that work still in progress does not run into the scrolling.
            listbench::spinUntil(
                [&] { return page->arrPost().size() == kEntries && GXActivity::counter() == 0; });
            // Paints now instead of queueing an update, so the time read next includes the painted
            // rows.
            window.repaint();
            recent.first.push_back(listbench::ms(timer));
            listbench::scrollFrames(window, page->DataTable()->table(), kScrollFrames, kScrollStepPx, recent);
            delete page;
            // Frees what the page left to deleteLater(), so one run's objects do not weigh on the
            // next measurement.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The key names the field whose text fills the plain list's rows.
        listbench::plainListRun(asList(posts), "titlePost", kScrollFrames, kScrollStepPx, recentFloor);
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new GXCircleFindResultController();
            screen->setInitSearchString(QStringLiteral("圈子"));
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            // Pushed without animation over an empty root controller, so no transition time enters
            // the first frame. The search text is set beforehand because the push can load the
            // view.
            nav->pushViewController(screen, false);
            listbench::spinUntil([&] {
                // The order matters: rows() is not asked for until the view has loaded.
                return screen->isViewLoaded() && screen->rows().size() == kEntries &&
                       GXActivity::counter() == 0;
            });
            window.repaint();
            search.first.push_back(listbench::ms(timer));
            listbench::scrollFrames(window, screen->table()->table(), kScrollFrames, kScrollStepPx, search);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        listbench::plainListRun(asList(found), "nameCircle", kScrollFrames, kScrollStepPx, searchFloor);
    }

    std::printf("recent posts: %d entries, %d runs, %d scroll frames of %d px each\n", kEntries, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(recent, recentFloor);
    std::printf("circle search results: %d entries\n", kEntries);
    listbench::report(search, searchFloor);
    // The context, the application and the server are still alive here; they are destroyed only as
    // the function returns, after the shared state has been reset.
    GXAppContext::setShared(nullptr);
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::circleTabMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
