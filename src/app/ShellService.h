#pragma once

#include "app/GXVersion.h"
#include "app/SysNotice.h"
#include "services/PendingCall.h"
#include "services/ServiceFailure.h"

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class GXUserCenterModel;
class QObject;

// The shell's requests of the community service: the automatic login, the current user, the
// splash picture, the system notices, the version check, the voice-message rules, the terminal
// registration, the device report and the push binding. Each call names its URL, its fields in
// wire order, its session check and which envelopes answer; `done(result, failure)` runs once on the
// main thread and never after `owner` is destroyed (the request is then cancelled). The calls
// without an owner are reports nobody waits for.
class ShellService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    // --- the automatic login ---
    struct LoginForm {
        QString imei;
        QString name;
        QString password;  // in the clear: it only goes on the wire
        QString token;
        QString numVersion;
    };
    struct Login {
        QVariantMap data;               // "codeUser", "key", …
        QList<QNetworkCookie> cookies;  // the reply's cookies, then the ones the request carried
    };
    // POST of the community login; any envelope with "state" true answers (its "status" is not read).
    // Only an envelope refuses (an Envelope failure); a body without one fails as a Reply failure.
    static PendingCall login(const QObject* owner, const LoginForm& form, Done<Login> done);

    // --- the current user ---
    using CurrentUser = std::unique_ptr<GXUserCenterModel>;
    // The user centre's main record; a reply without data answers with no model.
    static PendingCall currentUser(const QObject* owner, Done<CurrentUser> done);
    // Reads a reply body of currentUser as the call does.
    static ServiceFailure readCurrentUser(const QByteArray& body, CurrentUser& user);

    // --- the voice-message rules ---
    // The "data" object ("grade", "prompt", "instructions", "seconds").
    static PendingCall audioGrade(const QObject* owner, Done<QVariantMap> done);

    // --- the splash picture ---
    // The address of the latest splash picture ("data.path"; empty when there is none any more).
    static PendingCall latestSplash(const QObject* owner, double timeoutSeconds, Done<QString> done);

    // --- system notices and the version check ---
    // The notices published after timestamp, oldest first (none when the count is 0).
    static PendingCall systemNotices(const QObject* owner, const QString& timestamp,
                                     Done<QList<SysNotice>> done);
    // What the service offers for this version (nothing when the reply names none).
    static PendingCall checkVersion(const QObject* owner, const QString& version, double timeoutSeconds,
                                    Done<std::optional<GXVersion>> done);

    // --- registration and reports ---
    struct Device {
        QString device;
        QString numVersion;
        QString os;
        QString imei;
    };
    // The terminal registration; the "data" object ("isUserReg", "isTermReg").
    static PendingCall registerTerminal(const QObject* owner, const Device& device, Done<QVariantMap> done);
    struct DeviceReport {
        QString mobileOperator;
        QString net;
        QString resolution;
        QString device;
        QString os;
        QString numVersion;
    };
    // The device report; nobody waits for it.
    static void reportDevice(const DeviceReport& report);
    struct TerminalEnvironment {
        int deviceType = 0;  // 2 a tablet, 3 a phone
        QString model;
        qint32 screenWidth = 0;  // in pixels
        qint32 screenHeight = 0;
        QString os;
        QString clientVersion;
        bool cellular = false;
        QString deviceId;   // the digest of the device's address
        QString pushToken;  // the push token in hexadecimal, or empty
    };
    // The terminal environment, to the identity service (the Thrift hub's logSessionTerminal);
    // nobody waits for it.
    static void reportTerminal(const TerminalEnvironment& environment);
    // Binds the push token to the user; nobody waits for it.
    static void bindPush(const QString& token, const QString& userCode);
};
