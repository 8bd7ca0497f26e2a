#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

// What the push registration tells its delegate. Both are optional.
class TARVELPushDelegate {
public:
    virtual ~TARVELPushDelegate() = default;
    virtual void tarvelPushDidFinishingWithData(const QByteArray& data) {}
    virtual void tarvelPushDidFailedWithError(const QString& error) {}
};

// Registers the device token of the push-notification service with the campus platform's push
// service: one form POST "token=...&codeApp=...&clientSecret=..." to the registration URL.
class TARVELPush final : public QObject {
    Q_OBJECT
public:
    // No answer within this time counts as a network failure.
    static constexpr double kTimeOutSeconds = 60.0;

    // The application context's registration.
    static TARVELPush& sharedPush();
    static void setServiceURL(const QUrl& url) { sharedPush()._serviceURL = url; }
    // With an empty token: logs "token is empty" and does nothing else. Otherwise sets the
    // delegate (not owned) and registers.
    static void registWithToken(const QByteArray& token, const QString& appCode, const QString& clientKey,
                                TARVELPushDelegate* delegate);

    QUrl serviceURL() const { return _serviceURL; }
    void setDelegate(TARVELPushDelegate* delegate) { _delegate = delegate; }
    void methodRegister(const QByteArray& token, const QString& appCode, const QString& clientKey);
    // Stops a running registration without telling the delegate.
    void cancel() { stop(); }
    ~TARVELPush() override;

    // The token as the platform describes binary data: "<" + hexadecimal in groups of four bytes
    // separated by blanks + ">".
    static QString tokenDescription(const QByteArray& token);
    // The registration body (ASCII, not escaped).
    static QByteArray registrationBody(const QByteArray& token, const QString& appCode,
                                       const QString& clientKey);

private:
    friend class ApplicationContext;
    TARVELPush() = default;
    void finished();
    void stop();

    QUrl _serviceURL;
    TARVELPushDelegate* _delegate = nullptr;
    QByteArray _buffer;
    QNetworkReply* _reply = nullptr;
    quint64 _timeoutId = 0;
    bool _timedOut = false;
};
