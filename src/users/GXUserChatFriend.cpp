/*
 * Builds a chat-list entry in two steps: the shared user parser reads the person, whose fields are
 * copied into the subclass, and then the conversation fields are read from the same dictionary.
 */
#include "users/GXUserChatFriend.h"

#include "services/WQJSON.h"

std::optional<GXUserChatFriend> GXUserChatFriend::chatFriendFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return chatFriendFromDic(dic.toMap());
}

GXUserChatFriend GXUserChatFriend::chatFriendFromDic(const QVariantMap& dic) {
    GXUserChatFriend entry = chatFriendFromUser(GXUser::userFromDic(dic));
    entry._lastMsg = WQStringForKey(dic, QStringLiteral("lastMsg"));
    entry._lastMsgTime = WQStringForKey(dic, QStringLiteral("lastTimestamp"));
    entry._flagRS = WQStringForKey(dic, QStringLiteral("flagRs"));
    entry._flagDel = WQStringForKey(dic, QStringLiteral("flagDel"));
    // chatFriendFromUser does not copy the badge address, so it is read again here; without this
    // line a parsed entry would have none.
    entry.setUrlAuthIcon(WQStringForKey(dic, QStringLiteral("userCertifyUrl")));
    return entry;
}

GXUserChatFriend GXUserChatFriend::chatFriendFromUser(const GXUser& user) {
    GXUserChatFriend entry;
    entry.setCode(user.code());
    entry.setUrlHead(user.urlHead());
    entry.setSex(user.sex());
    entry.setName(user.name());
    return entry;
}

// The whole text has to match, so a message such as "[图片]好看" counts as text and gives "1", as does
// an empty one.
QString GXUserChatFriend::lastMsgType() const {
    if (_lastMsg == QStringLiteral("[图片]")) return QStringLiteral("2");
    if (_lastMsg == QStringLiteral("[音频]")) return QStringLiteral("3");
    return QStringLiteral("1");
}
