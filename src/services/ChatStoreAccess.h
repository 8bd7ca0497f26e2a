#pragma once

#include "services/ChatPartnerRecord.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The chat store as the look-ups of DatabaseManager use it; the chat store implements it and the
// application sets it on DatabaseManager when the store is up.
class ChatStoreAccess {
public:
    virtual ~ChatStoreAccess() = default;
    // Partners whose user code equals code, in fetch order; nullopt when the fetch failed.
    virtual std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) = 0;
    // A new partner inserted in the store (unsaved).
    virtual std::shared_ptr<ChatPartnerRecord> insertChatter() = 0;
    virtual bool save() = 0;
    // Chat-room messages of the circle whose read flag is 0.
    virtual int countUnreadCircleMessages(const QString& circleId) = 0;
};
