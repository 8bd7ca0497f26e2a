/*
 * Notes each connection request and always refuses it, opening nothing.
 */
#include "chat/GXNullChatSession.h"

bool GXNullChatSession::connect() {
    _calls << QStringLiteral("connect");
    return false;
}
