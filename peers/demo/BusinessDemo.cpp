// The campus platform's content and commerce services: announcements, news, the takeaway posters,
// shops, goods, cart, orders and receiving, for the first demo student. The local peer sends no
// SMS: the verification code of a mobile number is its last six digits reversed.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"

#include "peers/BusinessPeer.h"

#include <QDateTime>

#include <cstdlib>
#include <memory>

namespace peers {
namespace {

const DemoModule::Registration kBusiness("content and commerce services", [](DemoPeers& peers) {
    static std::unique_ptr<BusinessPeer> peer;
    const int64_t userId = std::atoll(demo::kStudents[0].userCode);
    peer = std::make_unique<BusinessPeer>(businessDemoData(QDateTime::currentMSecsSinceEpoch(), userId));
    peer->install(peers.thrift);
});

}  // namespace
}  // namespace peers
