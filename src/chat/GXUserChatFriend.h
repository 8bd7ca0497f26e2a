#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// One entry of the community server's chat-friend list.
struct GXUserChatFriend {
    QString code;            // codeUser
    QString name;            // nameUser
    int sex = 0;             // codeSex (2 female)
    QString urlHead;         // iconUser
    QString urlAuthIcon;     // userCertifyUrl; empty for uncertified users
    QString lastMsg;         // "[图片]" for a picture, "[音频]" for voice
    qint64 lastMsgTime = 0;  // lastTimestamp, milliseconds since 1970
    QString flagRS;          // "2" when the partner sent the last message
    QString flagDel;         // "1" deleted, "0" exists
    QString lastMsgType;     // derived: "2" picture, "3" voice, else "1"

    // None for anything that is not a dictionary with a user code.
    static std::optional<GXUserChatFriend> chatFriendFromDic(const QVariant& dic);
};
