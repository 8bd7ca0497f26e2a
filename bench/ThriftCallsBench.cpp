// 200 Thrift calls in a row on a worker thread against a loopback Thrift server (a shop page's
// index of a small shop), three ways in one run: the floor, a bare network manager kept for the
// 200 calls that posts the call's bytes and decodes each reply with the generated client over a
// memory buffer; the same with a new network manager for each call, as the transport once made
// its own; and the application's transport and client, whose calls on one thread share the
// thread's manager. Each way runs on a thread of its own, timed from its start to its end. Prints
// every run, the medians and each way's ratio to the floor.
#include "BenchServices.h"
#include "BenchShop.h"
#include "Benches.h"
#include "interfaces/commerce/ShopIndex.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftHTTPClient.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int64_t kShop = benchshop::kShopId;
constexpr int kCategories = 2;
constexpr int kPerCategory = 10;
constexpr int kCalls = 200;
constexpr int kRuns = 7;

bool wholeIndex(const std::shared_ptr<ShopIndexTShopIndex>& index) {
    return index && index->categorys() && index->categorys()->size() == size_t(kCategories);
}

// The reply's bytes decoded by the generated client over a memory buffer.
bool decodes(const QByteArray& bytes) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.constData())),
        static_cast<uint32_t>(bytes.size()));
    ShopIndexOShopIndexServiceClient client(
        std::make_shared<apache::thrift::protocol::TBinaryProtocol>(buffer));
    try {
        return wholeIndex(client.recv_index());
    } catch (const std::exception&) {
        return false;
    }
}

// One call posted by a bare manager: the reply read whole on this thread's loop.
QByteArray post(QNetworkAccessManager& network, const QUrl& url, const QByteArray& request) {
    QNetworkRequest call(url);
    call.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-thrift");
    std::unique_ptr<QNetworkReply> reply(network.post(call, request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return reply->readAll();
}

// The application's way: a new transport and client for each call, as the hub builds them.
bool transportCall(const QUrl& url) {
    auto transport = std::make_shared<ThriftHTTPClient>(url);
    ShopIndexOShopIndexServiceClient client(ServiceAPIManager::protocolOn(transport));
    try {
        return wholeIndex(client.index(kShop, std::make_shared<ShopTShopDataOptions>(),
                                       std::make_shared<ProductTProductDataOptions>()));
    } catch (const std::exception&) {
        return false;
    }
}

// Runs work on a thread of its own; answers the milliseconds from its start to its end.
double onThread(const std::function<void()>& work) {
    std::unique_ptr<QThread> thread(QThread::create(work));
    QElapsedTimer timer;
    timer.start();
    thread->start();
    thread->wait();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QCoreApplication qtApp(argc, argv);

    peers::ThriftTestServer server;
    if (!server.start()) return 1;
    // One open shop whose menu holds 20 goods.
    peers::BusinessPeer peer(benchshop::shop({"小卖部", kCategories, kPerCategory}));
    peer.install(server);
    const QUrl url(server.serviceUrl("oShopIndexService"));

    std::atomic<int> wrong{0};
    // A first call through the transport: its bytes are the request the bare managers post.
    onThread([&] { wrong += !transportCall(url); });
    const QByteArray request = server.calls("oShopIndexService", "index").last().message;

    std::vector<double> floor, perCall, shared;
    std::printf("%d calls in a row of a shop index (%d goods), %d runs\n", kCalls, kCategories * kPerCategory,
                kRuns);
    std::printf("run   floor (one bare manager)   a manager per call   the transport (thread's manager)\n");
    for (int run = 0; run < kRuns; ++run) {
        floor.push_back(onThread([&] {
            QNetworkAccessManager network;
            for (int i = 0; i < kCalls; ++i) wrong += !decodes(post(network, url, request));
        }));
        perCall.push_back(onThread([&] {
            for (int i = 0; i < kCalls; ++i) {
                QNetworkAccessManager network;
                wrong += !decodes(post(network, url, request));
            }
        }));
        shared.push_back(onThread([&] {
            for (int i = 0; i < kCalls; ++i) wrong += !transportCall(url);
        }));
        std::printf("%3d   %13.2f ms   %15.2f ms   %21.2f ms\n", run + 1, floor.back(), perCall.back(),
                    shared.back());
    }
    const double base = median(floor);
    std::printf(
        "median  floor %.2f ms   a manager per call %.2f ms (ratio %.2f)   the transport %.2f ms (ratio "
        "%.2f)\n",
        base, median(perCall), median(perCall) / base, median(shared), median(shared) / base);
    std::printf("a manager per call / the transport: %.2f\n", median(perCall) / median(shared));
    std::printf("connections accepted: %d for %d calls\n", server.http().acceptedConnections(),
                server.callCount());
    if (wrong > 0) std::printf("WRONG REPLIES: %d\n", wrong.load());
    return wrong > 0 ? 1 : 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::thriftCallsMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
