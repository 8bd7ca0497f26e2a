#include "circles/GXCircleMemberChat.h"

#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"

namespace GXCircleMemberChat {

Partner chatterForMember(ChatStoreAccess* store, const GXCircleMemberModel& member) {
    if (!store || member.mdlCode.isEmpty()) return {};
    // The store's look-up binds the code as a parameter; the store belongs to the signed-in user.
    const auto found = store->fetchChatters(member.mdlCode);
    if (!found) return {};
    if (!found->isEmpty()) return {found->last(), false};
    auto chatter = store->insertChatter();
    if (!chatter) return {};
    chatter->setFId(member.mdlCode);
    chatter->setName(member.mdlName);
    chatter->setIconUrl(member.mdlImageUrl);
    store->save();
    return {chatter, true};
}

}  // namespace GXCircleMemberChat
