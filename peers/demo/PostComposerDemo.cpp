// The composers' endpoints: the post media upload, plain and vote posts, comments on posts and
// activities, and the @ names. The probe, the bound list, the subject comment and the binding are
// answered by the shell, home and post detail modules.
#include "demo/DemoModule.h"
#include "peers/PostComposerPeer.h"

namespace peers {
namespace {

PostComposerPeer& composerPeer() {
    static PostComposerPeer peer;
    return peer;
}

const DemoModule::Registration kPostComposer("composers", [](DemoPeers& peers) {
    PostComposerPeer& peer = composerPeer();
    peer.setNames({QStringLiteral("小明"), QStringLiteral("小红"), QStringLiteral("Alice"),
                   QStringLiteral("alex"), QStringLiteral("同学1"), QStringLiteral("同学2"),
                   QStringLiteral("摄影社长")});
    peer.install(peers.http, false);
});

}  // namespace
}  // namespace peers
