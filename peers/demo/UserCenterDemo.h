#pragma once

namespace peers {

class UserCenterPeer;

// The user centre's demo peer (people, follows, profiles), for the modules that read its state.
UserCenterPeer& userCenterDemoPeer();

}  // namespace peers
