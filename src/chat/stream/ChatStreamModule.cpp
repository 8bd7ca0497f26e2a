// The chat stream module: the XMPP stream on gloox with its TLS on OpenSSL, loaded by
// GXChatStreamLoader the first time the chat session connects (see chat/GXChatStream.h).
#include "chat/GXGlooxChatStream.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT GXChatStream* campus_chat_stream_create(const GXChatStream::Settings& settings) {
    return GXGlooxChatStream::create(settings);
}
