#pragma once

#include "users/GXUser.h"

// One entry of the community server's chat-friend list: a user with the last message of the
// server-side conversation. Archives only the user's fields.
class GXUserChatFriend : public GXUser {
public:
    // None for anything that is not a dictionary.
    static std::optional<GXUserChatFriend> chatFriendFromDic(const QVariant& dic);
    static GXUserChatFriend chatFriendFromDic(const QVariantMap& dic);
    // Code, avatar address, sex and name copied.
    static GXUserChatFriend chatFriendFromUser(const GXUser& user);

    // "[图片]" for a picture, "[音频]" for voice.
    const QString& lastMsg() const { return _lastMsg; }
    void setLastMsg(const QString& text) { _lastMsg = text; }
    // Milliseconds since 1970 in decimal, as the server sends it.
    const QString& lastMsgTime() const { return _lastMsgTime; }
    void setLastMsgTime(const QString& time) { _lastMsgTime = time; }
    // "2" when the partner sent the last message.
    const QString& flagRS() const { return _flagRS; }
    void setFlagRS(const QString& flag) { _flagRS = flag; }
    // "1" deleted on the server, "0" live.
    const QString& flagDel() const { return _flagDel; }
    void setFlagDel(const QString& flag) { _flagDel = flag; }
    // "2" picture, "3" voice, else "1" (text).
    QString lastMsgType() const;

private:
    QString _lastMsg;
    QString _lastMsgTime;
    QString _flagRS;
    QString _flagDel;
};
