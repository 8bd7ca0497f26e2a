#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class ShareManagerDelegate;

// A social platform's credential after an authorisation: the user's id on the platform, the
// access token and its expiry, or the error of a failed authorisation (code 0: cancelled).
struct CredentialObj {
    struct Error {
        QString domain = QStringLiteral("ShareSDK");
        int code = 0;
    };
    int type = 0;
    QString accessToken;
    QString userID;
    QDateTime expirationDate;
    std::optional<Error> err;
};

// The share module: the social platforms registered with their keys from the build configuration,
// and the hand-over of addresses the platforms open the application with.
class ShareManager final {
public:
    static ShareManager& instance();

    // Registers the share service (service address and product code) and the platforms' keys;
    // the delegate is not owned.
    static void registerShareServiceWithDelegate(ShareManagerDelegate* delegate);

    // Offers an opened address to each platform in turn; true when one took it.
    bool handleOpenURL(const QUrl& url);

    bool isRegistered() const { return _registered; }
    ShareManagerDelegate* delegate() const { return _delegate; }
    QString serviceHost() const { return _serviceHost; }
    // Addresses handed over so far, oldest first.
    QList<QUrl> openedURLs() const { return _opened; }

    void resetForTesting();

    // ---- Social-platform accounts --------------------------------------------------------------
    // Platform types: 0 Renren, 1 and 2 WeChat, 3 QQ, 4 Qzone, 5 Sina Weibo. No platform client
    // library is linked on the desktop: the answers are the ones scripted below (a failed
    // authorisation, no profile, until scripted), and every call is recorded.
    static constexpr char kCredentialsKey[] = "SDKCredentialKey";

    using CredentialBlock = std::function<void(const CredentialObj& credential)>;
    using ProfileBlock = std::function<void(const QVariant& profile)>;

    // Authorises with the platform; the block runs once on the main thread, later. A success
    // stores the credential.
    void loginTo(int type, CredentialBlock block);
    // The authorised user's profile as the platform gives it (a dictionary), or an invalid value
    // without a stored credential or profile.
    void getUserInfo(int type, ProfileBlock block);
    std::optional<CredentialObj> credentialForType(int type) const;
    // Ends the platform's authorisation; WeChat (1, 2) has none and answers false at once.
    void loginout(int type, std::function<void(bool)> completion);
    // Forgets the stored credentials of the platform (3 and 4 together, 1 and 2 together).
    void deleteThird(int type);

    // What the stand-in answers next for a platform, and what it was asked ("loginTo:3", ...).
    void scriptAuthorisation(int type, const CredentialObj& credential) {
        _scriptedLogins[type] = credential;
    }
    void scriptProfile(int type, const QVariant& profile) { _scriptedProfiles[type] = profile; }
    const QStringList& recordedCalls() const { return _calls; }

private:
    void storeCredentials() const;

    ShareManager() = default;
    bool _registered = false;
    ShareManagerDelegate* _delegate = nullptr;
    QString _serviceHost;
    QString _productCode;
    QList<QUrl> _opened;
    QHash<int, CredentialObj> _scriptedLogins;
    QHash<int, QVariant> _scriptedProfiles;
    QList<CredentialObj> _credentials;
    QStringList _calls;
};
