/*
 * Signs the user in to and out of the social platforms, keeps the credentials and fetches
 * profiles. A request parks its block under its platform family and calls the platform's library;
 * the later answer arrives in a receiver method, which takes the block out and calls it. An
 * authorisation without an error puts its credential in the in-memory list, which is written to
 * the user defaults whenever an entry is added or removed here. Registration hands the keys to the
 * libraries in place at that moment, so the libraries have to be chosen before it.
 */
#include "sharing/ShareManager.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "sharing/DesktopShareLibraries.h"
#include "sharing/ScriptedShareLibraries.h"
#include "sharing/ShareManagerDelegate.h"
#include "sharing/SharingService.h"

#include <QLoggingCategory>
#include <QUuid>

namespace {

Q_LOGGING_CATEGORY(lcShare, "campus.sharing")

const QString kRenrenScope = QStringLiteral(
    "read_user_blog read_user_photo read_user_status read_user_album read_user_comment read_user_share "
    "publish_blog publish_share send_notification photo_upload status_update create_album publish_comment "
    "publish_feed operate_like");

const QStringList kQQPermissions = {"get_user_info",
                                    "get_simple_userinfo",
                                    "add_album",
                                    "add_idol",
                                    "add_one_blog",
                                    "add_pic_t",
                                    "add_share",
                                    "add_topic",
                                    "check_page_fans",
                                    "del_idol",
                                    "del_t",
                                    "get_fanslist",
                                    "get_idollist",
                                    "get_info",
                                    "get_other_info",
                                    "get_repost_list",
                                    "list_album",
                                    "upload_pic",
                                    "get_vip_info",
                                    "get_vip_rich_info",
                                    "get_intimate_friends_weibo",
                                    "match_nick_tips_weibo"};

// Builds the answer for an authorisation that brought no credential: just the platform and an
// error. finishAuthorisation stores nothing once err is set. The callers in this file pass 0 for a
// cancelled login, 1 for a failed one and 2 for a failed Renren login.
CredentialObj failed(int type, int code) {
    CredentialObj credential;
    credential.type = type;
    credential.err = CredentialObj::Error{QString::fromLatin1(ShareManager::kErrorDomain), code};
    return credential;
}

}  // namespace

ShareManager& ShareManager::instance() {
    static ShareManager manager;
    return manager;
}

// Construction and reset share one path, so a fresh manager starts with the scripted libraries
// until others are set. Nothing reached from here may call instance() or ShareLog(), because the
// static object in instance() is still being constructed.
ShareManager::ShareManager() { resetForTesting(); }

ShareManager::~ShareManager() = default;

void ShareManager::resetForTesting() {
    _registered = false;
    _debug = false;
    _serviceIP = _serviceAppKey = _domainKey = _zulAT = QString();
    _sinaAppKey = _sinaAppSecret = _sinaRedirectURI = QString();
    _renrenAppID = _renrenAppKey = _renrenSecretKey = QString();
    _tencentAppID = _tencentAppKey = _weixinAppID = _weixinAppDesc = QString();
    _qqObjectMade = false;
    _supportArray.clear();
    _delegate = nullptr;
    // Waiting blocks are dropped without being called, so whoever asked before the reset hears
    // nothing.
    _auth.clear();
    _signOuts.clear();
    _profile.reset();
    _share.reset();
    _parent = nullptr;
    _pickerDone = {};
    _opened.clear();
    _calls.clear();
    // Requests and delayed answers of the old manager end with their context.
    _context = std::make_unique<QObject>();
    // The scripted libraries are given the context for their delayed answers, so the new context
    // has to exist before they are made.
    auto scripted = std::make_unique<ScriptedShareLibraries>(this, _context.get());
    ScriptedShareLibraries* raw = scripted.get();
    setLibraries(ScriptedShareLibraries::libraries(std::move(scripted)));
    // Set only after setLibraries(), which clears _scripted. The pointer does not own the object,
    // whose ownership went into the libraries with the move above.
    _scripted = raw;
    // Stored credentials outlive a reset: the list is read again from the user defaults.
    loadStore();
}

void ShareManager::setLibraries(ShareLibraries libraries) {
    _libraries = std::move(libraries);
    // The pointer belonged to the set just replaced. With null here, the two script methods below
    // do nothing until scripted libraries are installed again.
    _scripted = nullptr;
}

void ShareManager::useDesktopLibraries() {
    // Call this before registration. The new libraries have received no keys, and _qqObjectMade
    // keeps its value, so after an earlier registration a later one would not pass the QQ app ID
    // on.
    setLibraries(DesktopShareLibraries::libraries(this, _context.get()));
}

void ShareManager::scriptAuthorisation(int type, const CredentialObj& credential) {
    if (_scripted) _scripted->scriptCredential(type, credential);
}

void ShareManager::scriptProfile(int type, const QVariant& profile) {
    if (_scripted) _scripted->scriptProfile(type, profile);
}

// ---- Registration --------------------------------------------------------------------------------

void ShareManager::registerShareServiceWithDelegate(ShareManagerDelegate* delegate) {
    // The delegate is entered last, once each library has its keys. The calls also fix the order
    // of _supportArray: Sina Weibo, Renren, Qzone, QQ, WeChatMoments, WeChat.
    ShareManager& manager = instance();
    // The first read of the build configuration happens here.
    manager.registerServiceIP(GXBuildManager::ecomServiceIP(), QString(),
                              GXBuildManager::tarvelProductCode());
    manager.registerSinaAppKey(GXBuildManager::sinaAppKey(), GXBuildManager::sinaAppSecret(),
                               GXBuildManager::sinaRedirectURI());
    manager.registerRennAppID(GXBuildManager::renrenAppID(), GXBuildManager::renrenAppKey(),
                              GXBuildManager::renrenAppSecretKey());
    manager.registerQzoneAppID(GXBuildManager::tencentAppID(), GXBuildManager::tencentAppKey());
    manager.registerWeiXinAppID(GXBuildManager::weixinAppID(), GXBuildManager::weixinAppDesc());
    manager.registerZUL_AT(GXBuildManager::ZULATKey());
    manager.registerDelegate(delegate);
    manager._registered = true;
}

void ShareManager::registerServiceIP(const QString& ip, const QString& appKey, const QString& domainKey) {
    _serviceIP = ip;
    _serviceAppKey = appKey.isEmpty() ? QStringLiteral("") : appKey;
    _domainKey = domainKey.isEmpty() ? QStringLiteral("") : domainKey;
}

void ShareManager::registerZUL_AT(const QString& token) {
    _zulAT = token.isEmpty() ? QStringLiteral("") : token;
}

void ShareManager::registerSinaAppKey(const QString& appKey, const QString& appSecret,
                                      const QString& redirectURL) {
    _sinaAppKey = appKey;
    _sinaAppSecret = appSecret;
    _sinaRedirectURI = redirectURL;
    _supportArray.append(SinaWeibo);
    _libraries.sina->registerApp(appKey);
}

void ShareManager::registerRennAppID(const QString& appID, const QString& appKey, const QString& secretKey) {
    _renrenAppID = appID;
    _renrenAppKey = appKey;
    _renrenSecretKey = secretKey;
    _supportArray.append(Renren);
    _libraries.renren->setUp(appID, appKey, secretKey, kRenrenScope);
}

void ShareManager::registerQzoneAppID(const QString& appID, const QString& appKey) {
    _tencentAppID = appID;
    _tencentAppKey = appKey;
    // One registration covers both entries, since Qzone and QQ share a single library object and
    // app ID.
    _supportArray.append(Qzone);
    _supportArray.append(QQ);
    // The authorisation object is made once; a later registration keeps it.
    if (!_qqObjectMade) {
        _libraries.qq->setAppID(appID);
        _qqObjectMade = true;
    }
}

void ShareManager::registerWeiXinAppID(const QString& appID, const QString& appDescription) {
    _weixinAppID = appID;
    _weixinAppDesc = appDescription;
    _supportArray.append(WeChatMoments);
    _supportArray.append(WeChat);
    _libraries.weChat->registerApp(appID, appDescription);
}

void ShareManager::enableDebugMode(bool on) {
    _debug = on;
    // Of the library interfaces only Sina's has a debug switch; for the rest the flag just opens
    // ShareLog().
    _libraries.sina->enableDebugMode(on);
}

bool ShareManager::ShareLog(const QString& line) {
    // The result tells whether debug mode let the line through, not whether the logging category
    // printed it.
    if (!instance()._debug) return false;
    qCInfo(lcShare).noquote() << line;
    return true;
}

bool ShareManager::handleOpenURL(const QUrl& url) {
    _opened.append(url);
    // Every library is offered every address and ignores what is not its own.
    bool taken = false;
    // The library call stands left of ||. The other way round, short-circuiting would skip the
    // remaining libraries as soon as one had taken the address.
    taken = _libraries.sina->handleOpenURL(url) || taken;
    taken = _libraries.renren->handleOpenURL(url) || taken;
    taken = _libraries.qq->handleOpenURL(url) || taken;
    taken = _libraries.weChat->handleOpenURL(url) || taken;
    return taken;
}

void ShareManager::showTip(const QString& text) {
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app ? app->keyWindow() : nullptr;
    // Without an application or a key window there is nothing to show the tip in, and it is
    // dropped rather than kept for later.
    if (!window) return;
    const QFont font = pf::Font::systemFont(16);
    // The 40 extra leave 20 on either side of the text. With a text 100 wide on a screen 320 wide,
    // the box is 140 wide and starts at x = 90.
    const double width = pf::Font::widthOfText(text, font) + 40;
    const QRectF screen = pf::Screen::mainScreen().bounds();
    auto* box = new pf::View(QRectF((screen.width() - width) / 2, screen.height() - 80, width, 40));
    box->setBackgroundColor(QColor(0, 0, 0, 178));
    box->setCornerRadius(8);
    box->setClipsToBounds(true);
    box->setObjectName(QStringLiteral("ShareTip"));
    // The label's frame is relative to the box, so it starts at 0, 0 and fills it.
    auto* label = new pf::Label(QRectF(0, 0, width, 40));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    box->addSubview(label);
    window->addSubview(box);
    // The box can be destroyed before the timer fires, for example together with its window. The
    // guard then reads null and the callback does nothing.
    QPointer<pf::View> guard(box);
    pf::Clock::shared().schedule(1500, [guard] {
        if (!guard) return;
        guard->removeFromSuperview();
        guard->deleteLater();
    });
}

// ---- Credentials ---------------------------------------------------------------------------------

void ShareManager::loadStore() {
    // Emptied first, so that loading again replaces the list instead of doubling it. With nothing
    // stored, toList() gives an empty list and no credential is kept.
    _bindArray.clear();
    const QVariant stored =
        pf::UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(kCredentialsKey));
    for (const QVariant& element : stored.toList()) {
        // An element that is no credential archive is passed over.
        if (auto credential = CredentialObj::unarchived(element.toByteArray()))
            _bindArray.append(*credential);
    }
}

void ShareManager::writeStore() const {
    // Access tokens: a secure key (see ServiceAccess::secureKeys), never the plain file.
    QVariantList list;
    // The whole list is written each time, so an entry missing from _bindArray disappears from the
    // store as well.
    for (const CredentialObj& credential : _bindArray) list << credential.archived();
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(list, QString::fromLatin1(kCredentialsKey));
    defaults.synchronize();
}

// Gives the stored credential of a platform, or nothing when there is none. WeChat gets a fresh
// empty one each time, so a value returned for it proves no sign-in. The expiration date is not
// looked at, so an expired credential is returned like any other.
std::optional<CredentialObj> ShareManager::credentialForType(int type) {
    if (type == WeChatMoments || type == WeChat) {
        CredentialObj fresh;
        fresh.type = type;
        return fresh;
    }
    // A reference, because the entry itself is relabelled below. Qzone and QQ share one login: a
    // credential stored as Qzone and asked for as QQ becomes QQ in the list and is returned as
    // such.
    for (CredentialObj& credential : _bindArray) {
        if (family(credential.type) != family(type)) continue;
        if (type == Qzone || type == QQ) credential.type = type;  // in memory only
        if (credential.type == type) return credential;
    }
    return std::nullopt;
}

void ShareManager::setCredentialObj(const CredentialObj& credential) {
    CredentialObj kept = credential;
    // The list holds only usable credentials, so an error that came along is not stored.
    kept.err.reset();
    // Stopping at the first match is enough as long as the list has one entry per family, which
    // replacing before appending preserves. Signing in to QQ therefore replaces a Qzone
    // credential.
    for (qsizetype i = 0; i < _bindArray.size(); ++i) {
        if (family(_bindArray[i].type) == family(kept.type)) {
            _bindArray.removeAt(i);
            break;
        }
    }
    _bindArray.append(kept);
    writeStore();
}

void ShareManager::removeFamily(int type) {
    // Walks backwards because removeAt() shifts the later entries down; going forwards would skip
    // the one after each removal.
    for (qsizetype i = _bindArray.size() - 1; i >= 0; --i)
        if (family(_bindArray[i].type) == family(type)) _bindArray.removeAt(i);
    writeStore();
}

void ShareManager::deleteThird(int type) {
    _calls << QStringLiteral("deleteThird:%1").arg(type);
    removeFamily(type);
}

// ---- Authorisation -------------------------------------------------------------------------------

void ShareManager::loginTo(int type, CredentialBlock block) {
    // Recorded before the type is examined, so requests for unknown platforms show up in _calls
    // too.
    _calls << QStringLiteral("loginTo:%1").arg(type);
    switch (type) {
        case SinaWeibo:
        case Renren:
        case Qzone:
        case QQ: {
            // A new request replaces an unfinished one; the old one's answer no longer counts.
            PendingAuth pending;
            pending.type = type;
            // The serial and the random part make each request's state distinct. _stateSerial is
            // not among the fields a reset clears, so numbering goes on across resets.
            pending.state =
                QStringLiteral("s%1-%2").arg(++_stateSerial).arg(QUuid::createUuid().toString(QUuid::Id128));
            pending.block = std::move(block);
            // Copied before pending is moved into the map, since the QQ call below still needs it.
            const QString state = pending.state;
            // Entered before the library is called, because the login helpers read the state back
            // from the map and the answer is matched against it. Qzone and QQ share a key, so a
            // Qzone request replaces a waiting QQ one.
            _auth.insert(family(type), std::move(pending));
            if (type == SinaWeibo) {
                ShareLog(QStringLiteral("sina授权开始"));
                loginToSina();
            } else if (type == Renren) {
                loginToRenren();
            } else {
                ShareLog(QStringLiteral("QQ授权开始"));
                if (!_libraries.qq->authorize(kQQPermissions, state)) {
                    // The library refused to start: the asker hears a failure, the delegate nothing.
                    const PendingAuth refused = _auth.take(family(type));
                    if (refused.block) refused.block(failed(type, 1));
                }
            }
            return;
        }
        case WeChatMoments:
        case WeChat: {
            // WeChat needs no authorisation: an empty credential at once; nobody else hears of it.
            if (block) block(*credentialForType(type));
            return;
        }
        default:
            // No such platform: nothing happens and the block is never called.
            return;
    }
}

void ShareManager::loginToSina() {
    // Looks up the bare type, not family(type), so it relies on family() leaving SinaWeibo
    // unchanged. A missing entry would yield an empty state, which takeAuth() rejects. The same
    // holds for Renren below.
    _libraries.sina->authorize(_sinaRedirectURI, QStringLiteral("all"), _auth.value(SinaWeibo).state);
}

void ShareManager::loginToRenren() { _libraries.renren->login(_auth.value(Renren).state); }

// Hands over the waiting request an answer belongs to, or nothing. If a login with state s1-… is
// replaced by one with s2-…, a late answer carrying s1-… no longer matches and is dropped, while
// the newer request keeps waiting. An empty state matches nothing.
std::optional<ShareManager::PendingAuth> ShareManager::takeAuth(int familyType, const QString& state) {
    auto it = _auth.find(family(familyType));
    if (it == _auth.end() || state.isEmpty() || it->state != state) {
        qCInfo(lcShare) << "an authorisation answer that no pending request asked for was dropped";
        return std::nullopt;
    }
    PendingAuth pending = std::move(it.value());
    // Removing the entry makes an answer count once: a repeat with the same state finds no request
    // and its block is not called again.
    _auth.erase(it);
    return pending;
}

// The order matters: the credential is stored first, so the block and the delegate can already
// read it through credentialForType(). After an error the list is left alone, so an earlier
// credential of that platform survives a failed or cancelled new login.
void ShareManager::finishAuthorisation(PendingAuth pending, CredentialObj credential, bool tellDelegate) {
    if (!credential.err) setCredentialObj(credential);
    if (pending.block) pending.block(credential);
    if (tellDelegate && _delegate) _delegate->shareManagerAuthorizeResp(credential);
}

void ShareManager::sinaAuthorizeResponse(int statusCode, const QString& accessToken, const QString& userID,
                                         const QDateTime& expirationDate, const QString& state) {
    auto pending = takeAuth(SinaWeibo, state);
    if (!pending) return;
    CredentialObj credential;
    if (statusCode == 0) {
        credential.type = SinaWeibo;
        credential.accessToken = accessToken;
        credential.userID = userID;
        credential.expirationDate = expirationDate;
    } else {
        // Only -1 counts as cancelled and becomes code 0; any other non-zero status, say -2,
        // becomes 1.
        credential = failed(pending->type, statusCode == -1 ? 0 : 1);
    }
    finishAuthorisation(std::move(*pending), credential);
}

void ShareManager::renrenLogin(RenrenLogin outcome, const QString& userID, const QString& accessToken,
                               qint64 remainingSeconds, const QString& state) {
    auto pending = takeAuth(Renren, state);
    if (!pending) return;
    CredentialObj credential;
    switch (outcome) {
        case RenrenLogin::Succeeded:
            credential.type = pending->type;
            credential.userID = userID;
            credential.accessToken = accessToken;
            // The library gives a remaining lifetime, which is turned into a point in time here.
            // At a wall time of 1,000,000 ms, 3600 remaining seconds give an expiry of 4,600,000
            // ms since the epoch.
            credential.expirationDate =
                QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime()).addSecs(remainingSeconds);
            break;
        case RenrenLogin::Cancelled:
            credential = failed(pending->type, 0);
            break;
        case RenrenLogin::Failed:
        case RenrenLogin::TokenInvalid:
            credential = failed(pending->type, 2);
            break;
    }
    finishAuthorisation(std::move(*pending), credential);
}

void ShareManager::qqLogin(QQLogin outcome, const QString& accessToken, const QString& openId,
                           const QDateTime& expirationDate, const QString& state) {
    // Asking under QQ also finds a Qzone request, as both wait under one key. pending->type still
    // says which of the two was asked for and goes into the credential.
    auto pending = takeAuth(QQ, state);
    if (!pending) return;
    CredentialObj credential;
    switch (outcome) {
        case QQLogin::LoggedIn:
            // A login reported as successful but without a token is treated as failed, so no
            // credential with an empty token is stored from here.
            if (!accessToken.isEmpty()) {
                credential.type = pending->type;
                credential.accessToken = accessToken;
                credential.userID = openId;
                credential.expirationDate = expirationDate;
            } else {
                credential = failed(pending->type, 1);
            }
            break;
        case QQLogin::Cancelled:
            credential = failed(pending->type, 0);
            break;
        case QQLogin::NotLoggedIn:
            // Ended without the user cancelling: a failure, so that the asker is not left waiting.
            credential = failed(pending->type, 1);
            break;
    }
    finishAuthorisation(std::move(*pending), credential);
}

void ShareManager::standInAuthorisation(int type, const CredentialObj& answer, const QString& state) {
    auto pending = takeAuth(type, state);
    if (!pending) return;
    CredentialObj credential = answer;
    // The asker's type wins over the scripted one: a credential scripted as Qzone answers a QQ
    // request as QQ. An error in the scripted credential is kept and reported.
    credential.type = pending->type;
    finishAuthorisation(std::move(*pending), credential);
}

// ---- Sign-out ------------------------------------------------------------------------------------

void ShareManager::loginout(int type, std::function<void(bool)> completion) {
    _calls << QStringLiteral("loginout:%1").arg(type);
    switch (type) {
        case Renren:
        case Qzone:
        case QQ:
        case SinaWeibo:
            // Each request keeps its own platform: the confirmed one forgets exactly its credential.
            if (completion)
                _signOuts.insert(family(type), std::move(completion));
            else
                _signOuts.remove(family(type));
            if (type == Renren)
                _libraries.renren->logout();
            else if (type == SinaWeibo)
                _libraries.sina->logout(credentialForType(SinaWeibo).value_or(CredentialObj{}).accessToken,
                                        QStringLiteral("sinaLogout"));
            else
                _libraries.qq->logout();
            return;
        case WeChatMoments:
        case WeChat:
            // WeChat has no login to end, so the block hears false at once and neither library nor
            // store is touched.
            if (completion) completion(false);
            return;
        default:
            return;
    }
}

void ShareManager::finishSignOut(int familyType, bool ok) {
    auto it = _signOuts.find(family(familyType));
    if (it == _signOuts.end()) return;  // no block: the credential stays
    const std::function<void(bool)> block = std::move(it.value());
    // Taken out before the block is called, so the block can register another sign-out without it
    // being erased here.
    _signOuts.erase(it);
    // The block runs while the credential is still in the list; removal follows, and only for a
    // confirmed sign-out. After a failed one the user stays signed in.
    if (block) block(ok);
    if (ok) removeFamily(familyType);
}

// Renren and QQ report only a completed sign-out, so true is passed; a failure can come from Sina
// alone.
void ShareManager::renrenLoggedOut() { finishSignOut(Renren, true); }

void ShareManager::qqLoggedOut() { finishSignOut(QQ, true); }

void ShareManager::sinaRequestFinished(const QString& tag, bool ok) {
    // Answers to Sina requests with another tag must not end a waiting sign-out.
    if (tag != QLatin1String("sinaLogout")) return;
    finishSignOut(SinaWeibo, ok);
}

// ---- Profiles ------------------------------------------------------------------------------------

void ShareManager::getUserInfo(int type, ProfileBlock block) {
    _calls << QStringLiteral("getUserInfo:%1").arg(type);
    const std::optional<CredentialObj> credential = credentialForType(type);
    // The explicit WeChat test is needed because credentialForType() gives a credential for those
    // types even though there is no profile to fetch.
    if (!credential || type == WeChatMoments || type == WeChat) {
        if (block) block(QVariant());
        return;
    }
    switch (type) {
        case SinaWeibo: {
            // Sina's profile comes from a web request tied to _context, and the block travels in
            // the callback. It leaves _profile alone, so it neither replaces nor completes a
            // waiting Renren or QQ request.
            SharingService::sinaProfile(
                _context.get(), GXBuildManager::sinaAPIHost(), _sinaAppKey, credential->accessToken,
                credential->userID, [block = std::move(block)](const std::optional<QVariantMap>& profile) {
                    if (block) block(profile ? QVariant(*profile) : QVariant());
                });
            return;
        }
        case Renren:
            // _profile is a single slot shared by Renren, Qzone and QQ, so a new request takes the
            // place of a waiting one. It is filled before the library is called, so that the
            // answer finds it.
            _profile = PendingProfile{type, std::move(block)};
            _libraries.renren->requestUser();
            return;
        case Qzone:
        case QQ: {
            _profile = PendingProfile{type, std::move(block)};
            // Asking for Qzone also finds a credential stored as QQ, because the lookup relabels
            // the shared entry.
            const CredentialObj stored = credentialForType(Qzone).value_or(CredentialObj{});
            // A refusal brings no later answer, so the request is ended here with no profile.
            if (!_libraries.qq->getUserInfo(stored.accessToken, stored.userID, stored.expirationDate))
                finishProfile(QQ, QVariant());
            return;
        }
        default:
            // No such platform: the block stays unanswered.
            return;
    }
}

void ShareManager::finishProfile(int familyType, const QVariant& profile) {
    // Answers without a waiting request, or from another family than the waiting one, are ignored:
    // a late Renren reply cannot complete a QQ request.
    if (!_profile || family(_profile->type) != family(familyType)) return;
    const ProfileBlock block = std::move(_profile->block);
    // Cleared before the call, because the block may ask for another profile and fill the slot
    // anew; clearing afterwards would lose that request.
    _profile.reset();
    if (block) block(profile);
}

void ShareManager::renrenUserInfo(bool ok, const QVariant& reply) {
    // A reply that is no dictionary counts as none.
    finishProfile(Renren, ok && reply.typeId() == QMetaType::QVariantMap ? reply : QVariant());
}

void ShareManager::qqUserInfo(const std::optional<QVariantMap>& reply) {
    // Only a missing reply becomes an invalid QVariant. An empty map stays a valid value, so the
    // asker can tell the two apart.
    finishProfile(QQ, reply ? QVariant(*reply) : QVariant());
}
