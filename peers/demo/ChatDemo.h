#pragma once

#include "peers/HttpTestServer.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace peers::demo {

// Sends body from a logged-in relay user or the chat partner (by user code) to a user code, as
// "/demo/chat/send" does; false while that sender is offline.
bool sendChatFrom(const QString& from, const QString& to, const QVariantMap& body);

// While set, the chat-friend list answers this reply instead (a dropped connection, a refusal).
void setChatFriendsFault(std::optional<HttpTestServer::Reply> fault);

}  // namespace peers::demo
