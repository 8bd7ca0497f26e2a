#pragma once

#include <QIODevice>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <utility>

// Bounds what the network layer holds of a reply that this side has not read yet: once that much
// waits, the connection stops reading from its socket until the reader catches up, so a reply that
// streams faster than it is read stays on the wire instead of piling up in memory.
//
// When the bound reaches the connection matters: it must be there before the server can answer,
// whatever this thread is busy with, and it must not come while the connection is still waiting
// for the request's body (the connection is then not reused). A request without a body sets it
// as the request starts (now and again on the request's first turn of the loop). A request with a
// body sends it through a RequestBody, which sets the bound on the turn right after this thread
// has handed the connection the body's last bytes: the server cannot answer before it has them.
inline void limitReplyReadBuffer(QNetworkReply* reply, qint64 bytes) {
    reply->setReadBufferSize(bytes);
    QMetaObject::invokeMethod(
        reply, [reply, bytes] { reply->setReadBufferSize(bytes); }, Qt::QueuedConnection);
}

// A request body that tells when its last bytes have been taken (on the thread that sent it), and
// that goes out once only. When a connection closes after the request went out and before its
// reply came, the network layer sends the request again on a new connection, rewinding the body
// first; the server may well have carried out the first one (an order placed, a post published).
// Once its last bytes have been taken (an empty body: from the start) the body refuses to rewind,
// so the request ends in an error (QNetworkReply::ContentReSendError) instead: a change fails and
// the student may ask again; a read is asked once more by its transport (RequestEffect).
class RequestBody final : public QIODevice {
public:
    explicit RequestBody(QByteArray data, QObject* parent = nullptr)
        : QIODevice(parent), _data(std::move(data)), _taken(_data.isEmpty()) {
        open(QIODevice::ReadOnly);
    }
    // Bounds the reply's unread part once the body is out (see above): at once when there is
    // nothing left to wait for (an empty body, or one already taken).
    void limitReplyOnceSent(QNetworkReply* reply, qint64 bytes) {
        _reply = reply;
        _bound = bytes;
        if (_data.isEmpty() || _taken) boundReply();
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return _data.size(); }
    bool reset() override { return !_taken && QIODevice::reset(); }
    bool seek(qint64 position) override {
        // Only forward once the whole body has gone out.
        return (!_taken || position >= pos()) && QIODevice::seek(position);
    }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 from = pos();
        const qint64 count = std::min<qint64>(max, _data.size() - from);
        if (count <= 0) return from >= _data.size() ? -1 : 0;
        std::memcpy(out, _data.constData() + from, size_t(count));
        if (from + count >= _data.size() && !std::exchange(_taken, true)) boundReply();
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // On the sending thread's next turn (dropped if the reply goes first).
    void boundReply() {
        if (!_reply) return;
        QMetaObject::invokeMethod(
            _reply.data(), [reply = _reply.data(), bytes = _bound] { reply->setReadBufferSize(bytes); },
            Qt::QueuedConnection);
    }

    QByteArray _data;
    QPointer<QNetworkReply> _reply;
    qint64 _bound = 0;
    bool _taken = false;
};
