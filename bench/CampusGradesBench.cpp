// All grades with 10,000 scores (100 school years of 100 courses) beside a plain QListView of the
// same courses, in one run: the first frame with rows (the score service's reply read from a
// loopback Thrift server and painted, against the same reply's bytes decoded into a string model
// and painted) and the time of each frame while scrolling (p50 and p99). Prints both, their ratio
// and whether the list stays within 3x of the first frame and within 16.7 ms at p99. Offscreen,
// with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "campus/GXGradeDetailController.h"
#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/ThriftReplyBuffer.h"
#include "interfaces/identity/Score.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/ScorePeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <cstdio>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kYears = 100;
constexpr int kPerYear = 100;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;

// The reply's bytes as the service sent them (the grades the list shows, written by our classes).
QByteArray replyBytes(const GradeReport& report) {
    ScoreTScores scores;
    std::vector<std::shared_ptr<ScoreTYearAndScores>> groups;
    for (const GradeYear& year : report.years) {
        std::vector<std::shared_ptr<ScoreTScore>> courses;
        for (const GradeCourse& course : year.courses) {
            auto score = std::make_shared<ScoreTScore>();
            score->setCourse(course.course.toStdString());
            score->setUname(course.studentName.toStdString());
            score->setResult(course.result.toStdString());
            score->setCredit(course.credit.toStdString());
            score->setCourseType(course.courseType.toStdString());
            courses.push_back(std::move(score));
        }
        groups.push_back(ScoreTYearAndScores::initWithYear(year.year.toStdString(), std::move(courses)));
    }
    scores.setYearAndScores(std::move(groups));
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    scores.write(&protocol);
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

// The floor: the bytes decoded into the courses of a string model in a plain QListView, painted,
// then scrolled as the list was.
void plainRun(const QByteArray& bytes, listbench::Figures& figures) {
    QElapsedTimer timer;
    timer.start();
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.constData())),
        static_cast<uint32_t>(bytes.size()));
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    ScoreTScores scores;
    scores.read(&protocol);
    QStringList texts;
    for (const auto& group : *scores.yearAndScores())
        for (const auto& score : *group->scores()) texts << QString::fromStdString(*score->course());
    QStringListModel model(texts);
    QListView view;
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    view.resize(320, 568);
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    figures.first.push_back(listbench::ms(timer));
    for (int frame = 1; frame <= kScrollFrames; ++frame) {
        QElapsedTimer step;
        step.start();
        view.verticalScrollBar()->setValue(frame * kScrollStepPx);
        view.viewport()->repaint();
        figures.frames.push_back(listbench::ms(step));
    }
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);

    peers::ThriftTestServer server;
    if (!server.start()) return 1;
    peers::ScorePeer score;
    score.setGeneratedScores(kYears, kPerYear);
    score.install(server);
    const QString base = server.baseUrl();
    GXBuildManager::setSharedManager(
        std::make_unique<GXBuildManager>(QVariantMap{{"mainservicehost", base},
                                                     {"ecomserviceip", base},
                                                     {"tarvelproductcode", "campus-bench"},
                                                     {"passwordaeskey", "bench-aes-key"}},
                                         GXBuildManager::Options{}));
    ServiceAccess::setUp();
    pf::Application app;

    listbench::Figures list, plain;
    QByteArray bytes;
    for (int run = 0; run < kRuns; ++run) {
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new GXGradeDetailController();
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            nav->pushViewController(screen, false);
            listbench::spinUntil([&] {
                return screen->scores() && GXActivity::counter() == 0 &&
                       pf::Dispatcher::backgroundPending() == 0;
            });
            window.repaint();
            list.first.push_back(listbench::ms(timer));
            if (bytes.isEmpty()) bytes = replyBytes(*screen->scores());
            listbench::scrollFrames(window, screen->table()->table(), kScrollFrames, kScrollStepPx, list);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        plainRun(bytes, plain);
    }

    std::printf("all grades of %d scores, %d runs, %d scroll frames of %d px each\n", kYears * kPerYear,
                kRuns, kScrollFrames, kScrollStepPx);
    listbench::report(list, plain);
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::campusGradesMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
