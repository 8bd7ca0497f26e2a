// A takeaway shop page of 10,000 goods (four menu categories of 2,500) beside a plain QListView of
// the same goods' names, in one run: the first frame with rows (the shop index asked of a loopback
// Thrift server and painted, against the same request posted to the same server by a bare network
// manager, its reply decoded into a string model and painted) and the time of each frame while
// scrolling (p50 and p99). Prints both, their ratio and whether the page stays within 3x of the
// first frame and within 16.7 ms at p99. Offscreen, with its own temporary home.
#include "BenchServices.h"
#include "BenchShop.h"
#include "Benches.h"
#include "ListBench.h"
#include "interfaces/commerce/ShopIndex.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "takeaway/shop/ShopDetailController.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QStringListModel>

#include <cstdio>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int64_t kShop = benchshop::kShopId;
constexpr int kCategories = 4;
constexpr int kPerCategory = 2500;
constexpr int kRuns = 5;
constexpr int kScrollFrames = 400;
constexpr int kScrollStepPx = 47;

// The floor: the page's request posted to the same service by a bare network manager, the reply
// decoded into the goods' names of a string model in a plain QListView, painted, then scrolled as
// the page was.
void plainRun(const QString& serviceUrl, const QByteArray& request, listbench::Figures& figures) {
    QElapsedTimer timer;
    timer.start();
    QNetworkAccessManager network;
    QNetworkRequest post{QUrl(serviceUrl)};
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-thrift");
    QNetworkReply* reply = network.post(post, request);
    listbench::spinUntil([&] { return reply->isFinished(); });
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.constData())),
        static_cast<uint32_t>(bytes.size()));
    ShopIndexOShopIndexServiceClient client(
        std::make_shared<apache::thrift::protocol::TBinaryProtocol>(buffer));
    const std::shared_ptr<ShopIndexTShopIndex> index = client.recv_index();
    QStringList texts;
    for (const auto& category : *index->categorys())
        for (const auto& product : *category->products())
            texts << QString::fromStdString(*product->base()->name());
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
    // One open shop whose menu holds 10,000 goods, with all a shop page draws of them.
    peers::BusinessPeer peer(benchshop::shop({"万物小卖部", kCategories, kPerCategory, true}));
    peer.install(server);
    const QString base = server.baseUrl();
    GXBuildManager::setSharedManager(
        std::make_unique<GXBuildManager>(QVariantMap{{"mainservicehost", base},
                                                     {"ecomserviceip", base},
                                                     {"ecomfileserverip", base},
                                                     {"tarvelproductcode", "campus-bench"},
                                                     {"passwordaeskey", "bench-aes-key"}},
                                         GXBuildManager::Options{}));
    ServiceAccess::setUp();
    pf::Application app;

    listbench::Figures list, plain;
    QByteArray request;
    for (int run = 0; run < kRuns; ++run) {
        {
            pf::Window window(QRectF(0, 0, 320, 568));
            window.makeKeyAndVisible();
            QElapsedTimer timer;
            timer.start();
            auto* screen = new ShopDetailController();
            screen->setShopId(kShop);
            auto* nav = new pf::NavigationController(new GXController());
            window.setRootViewController(nav);
            nav->pushViewController(screen, false);
            listbench::spinUntil([&] {
                return screen->shopModel() && GXActivity::counter() == 0 &&
                       pf::Dispatcher::backgroundPending() == 0;
            });
            window.repaint();
            list.first.push_back(listbench::ms(timer));
            if (request.isEmpty()) request = server.calls("oShopIndexService", "index").last().message;
            listbench::scrollFrames(window, screen->dataTable()->table(), kScrollFrames, kScrollStepPx, list);
            window.setRootViewController(nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        plainRun(server.serviceUrl("oShopIndexService"), request, plain);
    }

    std::printf("a shop page of %d goods in %d categories, %d runs, %d scroll frames of %d px each\n",
                kCategories * kPerCategory, kCategories, kRuns, kScrollFrames, kScrollStepPx);
    listbench::report(list, plain);
    GXBuildManager::setSharedManager(nullptr);
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::shopPageMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
