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
    // Test control: the stream's state the session reports.
    void setStreamConnectedForTesting(bool connected) { _streamConnected = connected; }

    QStringList calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

protected:
    bool isStreamConnected() const override { return _streamConnected; }

private:
    QStringList _calls;
    bool _streamConnected = false;
};
