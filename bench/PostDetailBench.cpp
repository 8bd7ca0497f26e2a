// The post detail body with 500 comment rows beside a plain QListView of the same comment texts,
// in one run: the first frame (the reply's comments read, the body built and painted, against the
// same reply read into a string model and painted) and the time of each frame while scrolling
// (p50 and p99). Prints both, their ratio and whether the body stays within 3x of the first frame
// and within 16.7 ms at p99. Offscreen, with its own temporary home.
#include "BenchServices.h"
#include "Benches.h"
#include "ListBench.h"
#include "platform/Application.h"
#include "platform/ScrollView.h"
#include "platform/TestMode.h"
#include "platform/Window.h"
#include "postdetail/DynamicDetailView.h"
#include "postdetail/GXDynamicDetail.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kComments = 500;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 23;

QByteArray replyBody() {
    QJsonArray list;
    for (int i = 0; i < kComments; ++i)
        list.append(QJsonObject{
            {"idComment", QStringLiteral("c%1").arg(i)},
            {"codeUser", QString::number(20000 + i % 40)},
            {"nameUser", QStringLiteral("同学%1").arg(i % 40)},
            {"commContent", QStringLiteral("第%1楼：天气很好[微笑]，一起去爬山吧 @小明").arg(i + 1)},
            {"timestamp", 1700000000000LL - i * 60000LL},
            {"floor", i + 1}});
    return QJsonDocument(
               QJsonObject{{"json", QJsonObject{{"state", 1}, {"data", QJsonObject{{"list", list}}}}}})
        .toJson(QJsonDocument::Compact);
}

// The detail whose comments are the reply's, read the way the detail reads them.
std::shared_ptr<GXDynamicDetail> detailFrom(const QByteArray& body) {
    auto detail = std::make_shared<GXDynamicDetail>();
    detail->postid = "p0";
    detail->creator.setCode("20001");
    detail->creator.setName("楼主");
    detail->contentPost = QStringLiteral("周末去看樱花");
    const QVariantList list = QJsonDocument::fromJson(body)
                                  .object()
                                  .value("json")
                                  .toObject()
                                  .value("data")
                                  .toObject()
                                  .value("list")
                                  .toArray()
                                  .toVariantList();
    for (const QVariant& entry : list)
        if (auto comment = GXComment::commentFromDic(entry)) detail->arrComment.append(comment);
    detail->countComments = int(detail->arrComment.size());
    return detail;
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);
    benchservices::useServicesAt(QStringLiteral("http://127.0.0.1:9"));
    pf::Application app;
    const QByteArray body = replyBody();

    // Where the first frame goes: reading the comments, measuring the rows, making the rows.
    {
        QElapsedTimer timer;
        timer.start();
        const auto shown = detailFrom(body);
        const double readMs = listbench::ms(timer);
        timer.restart();
        double total = 0;
        for (const auto& comment : shown->arrComment) total += CommentView::heightForComment(*comment, 320);
        const double heightMs = listbench::ms(timer);
        timer.restart();
        QList<CommentView*> rows;
        for (const auto& comment : shown->arrComment) {
            auto* row = new CommentView();
            row->setComment(comment);
            rows << row;
        }
        const double makeMs = listbench::ms(timer);
        qDeleteAll(rows);
        std::printf("%d comments: read %.1f ms, row heights %.1f ms (%.0f points), rows made %.1f ms\n",
                    kComments, readMs, heightMs, total, makeMs);
    }

    listbench::Figures detail, plain;
    for (int run = 0; run < kRuns; ++run) {
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* view = new DynamicDetailView(QRectF(0, 0, 320, 568));
            window.addSubview(view);
            view->setDynamicDetail(detailFrom(body));
            QCoreApplication::processEvents();
            window.repaint();
            detail.first.push_back(listbench::ms(timer));
            pf::ScrollView* scroll = view->scrollView();
            for (int frame = 1; frame <= kScrollFrames; ++frame) {
                QElapsedTimer step;
                step.start();
                scroll->setContentOffset(QPointF(0, frame * kScrollStepPx));
                window.repaint();
                detail.frames.push_back(listbench::ms(step));
            }
            delete view;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        listbench::plainListRun(body, "commContent", kScrollFrames, kScrollStepPx, plain);
    }

    std::printf("post body with %d comment rows, %d runs, %d scroll frames of %d px each\n", kComments, kRuns,
                kScrollFrames, kScrollStepPx);
    listbench::report(detail, plain);
    GXHTTPQueue::resetSharedForTesting();
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::postDetailMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
