#pragma once

#include "peers/ThriftTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

namespace peers {

// The campus platform's share service ("/service/oShareService?_m=…") on a ThriftTestServer: Sina
// Weibo and Renren shares and the record of direct shares. Everything received is kept (the
// operation, the "ZUL_AT" cookie, the form parts decoded in order, the raw body); the answer is
// {"code":0} unless set otherwise. The request log names each answer as the client reads it:
// "accepted" (code 0) or "refused". Handlers run on the server's thread; the state is behind a lock.
class SharePeer final {
public:
    static constexpr char kService[] = "oShareService";

    enum class Answer { Code0, Code1, NoCode, Empty, Junk, Dropped };

    struct Received {
        QString operation;                     // the "_m" query item
        QByteArray zulAT;                      // the "ZUL_AT" cookie
        QList<QPair<QString, QString>> parts;  // decoded, in order
        QByteArray body;
        QString part(const QString& name) const;
        QStringList partNames() const;
    };

    explicit SharePeer(ThriftTestServer& server);
    ~SharePeer();
    void setAnswer(Answer answer);
    // While held, a share is received and recorded at once but its answer waits until
    // releaseAnswers() (or 30 s), so a test can look at the client while its share runs.
    void holdAnswers();
    void releaseAnswers();
    QList<Received> received() const;
    QList<Received> received(const QString& operation) const;
    void clear();

private:
    ThriftTestServer& _server;
    mutable QMutex _lock;
    QWaitCondition _released;
    bool _holding = false;
    Answer _answer = Answer::Code0;
    QList<Received> _received;
};

}  // namespace peers
