#include "chat/GXChatSession.h"

#include "platform/Reachability.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatSession, "campus.chat.session")

bool GXChatSession::connectedToNetwork() { return pf::Reachability::shared().isReachable(); }

bool GXChatSession::isConnected() const {
    if (!connectedToNetwork()) {
        qCInfo(lcChatSession) << "断网了";
        return false;
    }
    return isStreamConnected();
}
