#pragma once

#include "chat/GXChatStream.h"

#include <memory>

// Makes the chat session's streams: with the gloox implementation where the program links it (test
// programs, see useLinked), otherwise from the module campus_chat_stream, loaded the first time a
// stream is needed, from the program's module folder (pf::Bundle).
class GXChatStreamLoader {
public:
    // A new stream, or none where the module cannot be loaded.
    static std::unique_ptr<GXChatStream> make(const GXChatStream::Settings& settings);
    // Streams are made by create instead of the module's (a program that links the implementation).
    static void useLinked(CampusChatStreamCreate create);
    // The module is looked for at path alone (tests); an empty path restores the usual places.
    static void setModuleForTesting(const QString& path);
    // A keep-alive on the application clock, its calls grouped under target.
    static GXChatStream::KeepAliveClock applicationClock(const void* target);
};
