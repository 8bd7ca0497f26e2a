// The composers' endpoints: the post media upload, plain and vote posts, comments on posts and
// activities, and the @ names. The probe, the bound list, the subject comment and the binding are
// answered by the shell, home and post detail modules.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/UserCenterDemo.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <memory>

namespace peers {
namespace {

// The composers of the running peers: each install starts on a peer of its own.
std::unique_ptr<PostComposerPeer>& composerSlot() {
    static auto peer = std::make_unique<PostComposerPeer>();
    return peer;
}
PostComposerPeer& composerPeer() { return *composerSlot(); }

const DemoModule::Forgetting kForgetComposers([] { composerSlot() = std::make_unique<PostComposerPeer>(); });

const DemoModule::Registration kPostComposer("composers", [](DemoPeers& peers) {
    PostComposerPeer& peer = composerPeer();
    // The @ list offers the people the student follows, as their 关注 list names them: people of
    // the campus, never the student themself.
    peer.setNameSource([](const HttpTestServer::Request& request) {
        const QString me = demo::callerCode(request);
        const UserCenterPeer& people = userCenterDemoPeer();
        QStringList names;
        for (const QString& code : people.followsOf(me)) {
            const auto person = people.personOf(code);
            if (code != me && person && !names.contains(person->name)) names.append(person->name);
        }
        return names;
    });
    peer.install(peers.http, false);
});

}  // namespace
}  // namespace peers
