/*
 * Carries one social login from authorisation to its end as a chain of callbacks, with the
 * platform type handed along from step to step. QQ and Renren fetch the profile before the service
 * login, while Sina fetches it afterwards and only if completion is asked for. The profiles are
 * kept in one map per platform, and the credential is read again from ShareManager when a later
 * step needs it. Once completion has begun, a missing avatar or a failed upload does not stop it.
 * Each GXActivity show is matched by a hide in the callback that ends that step.
 */
#include "account/GXSocialLogin.h"

#include "account/AccountService.h"
#include "account/GXLoginState.h"
#include "account/GXPostLoginSequence.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/DeviceInfo.h"
#include "services/GXBuildManager.h"
#include "services/GXUUIDManager.h"
#include "sharing/ShareManager.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>

namespace {
Q_LOGGING_CATEGORY(lcSocialLogin, "campus.account.social")

constexpr double kSinaAvatarTimeout = 30;

// Any type other than QQ and Sina gets the Renren code; profileOf and platformName fall back in
// the same way.
QString sourceCode(int type) {
    switch (type) {
        case GXSocialLogin::kQQ:
            return QStringLiteral("07");
        case GXSocialLogin::kSina:
            return QStringLiteral("01");
        default:
            return QStringLiteral("03");
    }
}

QString platformName(int type) {
    switch (type) {
        case GXSocialLogin::kQQ:
            return QStringLiteral("QQ");
        case GXSocialLogin::kSina:
            return QStringLiteral("微博");
        default:
            return QStringLiteral("人人网");
    }
}

// Tells whether a profile value holds usable text. Missing, null and empty values fail, and so do
// maps and lists, which have no string form; a number 0 passes because it reads as "0".
bool present(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().isEmpty(); }
}  // namespace

GXSocialLogin::GXSocialLogin(QObject* parent) : QObject(parent) {}

// Returns a reference so that authorised can store a fresh profile through it. A caller that works
// across a callback needs its own copy, since the next login of the same platform overwrites the
// map.
QVariantMap& GXSocialLogin::profileOf(int type) {
    if (type == kQQ) return _qqUserInfo;
    if (type == kSina) return _sinawbUserInfo;
    return _rrUserInfo;
}

// Renren nests the value under basicInformation, and any non-empty value other than "FEMALE"
// counts as "1". QQ and Sina keep it in gender, each with its own words: "女" from QQ and "f" from
// Sina both give "2", and an unlisted word gives "0".
QString GXSocialLogin::sexForProfile(int type, const QVariantMap& profile) {
    if (type == kRenren) {
        const QVariant sex =
            profile.value(QStringLiteral("basicInformation")).toMap().value(QStringLiteral("sex"));
        if (!present(sex)) return QStringLiteral("0");
        return sex.toString() == QLatin1String("FEMALE") ? QStringLiteral("2") : QStringLiteral("1");
    }
    const QString gender = profile.value(QStringLiteral("gender")).toString();
    const QString man = type == kQQ ? QStringLiteral("男") : QStringLiteral("m");
    const QString woman = type == kQQ ? QStringLiteral("女") : QStringLiteral("f");
    if (gender == man) return QStringLiteral("1");
    if (gender == woman) return QStringLiteral("2");
    return QStringLiteral("0");
}

// Renren lists several avatars and the last one is taken; the empty list is handled first because
// last() needs an element. For Sina the test is a plain text search, so an address with the https
// scheme does not match and yields an empty string.
QString GXSocialLogin::avatarForProfile(int type, const QVariantMap& profile) {
    if (type == kQQ) return profile.value(QStringLiteral("figureurl_2")).toString();
    if (type == kRenren) {
        const QVariantList avatars = profile.value(QStringLiteral("avatar")).toList();
        return avatars.isEmpty() ? QString() : avatars.last().toMap().value(QStringLiteral("url")).toString();
    }
    const QVariant large = profile.value(QStringLiteral("avatar_large"));
    if (!present(large) || !large.toString().contains(QLatin1String("http://"))) return QString();
    return large.toString();
}

// ShareManager is shared and may answer after this object has been deleted, so the callback holds
// a QPointer and drops the answer in that case.
void GXSocialLogin::start(int type) {
    QPointer<GXSocialLogin> self(this);
    ShareManager::instance().loginTo(type, [self, type](const CredentialObj& credential) {
        if (self) self->authorised(type, credential);
    });
}

void GXSocialLogin::authorised(int type, const CredentialObj& credential) {
    // Error code 0 is shown as a cancelled authorisation and every other code as a failed one.
    // Either way the login stops here, before any request to the community service.
    if (credential.err) {
        const QString name = platformName(type);
        GXTipView::showWithTitle(credential.err->code == 0 ? QStringLiteral("已取消%1授权").arg(name)
                                                           : QStringLiteral("%1授权失败").arg(name));
        return;
    }
    // Sina goes straight to the service login with the credential it was just given; its profile
    // waits until afterThrift.
    if (type == kSina) {
        sendSocialLogin(type, credential);
        return;
    }
    GXActivity::show(true);
    QPointer<GXSocialLogin> self(this);
    // The indicator is hidden before the check on self, so it comes down even when this object is
    // gone. A reply that is not a map leaves the previously stored profile in place, and the login
    // still goes on.
    ShareManager::instance().getUserInfo(type, [self, type](const QVariant& profile) {
        GXActivity::hide(true);
        if (!self) return;
        // The profile itself is never logged.
        if (profile.typeId() == QMetaType::QVariantMap) self->profileOf(type) = profile.toMap();
        // Uses the credential ShareManager holds once the profile has been fetched. If there is
        // none, an empty one is sent and the service decides.
        const auto stored = ShareManager::instance().credentialForType(type);
        self->sendSocialLogin(type, stored.value_or(CredentialObj{}));
    });
}

void GXSocialLogin::sendSocialLogin(int type, const CredentialObj& credential) {
    const QString imei = GXUUIDManager::sharedUUID();
    // Format 'f' with no decimals writes the seconds out in full: 1700000000 becomes "1700000000"
    // and not an exponent form such as "1.7e+09".
    const QString expires = QString::number(double(credential.expirationDate.toSecsSinceEpoch()), 'f', 0);
    const QString version = pf::DeviceInfo::shared().bundleVersion();
    const QString source = sourceCode(type);
    const QString school = GXBuildManager::schoolCode();
    const QString channel = GXBuildManager::umengChannelID();
    AccountService::Fields fields;
    const auto add = [&fields](const char* name, const QString& value) {
        fields.append({QString::fromLatin1(name), value});
    };
    // Both branches send the same eight fields in different orders, and Renren adds tokenSecret.
    // Fields is a list, so the order of the add calls is the order handed to the service.
    if (type == kSina) {
        add("imei", imei);
        add("numVersion", version);
        add("source", source);
        add("userSource", channel);
        add("accessToken", credential.accessToken);
        add("accountId", credential.userID);
        add("codeSchool", school);
        add("expiresIn", expires);
    } else {
        add("imei", imei);
        add("accessToken", credential.accessToken);
        add("accountId", credential.userID);
        add("expiresIn", expires);
        if (type == kRenren) add("tokenSecret", GXBuildManager::renrenAppSecretKey());
        add("numVersion", version);
        add("source", source);
        add("codeSchool", school);
        add("userSource", channel);
    }
    // This show stays up past a successful reply, through the whole post-login sequence. It is
    // taken back in the failure branch, in afterThrift, or in the last callback when this object
    // is gone.
    GXActivity::show(true);
    AccountService::socialLogin(
        this, fields, [this, type](GXLoginReply reply, const ServiceFailure& failure) {
            if (failure) {
                GXActivity::hide(true);
                if (failure.isTransport()) {
                    GXTipView::tipNetworkFail();
                } else {
                    GXTipView::showWithTitle(failure.message());
                }
                return;
            }
            const QVariantMap data = reply.data;
            const bool chatAndTabsLater = type == kRenren;
            QPointer<GXSocialLogin> self(this);
            // The first callable stores the login state and borrows data by reference, so it may
            // run only while this reply callback is still active. The second keeps its own copy of
            // data and a QPointer, because it can run later. It ignores its bool, so afterThrift
            // follows with either value.
            GXPostLoginSequence::runSocial(
                [&data] {
                    GXLoginState()
                        .remove(GXLoginState::kUserName)
                        .remove(GXLoginState::kLoginName)
                        .setUserCode(data.value(QStringLiteral("codeUser")))
                        .setValue(GXLoginState::kHasIMEI, data.value(QStringLiteral("isUserReg")))
                        .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                        .setAutoLoginToken(data.value(QStringLiteral("token")))
                        .commit();
                },
                reply.sessionId, chatAndTabsLater,
                [self, type, data](bool) {
                    if (self) {
                        self->afterThrift(type, data);
                    } else {
                        GXActivity::hide(true);
                    }
                });
        });
}

// Takes back the show from sendSocialLogin, then picks the end of the road. Only the string "1" in
// needInfo starts the completion; a number 1 or a missing value goes to finishSocial.
void GXSocialLogin::afterThrift(int type, const QVariantMap& data) {
    const QVariant needInfo = data.value(QStringLiteral("needInfo"));
    GXActivity::hide(true);
    if (needInfo.typeId() == QMetaType::QString && needInfo.toString() == QLatin1String("1")) {
        qCInfo(lcSocialLogin) << "account completion asked for";
        // QQ and Renren already had their profile fetched in authorised, so they can complete at
        // once.
        if (type != kSina) {
            completeAccount(type, profileOf(type));
            return;
        }
        const QString host = GXBuildManager::sinaAPIHost();
        const auto credential = ShareManager::instance().credentialForType(type).value_or(CredentialObj{});
        QUrl url(host + QStringLiteral("/2/users/show.json"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("source"), GXBuildManager::sinaAppKey());
        query.addQueryItem(QStringLiteral("access_token"), credential.accessToken);
        query.addQueryItem(QStringLiteral("uid"), credential.userID);
        url.setQuery(query);
        GXActivity::show(true);
        // A failed fetch shows the network tip, and a reply without a profile passes silently.
        // Both skip the completion and still move on to the recommended users, since the login
        // itself has succeeded.
        AccountService::fetchProfile(
            this, url, [this, type](std::optional<QVariantMap> profile, const ServiceFailure& failure) {
                GXActivity::hide(true);
                if (failure) {
                    GXTipView::tipNetworkFail();
                    jumpToRecommend();
                    return;
                }
                if (!profile) {
                    jumpToRecommend();
                    return;
                }
                _sinawbUserInfo = *profile;
                completeAccount(type, _sinawbUserInfo);
            });
        return;
    }
    GXPostLoginSequence::finishSocial(type == kRenren);
}

// Looks for an avatar before sending the completion. An address that may not be fetched, or a
// download that gives a null picture, leads to sendCompletion with an empty file id, so the
// nickname and sex are still sent.
void GXSocialLogin::completeAccount(int type, const QVariantMap& profile) {
    const QUrl url(avatarForProfile(type, profile));
    if (!AccountService::isFetchableAvatarURL(url)) {
        sendCompletion(type, profile, QString());
        return;
    }
    GXActivity::show(true);
    // The profile is copied into the callback because the parameter may refer to one of the member
    // maps, which can change before the download ends.
    AccountService::downloadAvatar(this, url,
                                   type == kSina ? kSinaAvatarTimeout : GXHTTPRequest::kDefaultTimeOutSeconds,
                                   [this, type, profile](QImage picture) {
                                       GXActivity::hide(true);
                                       if (picture.isNull()) {
                                           sendCompletion(type, profile, QString());
                                           return;
                                       }
                                       uploadAvatar(type, profile, picture);
                                   });
}

void GXSocialLogin::uploadAvatar(int type, const QVariantMap& profile, const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool sina = type == kSina;
    // For PNG, -1 selects Qt's default compression; for JPEG, 100 is the highest quality.
    picture.save(&buffer, sina ? "PNG" : "JPEG", sina ? -1 : 100);
    GXActivity::show(true);
    AccountService::uploadAvatar(this, bytes,
                                 sina ? QStringLiteral("sina_icon.jpg") : QStringLiteral("icon.jpg"),
                                 sina ? QStringLiteral("image/jpeg") : QStringLiteral("image/jpg"),
                                 [this, type, profile](QString fileId, const ServiceFailure& failure) {
                                     GXActivity::hide(true);
                                     // A failed upload is turned into an empty file id, which
                                     // sendCompletion leaves out of its fields.
                                     sendCompletion(type, profile, failure ? QString() : fileId);
                                 });
}

// Last request of the completion. The nickname and the file id are sent only when there is
// something to send, while sex, accountId and source always go along; sex is "0" when the profile
// does not tell it.
void GXSocialLogin::sendCompletion(int type, const QVariantMap& profile, const QString& fileId) {
    AccountService::Fields fields;
    const QString nickKey = type == kQQ     ? QStringLiteral("nickname")
                            : type == kSina ? QStringLiteral("screen_name")
                                            : QStringLiteral("name");
    const QVariant nick = profile.value(nickKey);
    if (present(nick)) fields.append({QStringLiteral("nickBound"), nick.toString()});
    fields.append({QStringLiteral("sex"), sexForProfile(type, profile)});
    fields.append({QStringLiteral("accountId"),
                   ShareManager::instance().credentialForType(type).value_or(CredentialObj{}).userID});
    fields.append({QStringLiteral("source"), sourceCode(type)});
    if (!fileId.isEmpty()) fields.append({QStringLiteral("fileId"), fileId});
    GXActivity::show(true);
    // The outcome is not looked at: the user is already logged in, so the page moves on whether or
    // not the service took the details.
    AccountService::socialUpdateUser(this, fields, [this](const ServiceFailure&) {
        GXActivity::hide(true);
        jumpToRecommend();
    });
}

// Does nothing until the owner has set a callback.
void GXSocialLogin::jumpToRecommend() {
    if (_jumpToRecommend) _jumpToRecommend();
}

#include "moc_GXSocialLogin.cpp"
