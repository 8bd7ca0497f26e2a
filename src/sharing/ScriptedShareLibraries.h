#pragma once

#include "sharing/CredentialObj.h"
#include "sharing/ShareLibraries.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

// The scriptable stand-in for the four platform libraries (tests and the unconfigured desktop).
// Every answer comes later on the main loop. Unscripted, an authorisation fails (a credential
// with error code -1), a profile is none, sign-outs are confirmed, QQ and WeChat are installed
// and every message they are sent is answered as shared.
class ScriptedShareLibraries final : public std::enable_shared_from_this<ScriptedShareLibraries> {
public:
    ScriptedShareLibraries(ShareLibraryReceiver* receiver, QObject* context);
    static ShareLibraries libraries(std::unique_ptr<ScriptedShareLibraries> owner);

    // The credential answered to an authorisation of the platform of `type` (3 and 4 alike).
    void scriptCredential(int type, const CredentialObj& credential) { _credentials[type] = credential; }
    void scriptProfile(int type, const QVariant& profile) { _profiles[type] = profile; }

    // The library's own answers for the next authorisation (they win over a scripted credential).
    struct SinaAnswer {
        int statusCode = 0;
        QString accessToken, userID;
        QDateTime expirationDate;
    };
    struct RenrenAnswer {
        ShareLibraryReceiver::RenrenLogin outcome = ShareLibraryReceiver::RenrenLogin::Succeeded;
        QString userID, accessToken;
        qint64 remainingSeconds = 0;
    };
    struct QQAnswer {
        bool refuseToStart = false;
        ShareLibraryReceiver::QQLogin outcome = ShareLibraryReceiver::QQLogin::LoggedIn;
        QString accessToken, openId;
        QDateTime expirationDate;
    };
    std::optional<SinaAnswer> sinaAnswer;
    std::optional<RenrenAnswer> renrenAnswer;
    std::optional<QQAnswer> qqAnswer;
    // Answers nothing to authorisations (the user never comes back).
    bool silent = false;

    bool sinaLogoutOk = true;
    bool qqInstalled = true;
    bool weChatInstalled = true;
    bool qqRefusesProfile = false;
    int qqSendResult = 0;                          // the library's immediate result
    QString qqAnswerResult = QStringLiteral("0");  // then its answer, with
    QString qqAnswerDescription;
    bool weChatSends = true;
    int weChatAnswer = 0;

    // What the libraries were asked, in order ("sina.authorize", "qq.send:qzone", ...), the state
    // of the last authorisation, the last messages and the Sina sign-out's token.
    QStringList calls;
    QString lastState;
    QQMessage lastQQ;
    WeChatMessage lastWeChat;
    QString sinaLogoutToken;
    QStringList registrations;  // "sina:<key>", "renren:<id>:<scope>", "qq:<id>", "wechat:<id>"
    QStringList opened;         // "<library>:<address>" for each address a library was offered

    // Internals used by the library objects.
    void later(std::function<void()> answer);
    ShareLibraryReceiver* receiver() const { return _receiver; }
    std::optional<CredentialObj> credentialFor(int type) const;
    QVariant profileFor(int type) const { return _profiles.value(type); }
    bool hasProfile(int type) const { return _profiles.contains(type); }

private:
    ShareLibraryReceiver* _receiver;
    QPointer<QObject> _context;
    QHash<int, CredentialObj> _credentials;
    QHash<int, QVariant> _profiles;
};
