// The campus platform's share service of the post share road: Sina Weibo and Renren shares and the
// records of direct shares to QQ, Qzone and WeChat, each answered {"code":0}.
#include "demo/DemoModule.h"
#include "peers/SharePeer.h"

#include <memory>

namespace peers {
namespace {

const DemoModule::Registration kShare("share service", [](DemoPeers& peers) {
    // Lives as long as the peers: the handler it installs refers to it.
    static std::unique_ptr<SharePeer> peer;
    peer = std::make_unique<SharePeer>(peers.thrift);
});

}  // namespace
}  // namespace peers
