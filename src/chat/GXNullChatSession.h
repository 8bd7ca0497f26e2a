#pragma once

#include "chat/GXChatSession.h"

#include <QStringList>

// A chat session that connects nowhere: it keeps the order of the calls it was asked for and
// answers "not connected". Stands in until the XMPP session is built, and in tests of the shell.
class GXNullChatSession final : public GXChatSession {
public:
    void setupStream() override { _calls << QStringLiteral("setupStream"); }
    void teardownStream() override { _calls << QStringLiteral("teardownStream"); }
    bool connect() override;
    void disconnect() override { _calls << QStringLiteral("disconnect"); }
    void goOnline() override { _calls << QStringLiteral("goOnline"); }
    void goOffline() override { _calls << QStringLiteral("goOffline"); }
    bool isConnected() const override { return false; }

    QStringList calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

private:
    QStringList _calls;
};
