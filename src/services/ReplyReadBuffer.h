#pragma once

#include <QNetworkReply>

// Bounds what the network layer holds of a reply that this side has not read yet: once that much
// waits, the connection stops reading from its socket until the reader catches up, so a reply that
// streams faster than it is read stays on the wire instead of piling up in memory.
//
// The bound reaches the connection only once the request has started; a request with a body
// starts on a later turn of its thread's loop, so the bound is set now and again on that turn.
inline void limitReplyReadBuffer(QNetworkReply* reply, qint64 bytes) {
    reply->setReadBufferSize(bytes);
    QMetaObject::invokeMethod(
        reply, [reply, bytes] { reply->setReadBufferSize(bytes); }, Qt::QueuedConnection);
}
