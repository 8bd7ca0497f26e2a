#pragma once

#include "circlemodels/GXCircleMemberModel.h"

#include <QString>

#include <memory>

class ChatPartnerRecord;
class ChatStoreAccess;

// The conversation partner of a member: the last stored partner of the current user with the
// member's user code, or exactly one new partner filled from the member (sex included) for the
// current user and saved (a failed save is ignored).
namespace GXCircleMemberChat {

struct Partner {
    std::shared_ptr<ChatPartnerRecord> chatter;
    bool inserted = false;  // a new conversation: the chat screen opens from outside the chat list
};

// Null chatter when the store is missing or its look-up failed.
Partner chatterForMember(ChatStoreAccess* store, const GXCircleMemberModel& member,
                         const QString& currentUser);

}  // namespace GXCircleMemberChat
