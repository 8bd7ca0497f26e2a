// The circle page with 5,000 posts and member management with 5,000 members, each beside a plain
// QListView of the same reply, in one run: the first frame with rows (the reply read from a
// loopback server and painted, against the same reply parsed into a string model and painted) and
// the time of each frame while scrolling (p50 and p99). Prints both, their ratio and whether each
// list stays within 3x of the floor's first frame and within 16.7 ms at p99. Offscreen, with its
// own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "kit/GXActivity.h"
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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

// Builds its canned replies once, before any clock starts, and serves them from a loopback server
// to the two real screens. run() then goes round a fixed cycle: circle page, its plain list,
// member management, its plain list, so a screen and its floor are timed close together.
// screenRun() does the work common to both screens through three callbacks: one makes the
// controller, one tells when its rows are in, one finds its table. Samples gather in four Figures
// that outlive the rounds and are reported in pairs at the end.
constexpr int kRows = 5000;
constexpr int kRuns = 5;
// Together with the step below this asks for 400 * 23 = 9,200 px of travel per run.
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;
const QString kService = QStringLiteral("/sid/circleService/vid");

QJsonArray benchPosts() {
    QJsonArray list;
    for (int i = 0; i < kRows; ++i) {
        // Each post is a minute older than the one before it, so the list runs newest first: row 0
        // has the base time and row 4999 is 299,940,000 ms earlier, about three and a half days.
        // Both time fields get the same value, so sorting by either gives the same order.
        const qint64 time = 1700000000000LL - i * 60000LL;
        list.append(
            QJsonObject{{"feedType", 107},
                        {"timestamp", time},
                        {"timeLastspeak", time},
                        {"codeCreator", QString::number(20000 + i)},
                        {"nameCreator", QStringLiteral("同学%1").arg(i)},
                        {"codeSex", i % 2 ? 2 : 1},
                        {"idPost", QStringLiteral("p%1").arg(i)},
                        {"titlePost", QStringLiteral("帖子 %1").arg(i)},
                        {"contentPost", QStringLiteral("第 %1 篇帖子的内容，周末一起去爬山吧").arg(i)},
                        {"countComments", i % 7}});
    }
    return list;
}

// Codes run from 30000 to 34999, clear of the post creators' 20000 to 24999. Row 0 alone is
// flagged as creator, and every third row from 0 is online, 1,667 in all.
QJsonArray benchMembers() {
    QJsonArray list;
    for (int i = 0; i < kRows; ++i)
        list.append(QJsonObject{{"codeUser", QString::number(30000 + i)},
                                {"nameUser", QStringLiteral("成员%1").arg(i)},
                                {"codeSex", i % 2 ? 2 : 1},
                                {"nameDepartment", "计算机学院"},
                                {"isCircleCreator2", i == 0 ? 1 : 0},
                                {"isOnline", i % 3 == 0 ? 1 : 0}});
    return list;
}

// One side of the comparison: the screen pushed, its reply read and painted, then scrolled.
void screenRun(const std::function<pf::ViewController*()>& make, const std::function<bool()>& loaded,
               const std::function<pf::TableView*()>& table, listbench::Figures& figures) {
    pf::Window window(QRectF(0, 0, 320, 568));
    window.makeKeyAndVisible();
    QElapsedTimer timer;
    // Started after the window is shown, so the figure leaves out window creation but includes
    // building the controller, which make() does below.
    timer.start();
    auto* nav = new pf::NavigationController(new GXController());
    window.setRootViewController(nav);
    nav->pushViewController(make(), false);
    // loaded() reads the controller that make() has just stored, so it can't be called before the
    // push. The activity count must also be back at zero, or work still running would spill into
    // the scroll timing.
    listbench::spinUntil([&] { return loaded() && GXActivity::counter() == 0; });
    window.repaint();
    figures.first.push_back(listbench::ms(timer));
    listbench::scrollFrames(window, table(), kScrollFrames, kScrollStepPx, figures);
    // Detaching the screen and then delivering the pending deferred deletes keeps objects of this
    // run from being freed during the next timed one.
    window.setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int run(int argc, char** argv) {
    // Declared first, so it is destroyed last, after the application and the server.
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::HttpTestServer server;
    // The only non-zero result of run(): figures over the limits are printed but still return 0.
    if (!server.start()) return 1;
    const auto detail = peers::HttpTestServer::Reply::ok(
        QJsonObject{{"circle", QJsonObject{{"nameCircle", "棋艺社"}, {"memberState2", 2}, {"flagChat", 1}}},
                    {"post", benchPosts()}});
    const auto members = peers::HttpTestServer::Reply::ok(QJsonObject{{"list", benchMembers()}});
    // The floor reads the same posts from a reply of the list's shape.
    const QByteArray postsBody = peers::HttpTestServer::Reply::ok(QJsonObject{{"list", benchPosts()}}).body;
    server.reply("POST", kService + "/getCircleInfo4New", detail);
    server.reply("POST", kService + "/hostelCircleMemberList", members);
    // Read after start() and handed to the services before any controller exists, so the screens'
    // requests go to the loopback server.
    const QString base = server.baseUrl();
    benchservices::useServicesAt(base);
    pf::Application app;

    listbench::Figures page, pagePlain, manage, managePlain;
    for (int run = 0; run < kRuns; ++run) {
        // Captured by reference: the first callback fills it and the other two read it, which
        // relies on screenRun() calling make() first.
        GXCircleDetailsViewController* circle = nullptr;
        screenRun(
            [&] {
                circle = new GXCircleDetailsViewController();
                circle->setCircleId("31");
                return circle;
            },
            [&] { return circle->list()->rowsOfFeed(int(GXCirclePostLists::Order::Reply)).size() == kRows; },
            [&] { return circle->table()->table(); }, page);
        listbench::plainListRun(postsBody, "titlePost", kScrollFrames, kScrollStepPx, pagePlain);

        GXCircleMemberManageController* management = nullptr;
        screenRun(
            [&] {
                management = new GXCircleMemberManageController();
                management->setCircleId("31");
                // Filled by hand, since this screen is opened directly and gets no model from a
                // circle page.
                auto model = std::make_shared<GXCircleDetailModel>();
                model->mdlMemberState = 1;
                model->hasChatRoom = true;
                management->setDetailModel(model);
                return management;
            },
            [&] { return management->list()->rows().size() == kRows; },
            [&] { return management->table()->table(); }, manage);
        // The members reply already has its rows under "list", so the floor parses the very bytes
        // the screen received.
        listbench::plainListRun(members.body, "nameUser", kScrollFrames, kScrollStepPx, managePlain);
    }

    std::printf("circle page with %d posts, %d runs, %d scroll frames of %d px each\n", kRows, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(page, pagePlain);
    std::printf("member management with %d members, %d runs, %d scroll frames of %d px each\n", kRows, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(manage, managePlain);
    // Shared services are dropped while the server and both application objects, locals of run(),
    // are still alive.
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::circlesMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
