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

// Made anew with each install, as a new process would.
std::unique_ptr<PostComposerPeer>& heldComposerPeer() {
    static std::unique_ptr<PostComposerPeer> peer = std::make_unique<PostComposerPeer>();
    return peer;
}
const DemoModule::Fresh kFreshComposerPeer([] { heldComposerPeer() = std::make_unique<PostComposerPeer>(); });

PostComposerPeer& composerPeer() { return *heldComposerPeer(); }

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
