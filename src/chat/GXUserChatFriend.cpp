/*
 * Turns one loosely typed map into a chat-friend entry, or into nothing when it has no user code.
 * Other fields are optional, and the message type is worked out from the preview text.
 */
#include "chat/GXUserChatFriend.h"

#include "chat/GXChatBody.h"

std::optional<GXUserChatFriend> GXUserChatFriend::chatFriendFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXUserChatFriend entry;
    entry.code = GXChatBody::text(map, QStringLiteral("codeUser"));
    if (entry.code.isEmpty()) return std::nullopt;
    entry.name = GXChatBody::text(map, QStringLiteral("nameUser"));
    entry.sex = GXChatBody::integer(map, QStringLiteral("codeSex"));
    entry.urlHead = GXChatBody::text(map, QStringLiteral("iconUser"));
    entry.urlAuthIcon = GXChatBody::text(map, QStringLiteral("userCertifyUrl"));
    entry.lastMsg = GXChatBody::text(map, QStringLiteral("lastMsg"));
    // Read as text first; a value that is no whole number becomes 0.
    entry.lastMsgTime = GXChatBody::text(map, QStringLiteral("lastTimestamp")).toLongLong();
    entry.flagRS = GXChatBody::text(map, QStringLiteral("flagRs"));
    entry.flagDel = GXChatBody::text(map, QStringLiteral("flagDel"));
    // The whole preview must match: "[图片]" gives "2", but "[图片] hi" or an empty preview gives "1".
    entry.lastMsgType = entry.lastMsg == QStringLiteral("[图片]")   ? QStringLiteral("2")
                        : entry.lastMsg == QStringLiteral("[音频]") ? QStringLiteral("3")
                                                                    : QStringLiteral("1");
    return entry;
}
