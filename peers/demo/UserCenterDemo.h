#pragma once

namespace peers {

class UserCenterPeer;

// The demo's user centre (people, follows, blacklists, remarks), for the modules whose replies
// tell the relations between the demo people. Lives as long as the process.
UserCenterPeer& userCenterDemoPeer();

}  // namespace peers
