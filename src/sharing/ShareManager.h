#pragma once

#include "sharing/CredentialObj.h"
#include "sharing/MenuActionView.h"
#include "sharing/ShareLibraries.h"
#include "sharing/ShareObj.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class AppAuthorize;
class ScriptedShareLibraries;
class Share;
class ShareManagerDelegate;
class UserAuthorize;
class ZulAuthorize;

namespace pf {
class ViewController;
}

// The share module: the social platforms registered with their keys from the build configuration,
// the credentials of the user's accounts on them, authorisation, sign-out and profiles, shares
// through the platforms' libraries or the campus platform's share service, the target picker and
// the editor. Platform type codes: 0 Renren, 1 WeChat moments, 2 WeChat, 3 Qzone, 4 QQ, 5 Sina
// Weibo; 3 and 4 share one credential, 1 and 2 need none. Everything runs on the main thread.
//
// Every answer of a platform is reported twice: to the request's block, then to the delegate. One
// request of each kind and platform is pending at a time; an authorisation answer
// counts only for the pending request of that platform whose state it carries.
class ShareManager final : public ShareLibraryReceiver, public MenuActionViewDelegate {
public:
    static constexpr char kCredentialsKey[] = "SDKCredentialKey";
    static constexpr char kErrorDomain[] = "ShareSDK";
    enum Platform { Renren = 0, WeChatMoments = 1, WeChat = 2, Qzone = 3, QQ = 4, SinaWeibo = 5 };

    using CredentialBlock = std::function<void(const CredentialObj& credential)>;
    using ProfileBlock = std::function<void(const QVariant& profile)>;
    using ShareBlock = std::function<void(const ShareObj& share)>;
    using ResultBlock = std::function<void(bool ok)>;

    static ShareManager& instance();
    ~ShareManager() override;

    // ---- Registration ------------------------------------------------------------------------------
    // The launch's registration: the share service (ecomServiceIP, no app key, the product code),
    // Sina Weibo, Renren, Qzone and QQ, WeChat, the platform access token, then the delegate.
    static void registerShareServiceWithDelegate(ShareManagerDelegate* delegate);
    void registerServiceIP(const QString& ip, const QString& appKey, const QString& domainKey);
    void registerZUL_AT(const QString& token);
    void registerSinaAppKey(const QString& appKey, const QString& appSecret, const QString& redirectURL);
    void registerRennAppID(const QString& appID, const QString& appKey, const QString& secretKey);
    void registerQzoneAppID(const QString& appID, const QString& appKey);
    void registerWeiXinAppID(const QString& appID, const QString& appDescription);
    void registerDelegate(ShareManagerDelegate* delegate) { _delegate = delegate; }
    void enableDebugMode(bool on);

    bool isRegistered() const { return _registered; }
    ShareManagerDelegate* delegate() const { return _delegate; }
    // The share service's base address.
    QString serviceHost() const { return _serviceIP; }
    QString serviceAppKey() const { return _serviceAppKey; }
    QString domainKey() const { return _domainKey; }
    QString zulAT() const { return _zulAT; }
    const QList<int>& supportArray() const { return _supportArray; }
    bool isSupport(int type) const { return _supportArray.contains(type); }
    bool isQQInstalled() const { return _libraries.qq->isInstalled(); }
    bool isWeChatInstalled() const { return _libraries.weChat->isInstalled(); }

    // Offers an opened address to each library in turn (Sina, Renren, QQ authorisation and
    // messages, WeChat); true when one took it.
    bool handleOpenURL(const QUrl& url);
    // Addresses handed over so far, oldest first.
    QList<QUrl> openedURLs() const { return _opened; }

    // The module's own toast: the text in a black box near the bottom for 1.5 s.
    static void showTip(const QString& text);
    // The module's debug log: silent (false) unless debug mode is on. Never given tokens or bodies.
    static bool ShareLog(const QString& line);

    // ---- Credentials and authorisation -------------------------------------------------------------
    const QList<CredentialObj>& bindArray() const { return _bindArray; }
    // WeChat (1, 2): always a new empty credential of that code. QQ (3, 4): the stored QQ-family
    // credential, its type set to the code asked (in memory only). Others: the stored one.
    std::optional<CredentialObj> credentialForType(int type);
    // Keeps the credential in place of the one of its platform or family and rewrites the store.
    void setCredentialObj(const CredentialObj& credential);
    // Forgets the stored credentials of the platform (3 and 4 together, 1 and 2 together).
    void deleteThird(int type);

    // Authorises with the platform; the block runs once on the main thread (WeChat at once, with
    // no token). A success stores the credential before the block runs.
    void loginTo(int type, CredentialBlock block);
    // Signs out; true when the platform confirmed, after which the stored credential of that
    // platform is forgotten (only when a block was given). WeChat answers false at once.
    void loginout(int type, std::function<void(bool)> completion);
    // The authorised user's profile as the platform gives it (a dictionary), or an invalid value.
    void getUserInfo(int type, ProfileBlock block);

    // ---- Sharing -----------------------------------------------------------------------------------
    // Sends the share: QQ, Qzone and WeChat through their libraries, Sina Weibo and Renren through
    // the share service. The block gets the share with `responseErr` set on failure.
    void shareTo(int type, ShareObj object, ShareBlock block);
    // The share ends as cancelled (code 1): the delegate hears it, no block is called.
    void cancelShareObject(ShareObj& object);
    // The image drawn stretched over exactly that size.
    static QImage rescaleImage(const QImage& image, const QSizeF& size);

    // The share service: posts to Renren or Sina Weibo, records a direct share (thirdparty 1 QQ,
    // 4 WeChat). The block is always called once, true when the service answered code 0.
    void shareToRenren(const AppAuthorize& app, const UserAuthorize& user, const ZulAuthorize& zul,
                       const Share& share, ResultBlock block);
    void putWeibo(const AppAuthorize& app, const UserAuthorize& user, const ZulAuthorize& zul,
                  const Share& share, ResultBlock block);
    void recordShare(int thirdparty, const AppAuthorize& app, const UserAuthorize& user,
                     const ZulAuthorize& zul, const Share& share, ResultBlock block);
    // Records a direct share that went out to `type` (1 to 4); others are not recorded.
    void recordDirectShare(int type, const ShareObj& share);

    // ---- The picker --------------------------------------------------------------------------------
    // The six targets (1, 2, 4, 3, 0, 5) over the whole window; `done` hears the share it starts.
    static void presentInController(pf::ViewController* controller, const ShareObj& object,
                                    ShareBlock done = {});
    void presentShareViewInController(pf::ViewController* controller, const QList<int>& shareTypes,
                                      const ShareObj& object, ShareBlock done = {});
    void presentShareViewInController(pf::ViewController* controller, const ShareObj& object);
    // A platform chosen in the picker.
    void clickMenuAction(MenuActionView* picker, int type) override;
    // The editor for Sina Weibo (5) or Renren (0), presented from the picker's screen.
    void presentEditor(int type, const ShareObj& object, ShareBlock done);
    pf::ViewController* parentViewController() const { return _parent.data(); }

    // ---- Libraries and tests -----------------------------------------------------------------------
    // The libraries answer this manager; the scriptable stand-in is installed until another is.
    void setLibraries(ShareLibraries libraries);
    // The desktop stand-ins of the run command (a consent sheet, QQ and WeChat installed).
    void useDesktopLibraries();
    // The scriptable stand-in when it is the one installed.
    ScriptedShareLibraries* scripted() const { return _scripted; }
    QObject* context() const { return _context.get(); }

    // A fresh manager (the store read again), with the scriptable stand-in.
    void resetForTesting();
    // What the stand-in answers next for a platform, and what the module was asked
    // ("loginTo:3", "getUserInfo:0", "loginout:5", "deleteThird:3").
    void scriptAuthorisation(int type, const CredentialObj& credential);
    void scriptProfile(int type, const QVariant& profile);
    const QStringList& recordedCalls() const { return _calls; }
    // The state of the platform's pending authorisation (empty: none pending).
    QString pendingAuthorisationState(int type) const { return _auth.value(family(type)).state; }

    // ShareLibraryReceiver
    void sinaAuthorizeResponse(int statusCode, const QString& accessToken, const QString& userID,
                               const QDateTime& expirationDate, const QString& state) override;
    void sinaRequestFinished(const QString& tag, bool ok) override;
    void renrenLogin(RenrenLogin outcome, const QString& userID, const QString& accessToken,
                     qint64 remainingSeconds, const QString& state) override;
    void renrenLoggedOut() override;
    void renrenUserInfo(bool ok, const QVariant& reply) override;
    void qqLogin(QQLogin outcome, const QString& accessToken, const QString& openId,
                 const QDateTime& expirationDate, const QString& state) override;
    void qqLoggedOut() override;
    void qqUserInfo(const std::optional<QVariantMap>& reply) override;
    void qqShareResponse(const QString& result, const QString& errorDescription) override;
    void weChatResponse(int errorCode) override;
    void standInAuthorisation(int type, const CredentialObj& credential, const QString& state) override;

    static int family(int type) { return type == 4 ? 3 : type == 2 ? 1 : type; }

private:
    ShareManager();
    void loadStore();
    void writeStore() const;
    void removeFamily(int type);
    void loginToSina();
    void loginToRenren();
    // The pending authorisation of the platform family of `type` with that state, taken out of its
    // slot; empty for a stray answer.
    struct PendingAuth {
        int type = 0;
        QString state;
        CredentialBlock block;
    };
    std::optional<PendingAuth> takeAuth(int familyType, const QString& state);
    void finishAuthorisation(PendingAuth pending, CredentialObj credential, bool tellDelegate = true);
    void finishSignOut(int familyType, bool ok);
    void finishProfile(int familyType, const QVariant& profile);
    void finishShare(std::optional<int> error, const QString& message = {});
    void sendToService(const QString& method, const QByteArray& body, ResultBlock block);

    // Registered configuration.
    bool _registered = false;
    bool _debug = false;
    QString _serviceIP, _serviceAppKey, _domainKey, _zulAT;
    QString _sinaAppKey, _sinaAppSecret, _sinaRedirectURI;
    QString _renrenAppID, _renrenAppKey, _renrenSecretKey;
    QString _tencentAppID, _tencentAppKey;
    QString _weixinAppID, _weixinAppDesc;
    bool _qqObjectMade = false;
    QList<int> _supportArray;
    ShareManagerDelegate* _delegate = nullptr;

    QList<CredentialObj> _bindArray;
    QHash<int, PendingAuth> _auth;                    // by platform family
    QHash<int, std::function<void(bool)>> _signOuts;  // by platform family
    struct PendingProfile {
        int type = 0;
        ProfileBlock block;
    };
    std::optional<PendingProfile> _profile;
    struct PendingShare {
        int serial = 0;
        ShareObj object;
        ShareBlock block;
    };
    std::optional<PendingShare> _share;
    int _shareSerial = 0;
    quint64 _stateSerial = 0;

    QPointer<pf::ViewController> _parent;
    ShareBlock _pickerDone;
    QList<QUrl> _opened;
    QStringList _calls;

    // Ties the module's requests and delayed answers; replaced on reset.
    std::unique_ptr<QObject> _context;
    ShareLibraries _libraries;
    ScriptedShareLibraries* _scripted = nullptr;
};
