/*
 * Turns the decoded body of a chat notice into a message object by copying each known key through
 * its setter as text.
 */
#include "kit/GXIMMessage.h"

#include <QVariantMap>

std::shared_ptr<GXIMMessage> GXIMMessage::imMessageFromDic(const QVariant& dic) {
    // The type must be exactly QVariantMap. An empty map passes and gives a notice with all fields
    // null.
    if (!dic.isValid() || dic.isNull() || dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto msg = std::make_shared<GXIMMessage>();
    // Values are converted with toString, so a number 5 arrives as "5".
    auto read = [&map](const char* key, void (GXIMMessage::*setter)(const QString&), GXIMMessage* m) {
        const auto it = map.constFind(QString::fromLatin1(key));
        if (it == map.constEnd() || !it->isValid() || it->isNull()) return;
        (m->*setter)(it->toString());
    };
    read("type", &GXIMMessage::setType, msg.get());
    read("message", &GXIMMessage::setMessage, msg.get());
    read("url", &GXIMMessage::setStrurl, msg.get());
    read("codeUser", &GXIMMessage::setUsercode, msg.get());
    read("nameUser", &GXIMMessage::setUsername, msg.get());
    read("longitude", &GXIMMessage::setLongitude, msg.get());
    read("latitude", &GXIMMessage::setLatitude, msg.get());
    read("timestamp", &GXIMMessage::setTimestamp, msg.get());
    return msg;
}
