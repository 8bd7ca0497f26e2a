#include "circles/GXCircleMemberChat.h"

#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"

namespace GXCircleMemberChat {

Partner chatterForMember(ChatStoreAccess* store, const GXCircleMemberModel& member,
                         const QString& currentUser) {
    if (!store || member.mdlCode.isEmpty()) return {};
    // The store's look-up binds the code as a parameter; partners of other users on this device
    // are skipped.
    const auto found = store->fetchChatters(member.mdlCode);
    if (!found) return {};
    for (auto it = found->crbegin(); it != found->crend(); ++it)
        if ((*it)->receiverId() == currentUser) return {*it, false};
    auto chatter = store->insertChatter();
    if (!chatter) return {};
    chatter->setGender(QString::number(member.gender()));
    chatter->setIconUrl(member.mdlImageUrl);
    chatter->setName(member.mdlName);
    chatter->setFId(member.mdlCode);
    chatter->setReceiverId(currentUser);
    store->save();
    return {chatter, true};
}

}  // namespace GXCircleMemberChat
