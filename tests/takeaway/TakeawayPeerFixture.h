#pragma once

// The takeaway screens against real loopback peers: the commerce services on a Thrift test server
// with the demo data of the moment `Now`, the community host and the file server on the local HTTP
// server, a fresh file cache, the test clock and a key window.
#include "kit/GXActivity.h"
#include "kit/NoticesTestSupport.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/ServiceAPIManager.h"

#include <QVariantMap>

#include <memory>
#include <string>

template <int64_t Now>
class TakeawayPeerTest : public NoticesTest {
protected:
    static constexpr int64_t kNow = Now;

    void SetUp() override {
        NoticesTest::SetUp();
        GXFileManager::clearFileCache();
        GXFileManager::createAllPath();
        ASSERT_TRUE(thrift.start());
        peer.install(thrift);
        useCommerceHost(thrift.baseUrl());
    }
    void TearDown() override {
        settle();
        ServiceAPIManager::resetSharedForTesting();
        NoticesTest::TearDown();
    }
    // Points the commerce services at this address (the Thrift server, or a proxy in front of it);
    // `more` adds settings of the build.
    void useCommerceHost(const QString& url, const QVariantMap& more = {}) {
        auto hosts = [](const QString& u) {
            return QVariantMap{{"GXBuildServiceFormal", u}, {"GXBuildNetworkExternal", u}};
        };
        const QString base = server.baseUrl();
        QVariantMap config{
            {"mainservicehost", hosts(base)},
            {"ecomserviceip", hosts(url)},
            {"ecomfileserverip", hosts(base)},
        };
        for (auto it = more.begin(); it != more.end(); ++it) config.insert(it.key(), it.value());
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
    }
    // Waits until no call runs and the progress indicator is down.
    static bool settle() {
        return testing_support::spinUntil(
            [] { return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0; });
    }
    // How often the peer was called for a method.
    int calls(const std::string& service, const std::string& method) const {
        return int(peer.calls(service, method).size());
    }

    peers::ThriftTestServer thrift;
    peers::BusinessPeer peer{peers::businessDemoData(Now, 10001)};
};

// A row asked of a screen's data source directly, as its table would ask: left to the table (hidden,
// outside its rows) so that it goes with the table like the rows the table shows.
template <class Cell>
Cell* keptByTable(pf::TableView* table, pf::TableViewCell* cell) {
    if (cell && !cell->parentWidget()) {
        cell->setParent(table);
        // Not one of the rows the screen shows: a picture of the screen must not draw it.
        cell->setHidden(true);
    }
    return qobject_cast<Cell*>(cell);
}

// The demo data's moment of most takeaway tests.
using TakeawayServerTest = TakeawayPeerTest<1789000000000>;
