#pragma once

// The shop pages against the commerce services' local peer: the community host and the file
// server on a local HTTP server, the shop services on a local Thrift server with the demo data,
// an application with a key window and a manual clock.
#include "TakeawayPeerFixture.h"
#include "kit/GXActivity.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "services/GXFileManager.h"
#include "services/ServiceAPIManager.h"

#include <QImage>

namespace shop_test {

constexpr int64_t kNow = 1700000000000LL;  // the manual clock's wall time
constexpr int64_t kCanteen = 2601;         // forty goods in four categories, 31 comments, two phones
constexpr int64_t kNewShop = 2602;         // no goods, no comments, no telephone
constexpr int64_t kClosedShop = 2005;      // closed for orders
constexpr int64_t kFirstDish = 36001;
constexpr int kInternalError = 6;  // the Thrift application exception's type

// Saves a picture of a screen when CAMPUS_SHOTS_DIR names a folder (for looking at, never kept).
inline void keepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
    if (!folder.isEmpty()) shot.save(folder + "/" + name + ".png");
}

}  // namespace shop_test

class ShopServerTest : public TakeawayPeerTest<shop_test::kNow> {};
