#pragma once

#include <QString>

class GXChatInbox;
class GXChatMediaSender;
class GXChatOutbox;
class GXChatSession;
class GXChatStore;

// The chat machinery the shell owns, as the chat screens reach it. The shell sets it when the
// chat session is set up and clears it when the session goes; a screen asks for it when it acts
// and copes with any part missing (no session yet: sends fail at once and offer a resend).
struct GXChatServices {
    GXChatStore* store = nullptr;
    GXChatInbox* inbox = nullptr;
    GXChatOutbox* outbox = nullptr;
    GXChatMediaSender* media = nullptr;
    GXChatSession* session = nullptr;

    // The current application context's table (ApplicationContext::part).
    static GXChatServices& shared();
    // The current user's code (the stored "username").
    static QString currentUser();
};
