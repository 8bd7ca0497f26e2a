#pragma once

#include "services/ChatSessionAccess.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// The chat session the application delegate holds: the XMPP stream with its connection, presence
// and reconnection. The shell drives it through this interface; the session asks
// GXChatSessionHost whether it may reconnect and hands notices to it. The shell registers it with
// the application context (as ChatSessionAccess).
class GXChatSession : public ChatSessionAccess {
public:
    ~GXChatSession() override = default;

    // Builds a new stream with host and port of the build configuration (keep-alive 180 s,
    // reconnection every 10 s).
    virtual void setupStream() = 0;
    // Stops and releases the stream.
    void teardownStream() override = 0;
    // Connects as the stored "username" with the stored "chatkey"; does nothing unless both are
    // stored. Returns whether a connection attempt started.
    virtual bool connect() = 0;
    // Presence "unavailable", then disconnects.
    virtual void disconnect() = 0;
    virtual void goOnline() = 0;
    virtual void goOffline() = 0;
    // Whether the network is reachable and the stream fully connected; without a network the
    // stream's own state is not asked. Safe from any thread.
    bool isConnected() const;
    // Whether the device has a network at all (reachable without a connection to set up first).
    static bool connectedToNetwork();

protected:
    // The stream's own state: fully connected (and authenticated).
    virtual bool isStreamConnected() const = 0;
};

class GXIMMessage;

// What the chat session needs of the application shell.
class GXChatSessionHost {
public:
    virtual ~GXChatSessionHost() = default;
    // Asked before every automatic reconnection; set after a successful authentication.
    virtual bool shouldReconnect() const = 0;
    virtual void setShouldReconnect(bool reconnect) = 0;
    // The reminder gate of chat messages (at most one reminder every 2 s).
    virtual bool canTip() const = 0;
    virtual void setCanTip(bool canTip) = 0;
    // Opens the gate again; the session calls it 2 s after a reminder (kEnableTipDelayMs).
    virtual void enableTip() = 0;
    // A notice from the notice account, parsed from a chat message body.
    virtual void handleNotice(const std::shared_ptr<GXIMMessage>& notice) = 0;
    // The JSON body of a notice message; the shell reads it into a notice and handles it.
    virtual void handleNoticeBody(const QVariantMap& body) = 0;
    // The server ended the chat stream because the account logged in elsewhere; the session does
    // not reconnect by itself until connect() is called again.
    virtual void chatSessionReplaced() {}
    // Received messages could not be stored (the disk is full): the server keeps them and sends
    // them again once the store writes (the session asks for them by itself). Called once, and
    // again only after messages were stored since.
    virtual void chatMessagesNotSaved() {}

    static constexpr qint64 kEnableTipDelayMs = 2000;
};
