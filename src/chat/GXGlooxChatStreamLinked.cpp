// Compiled into each program that links the gloox stream (test programs): its chat sessions make
// their streams with the linked code, and client() reaches the gloox client of the current one.
#include "chat/GXChatStreamLoader.h"
#include "chat/GXGlooxChatStream.h"
#include "chat/GXXMPPChatSession.h"

gloox::Client* GXXMPPChatSession::client() const {
    const auto* stream = dynamic_cast<const GXGlooxChatStream*>(_stream.get());
    return stream ? stream->client() : nullptr;
}

namespace {

[[maybe_unused]] const bool glooxStreamLinked = [] {
    GXChatStreamLoader::useLinked(&GXGlooxChatStream::create);
    return true;
}();

}  // namespace
