#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One message of a private conversation (attached to its Chatter) or of a circle chat room
// (m_circleId set, attached to no conversation). Times are milliseconds since 1970.
struct ChatMsg {
    // Send states of m_needUpload.
    enum SendState : int {
        kSent = 0,         // sent (the peer confirmed it), or received
        kMediaStored = 1,  // picture or voice stored, upload not started
        kUploading = 2,
        kSendFailed = 3,  // no receipt in time, or the session could not start: offers a resend
        kUploadFailed = 4,
        kUploaded = 5,  // uploaded, body being sent
        kTextSending = 6,
    };

    qint64 rowId = 0;    // 0 until stored
    qint64 chatter = 0;  // row of the conversation; 0 for room messages
    qint64 sender = 0;   // room messages: row of the sender's Chatter
    QString m_msgType;   // "1" text, "2" picture, "3" voice (system cards keep the server's)
    QString m_msgContent;
    QString m_fid;
    qint64 m_msgTime = 0;
    qint64 m_recvTime = 0;
    QString m_senderId;
    QString m_audioDuration;
    int m_needUpload = kSent;
    bool isHello = false;
    QString m_circleId;
    int m_isManager = 0;
    bool m_flagRead = false;
    QString m_productCode;
    int smType = 0;
    int smParseType = 0;
    QString smTitle, smContent, smImageurl, smURL;
    int smFans = 0, smMembers = 0;
    // Post count of circle and user cards; price of goods and order cards, cents kept.
    double smPosts = 0;
    QByteArray planeData;
    // The stanza id the message travels under: own messages keep theirs for resends, received
    // ones keep the sender's so that a message delivered twice is stored once.
    QString m_stanzaId;
};

Q_DECLARE_METATYPE(ChatMsg)
