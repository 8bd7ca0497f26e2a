#pragma once

#include <memory>

namespace pf {
class NavigationController;
}
class ChatPartnerRecord;
class ChatStoreAccess;
class GXUserCenterPersonModel;

// Starting a one-to-one chat with a person of the people screens.
namespace FindPersonChat {

struct Partner {
    std::shared_ptr<ChatPartnerRecord> chatter;
    bool inserted = false;  // a new conversation, saved before the chat screen opens
};

// The person's conversation partner of the store: the last stored one with the person's code, or
// exactly one new one filled from the person and saved (a failed save is ignored). Null chatter
// when the store is missing or its look-up failed.
Partner chatterForPerson(ChatStoreAccess* store, const GXUserCenterPersonModel& person);

// Opens the chat with the person (its partner made first): pushed, or, when a chat screen is on
// the stack already, the stack becomes its root and the new chat. Nothing without a code.
void openChat(pf::NavigationController* nav, const GXUserCenterPersonModel& person);

}  // namespace FindPersonChat
