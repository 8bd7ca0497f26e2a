#pragma once

// Shared by the home tests: pictures as PNG bytes, and the community host on a local server
// (NoticesTest) with the file cache emptied between tests.
#include "kit/GXActivity.h"
#include "kit/NoticesTestSupport.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "services/GXFileManager.h"
#include "services/ServiceAPIManager.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace home_test {

// A PNG of the given size filled with one colour.
inline QByteArray png(int width, int height, QColor colour = Qt::blue) {
    return testing_support::pngOfColour(width, height, colour);
}

inline peers::HttpTestServer::Reply pngReply(int width = 8, int height = 4, QColor colour = Qt::blue) {
    return peers::HttpTestServer::Reply::raw(png(width, height, colour), "image/png");
}

// Saves a picture of a screen when CAMPUS_SHOTS_DIR names a folder (for looking at, never kept).
inline void keepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
    if (!folder.isEmpty()) shot.save(folder + "/" + name + ".png");
}

}  // namespace home_test

class HomeServerTest : public NoticesTest {
protected:
    void SetUp() override {
        NoticesTest::SetUp();
        GXFileManager::clearFileCache();
        GXFileManager::createAllPath();
    }
};

// The community host and the file server on the local HTTP server, the news and announcement
// services on a local Thrift server with the content peer's demo data.
class ContentServerTest : public HomeServerTest {
protected:
    static constexpr int64_t kNow = 1789000000000;

    void SetUp() override {
        HomeServerTest::SetUp();
        ASSERT_TRUE(thrift.start());
        peer.install(thrift);
        const QString base = server.baseUrl();
        auto hosts = [](const QString& url) {
            return QVariantMap{{"GXBuildServiceFormal", url}, {"GXBuildNetworkExternal", url}};
        };
        const QVariantMap config{
            {"mainservicehost", hosts(base)},
            {"ecomserviceip", hosts(thrift.baseUrl())},
            {"ecomfileserverip", hosts(base)},
        };
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
    }
    void TearDown() override {
        settle();
        ServiceAPIManager::resetSharedForTesting();
        HomeServerTest::TearDown();
    }
    // Waits until no call runs and the progress indicator is down.
    static bool settle() {
        return testing_support::spinUntil(
            [] { return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0; });
    }

    peers::ThriftTestServer thrift;
    peers::BusinessPeer peer{peers::businessDemoData(kNow, 10001)};
};
