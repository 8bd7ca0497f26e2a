// The people tiles of 10,000 popular people (three to a row) beside a plain QListView of the same
// people, in one run: the first frame with rows (the list's reply read from a loopback server and
// painted, against the same reply parsed into a string model and painted) and the time of each
// frame while scrolling (p50 and p99). Prints both, their ratio and whether the tiles stay within
// 3x of the first frame and within 16.7 ms at p99. Offscreen, with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/HttpTestServer.h"
#include "people/LaoxiangController.h"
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

constexpr int kPeople = 10000;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;

QJsonArray people() {
    QJsonArray list;
    for (int i = 0; i < kPeople; ++i) {
        list.append(QJsonObject{{"codeUser", QString::number(100000 + i)},
                                {"nameUser", QStringLiteral("同学%1").arg(i)},
                                {"nameDepartment", "计算机学院"},
                                {"codeSex", i % 3 == 0 ? 2 : 1},
                                {"introduction", QStringLiteral("第%1位同学的签名").arg(i)},
                                {"isOnline", i % 3 ? "1" : "0"},
                                {"userCertifyUrl", ""},
                                {"topIndex", QString::number(100000 - i)}});
    }
    return list;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::HttpTestServer server;
    if (!server.start()) return 1;
    const peers::HttpTestServer::Reply reply =
        peers::HttpTestServer::Reply::ok(QJsonObject{{"list", people()}});
    server.reply("GET", "/sid/findPersonService/vid/hotPerson", reply);
    const QString base = server.baseUrl();
    benchservices::useServicesAt(base);
    pf::Application app;

    listbench::Figures list, plain;
    for (int run = 0; run < kRuns; ++run) {
        // The popular people: pushed, their one page of 10,000 read, the rows of tiles painted.
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new LaoxiangController();
            screen->setControllerType(5);
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            nav->pushViewController(screen, false);
            listbench::spinUntil(
                [&] { return screen->userList().size() == kPeople && GXActivity::counter() == 0; });
            window.repaint();
            list.first.push_back(listbench::ms(timer));
            pf::TableView* table = screen->table()->table();
            listbench::scrollFrames(window, table, kScrollFrames, kScrollStepPx, list);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The floor: the same reply parsed into a string model in a plain QListView.
        listbench::plainListRun(reply.body, "nameUser", kScrollFrames, kScrollStepPx, plain);
    }

    std::printf("people tiles of %d people, %d runs, %d scroll frames of %d px each\n", kPeople, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(list, plain);
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::peopleTilesMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
