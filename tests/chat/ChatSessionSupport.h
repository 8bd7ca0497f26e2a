#pragma once

// What the XMPP session tests share: a shell that records what the session asks of it, and the
// configuration of a chat server on a port.
#include "chat/GXChatSession.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class GXIMMessage;

namespace chat_session_testing {

// What the session asks of the shell, recorded.
class FakeHost final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return reconnect; }
    void setShouldReconnect(bool value) override { reconnect = value; }
    bool canTip() const override { return tip; }
    void setCanTip(bool value) override { tip = value; }
    void enableTip() override { tip = true; }
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap& body) override { notices << body; }
    void chatSessionReplaced() override { ++replaced; }

    bool reconnect = false;
    int replaced = 0;
    bool tip = true;
    QList<QVariantMap> notices;
};

// The chat settings of a configuration for a server on this port.
inline QVariantMap chatConfiguration(quint16 port) {
    return {{"chatdomain", "localhost"},
            {"chatserver", "127.0.0.1"},
            {"chatport", QString::number(port)},
            {"tarvelproductcode", "p42"}};
}

}  // namespace chat_session_testing
