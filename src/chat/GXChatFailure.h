#pragma once

#include <QString>

// How a community call of the chat screens ended: none, the network, or a refused envelope (its
// message kept). True when the call failed.
struct GXChatFailure {
    enum class Layer { None, Network, Envelope };
    Layer layer = Layer::None;
    QString message;

    explicit operator bool() const { return layer != Layer::None; }
    static GXChatFailure network() { return {Layer::Network, {}}; }
    static GXChatFailure refused(const QString& message) { return {Layer::Envelope, message}; }
};
