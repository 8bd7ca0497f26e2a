// The activity list of 10,000 activities beside a plain QListView of the same titles, in one run:
// the first frame with rows (the list's reply read from a loopback server and painted, against
// the same reply parsed into a string model and painted) and the time of each frame while scrolling
// (p50 and p99). Prints both, their ratio and whether the list stays within 3x of the first frame
// and within 16.7 ms at p99. Offscreen, with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "activities/GXActivityListController.h"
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

constexpr int kActivities = 10000;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;

// One page of every activity, without posters (no picture is fetched) and without a next page.
QJsonArray activities() {
    QJsonArray list;
    for (int i = 0; i < kActivities; ++i) {
        list.append(QJsonObject{{"idActivity", QString::number(100000 + i)},
                                {"titleActivity", QStringLiteral("校园活动%1").arg(i)},
                                {"timeBeginShow", "12-01 09:00"},
                                {"timeEndShow", "12-31 18:00"},
                                {"nameActivitytype", "讲座"},
                                {"state", QString::number(i % 3)},
                                {"numParticipant", i % 200},
                                {"timestamp", QString::number(1700000000000LL - i)}});
    }
    return list;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::HttpTestServer server;
    if (!server.start()) return 1;
    const peers::HttpTestServer::Reply reply =
        peers::HttpTestServer::Reply::ok(QJsonObject{{"activityList", activities()}});
    server.reply("POST", "/sid/activityService/vid/kivActivityList", reply);
    server.reply("GET", "/sid/activityService/vid/activityTypeList", peers::HttpTestServer::Reply::ok());
    // The floor reads the same entries (ListBench reads them under "list").
    const QByteArray plainBody = peers::HttpTestServer::Reply::ok(QJsonObject{{"list", activities()}}).body;
    const QString base = server.baseUrl();
    benchservices::useServicesAt(base);
    pf::Application app;

    listbench::Figures list, plain;
    for (int run = 0; run < kRuns; ++run) {
        // The activity list: pushed, its one page of 10,000 read, the rows painted.
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new GXActivityListController();
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            nav->pushViewController(screen, false);
            listbench::spinUntil(
                [&] { return screen->list()->rows().size() == kActivities && GXActivity::counter() == 0; });
            window.repaint();
            list.first.push_back(listbench::ms(timer));
            pf::TableView* table = screen->list()->table();
            listbench::scrollFrames(window, table, kScrollFrames, kScrollStepPx, list);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The floor: the same reply parsed into a string model in a plain QListView.
        listbench::plainListRun(plainBody, "titleActivity", kScrollFrames, kScrollStepPx, plain);
    }

    std::printf("activity list of %d activities, %d runs, %d scroll frames of %d px each\n", kActivities,
                kRuns, kScrollFrames, kScrollStepPx);
    listbench::report(list, plain);
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::activitiesMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
