#pragma once

#include "chat/GXChatSession.h"

#include <QVariantMap>

#include <memory>

// A chat session's host for tests: no tips, no notices (the bodies handed to it are kept, unread),
// and a reconnection answer fixed when made.
class QuietChatHost final : public GXChatSessionHost {
public:
    explicit QuietChatHost(bool reconnect = false) : _reconnect(reconnect) {}
    bool shouldReconnect() const override { return _reconnect; }
    void setShouldReconnect(bool) override {}
    bool canTip() const override { return false; }
    void setCanTip(bool) override {}
    void enableTip() override {}
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap& body) override { noticeBodies << body; }
    QList<QVariantMap> noticeBodies;

private:
    bool _reconnect;
};
