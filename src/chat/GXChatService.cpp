/*
 * Wraps the community calls behind private chat and the friends' feed, turning loosely typed reply
 * data into plain structs. The simpler calls go through sendCall(), which hands over the
 * envelope's data or a failure; partnerProfile() and chatFriends() build their own requests
 * because they return a PendingCall to the caller. Both routes ask for EnvelopeRule::State, so
 * parsing doesn't check the state again. The latest feed item is also kept in the user defaults,
 * where storedLatestFeed() reads it back.
 */
#include "chat/GXChatService.h"

#include "chat/GXChatBody.h"
#include "services/CommunityCall.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_LOGGING_CATEGORY(lcChatService, "campus.chat.service")

namespace {

// The defaults key of the friends' feed item, as JSON.
const QString kLatestFeedKey = QStringLiteral("FriendLatestNotice");

// Reads a field as text whether the server sent a string or a number; a missing or null field
// gives a null string.
QString textOf(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // JSON numbers can arrive as doubles, whose own text may use an exponent. A whole one is
        // printed as an integer, so 100000.0 becomes "100000"; 1.5 falls through to the variant's
        // text.
        if (std::floor(number) == number) return QString::number(static_cast<qint64>(number));
    }
    return value.toString();
}

// Sends the request; the completion gets the data of an envelope whose "state" is true, or the
// failure. A POST sends its fields in key order.
void sendCall(const QObject* owner, const QString& url, RequestEffect effect, const QVariantMap& fields,
              bool post, std::function<void(const QVariant& data, const ServiceFailure& failure)> done,
              double timeout = 0) {
    CommunityRequest request{QUrl(url), effect};
    // Fields are sent only with post set; without it the map is ignored, so a call with parameters
    // has to pass true.
    if (post) {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            request.field(it.key(), it.value().toString());
        request.method = QStringLiteral("POST");
    }
    // Zero, the default, leaves the request's own timeout in place.
    if (timeout > 0) request.timeoutSeconds = timeout;
    request.rule = EnvelopeRule::State;
    CommunityCall::start(owner, request,
                         [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
                             // With no envelope the data is an invalid variant, which the
                             // completions convert to an empty map without a special case.
                             done(envelope ? envelope->data() : QVariant(), failure);
                         });
}

std::optional<GXChatService::ChatFriends> chatFriendsFrom(const WQJSON& envelope) {
    const QVariantMap data = envelope.data().toMap();
    GXChatService::ChatFriends friends;
    const QVariant updateTime = data.value(QStringLiteral("updateTime"));
    // Set only when the server sent a time, so the caller can tell a reply without one from a
    // reply with an empty one.
    if (updateTime.isValid() && !updateTime.isNull()) {
        friends.updateTime = GXChatBody::text(data, QStringLiteral("updateTime"));
    }
    for (const QVariant& element : data.value(QStringLiteral("list")).toList()) {
        auto entry = GXUserChatFriend::chatFriendFromDic(element);
        // Entries that can't be read or have no code are dropped one by one; the others keep the
        // server's order.
        if (entry && !entry->code().isEmpty()) friends.entries.append(*entry);
    }
    return friends;
}

}  // namespace

// Reads a time in milliseconds from a number or a string, giving 0 for anything missing or
// unreadable.
qint64 GXChatService::millis(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    bool ok = false;
    // Whole numbers are tried first because a double holds integers exactly only up to 2^53.
    // "1700000000000" is taken here; "12.6" fails, goes through the double below and rounds to 13,
    // while "inf" ends as 0.
    const qint64 whole = value.toString().toLongLong(&ok);
    if (ok) return whole;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? static_cast<qint64>(std::llround(number)) : 0;
}

void GXChatService::latestFriendFeed(const QObject* owner, Done<LatestFeed> done) {
    sendCall(
        owner, GXServiceURLs::feedLatestFriendFeed(), RequestEffect::Read, {}, false,
        [done](const QVariant& data, const ServiceFailure& failure) {
            LatestFeed result;
            if (!failure) {
                const QVariantMap map = data.toMap();
                // Compared through text, so both the number 1 and the string "1" count as new.
                result.hasNew = map.value(QStringLiteral("hasNew")).toString().toInt() == 1;
                if (result.hasNew) result.feed = map.value(QStringLiteral("feed")).toMap();
            }
            // The item is stored before the completion runs, so the completion can already read it
            // with storedLatestFeed(). A reply that has nothing new writes nothing and leaves the
            // earlier item in place.
            if (result.hasNew)
                pf::UserDefaults::standardUserDefaults().setObject(
                    QJsonDocument(QJsonObject::fromVariantMap(result.feed)).toJson(QJsonDocument::Compact),
                    kLatestFeedKey);
            done(result, failure);
        });
}

std::optional<QVariantMap> GXChatService::storedLatestFeed() {
    const QByteArray archived =
        pf::UserDefaults::standardUserDefaults().objectForKey(kLatestFeedKey).toByteArray();
    if (archived.isEmpty()) return std::nullopt;
    // Nothing stored gives no value, whereas stored bytes that aren't a JSON object give an empty
    // map, so callers have to expect both.
    return QJsonDocument::fromJson(archived).object().toVariantMap();
}

void GXChatService::score(const QObject* owner, Done<Score> done) {
    sendCall(owner, GXServiceURLs::feedScore(), RequestEffect::Change, {}, false,
             [done](const QVariant& data, const ServiceFailure& failure) {
                 Score result;
                 const QVariantMap map = data.toMap();
                 // Also runs after a failure: from an empty map the state becomes a null string
                 // and the point an invalid variant, so the failure has to be looked at first.
                 result.pointState = textOf(map, "pointState");
                 result.point = map.value(QStringLiteral("point"));
                 done(result, failure);
             });
}

// The result is true exactly when there is no failure. This call takes its timeout from
// GXFileManager and not from the request's default.
void GXChatService::deleteChatFriend(const QObject* owner, const QString& codeUser, Done<bool> done) {
    sendCall(
        owner, GXServiceURLs::imDeleteChatFriend(), RequestEffect::Change,
        {{QStringLiteral("codeUser"), codeUser}}, true,
        [done](const QVariant&, const ServiceFailure& failure) { done(!failure, failure); },
        GXFileManager::timeoutSeconds());
}

std::optional<GXChatService::UserInfo> GXChatService::userInfoFromData(const QVariant& data) {
    const QVariantMap map = data.toMap();
    // Data that is empty or no object gives no value, which lets each caller decide what an
    // accepted reply without a person means.
    if (map.isEmpty()) return std::nullopt;
    UserInfo info;
    info.codeUser = textOf(map, "codeUser");
    info.codeSex = textOf(map, "codeSex");
    info.iconUser = textOf(map, "iconUser");
    info.nameUser = textOf(map, "nameUser");
    info.userCertifyUrl = textOf(map, "userCertifyUrl");
    // Only the value 1, as number or text, certifies; a missing flag reads as 0.
    info.certified = textOf(map, "flagUserCertify").toInt() == 1;
    return info;
}

void GXChatService::userInfo(const QObject* owner, const QString& codeUser, Done<UserInfo> done) {
    sendCall(owner, GXServiceURLs::findPersonUserInfo(), RequestEffect::Read,
             {{QStringLiteral("codeUser"), codeUser}}, true,
             [done](const QVariant& data, const ServiceFailure& failure) {
                 if (failure) return done({}, failure);
                 const auto info = userInfoFromData(data);
                 // An accepted reply without a person is reported as a refusal with no words, so a
                 // success here comes with a profile that was read from data.
                 if (!info) return done({}, ServiceFailure::refused({}));
                 done(*info, {});
             });
}

QList<GXChatService::HistoryEntry> GXChatService::historyFromData(const QVariant& data) {
    QList<HistoryEntry> entries;
    for (const QVariant& element : data.toMap().value(QStringLiteral("list")).toList()) {
        const QVariantMap map = element.toMap();
        // An element that is no object converts to an empty map and is skipped, so one bad record
        // doesn't lose the rest of the history.
        if (map.isEmpty()) continue;
        HistoryEntry entry;
        entry.type = textOf(map, "type");
        entry.content = textOf(map, "content");
        entry.timeSendMs = millis(map.value(QStringLiteral("timeSend")));
        entry.codeSender = textOf(map, "codeSender");
        entry.audioTime = textOf(map, "audioTime");
        entry.isHello = textOf(map, "extensionType") == QLatin1String("2");
        entries.append(entry);
    }
    return entries;
}

void GXChatService::chatRecords(const QObject* owner, const QString& codeUser,
                                Done<QList<HistoryEntry>> done) {
    sendCall(owner, GXServiceURLs::imChatRecords(), RequestEffect::Read,
             {{QStringLiteral("codeUser"), codeUser}}, true,
             [done](const QVariant& data, const ServiceFailure& failure) {
                 if (failure) {
                     qCInfo(lcChatService) << "chat history not downloaded";
                     return done({}, failure);
                 }
                 // A partner without records gives an empty list and no failure; only a failed
                 // call carries one.
                 done(historyFromData(data), {});
             });
}

PendingCall GXChatService::partnerProfile(const QObject* owner, const QString& codeUser,
                                          std::optional<double> timeoutSeconds, Done<UserInfo> done) {
    CommunityRequest request{QUrl(GXServiceURLs::findPersonUserInfo()), RequestEffect::Read};
    request.form = true;
    request.rule = EnvelopeRule::State;
    request.timeoutSeconds = timeoutSeconds;
    request.field(QStringLiteral("codeUser"), codeUser);
    return CommunityCall::send<UserInfo>(
        owner, request,
        [](const WQJSON& envelope) {
            // Unlike userInfo(), an accepted reply without a person counts as a success here and
            // delivers a blank UserInfo, so the caller should check codeUser before using it.
            return std::optional<UserInfo>(userInfoFromData(envelope.data()).value_or(UserInfo{}));
        },
        [done = std::move(done)](const UserInfo& info, const ServiceFailure& failure) {
            done(info, failure);
        });
}

PendingCall GXChatService::chatFriends(const QObject* owner, const QString& updateTime, double timeoutSeconds,
                                       Done<ChatFriends> done) {
    CommunityRequest request{QUrl(GXServiceURLs::imChatFriends()), RequestEffect::Read};
    request.form = true;
    request.rule = EnvelopeRule::State;
    request.timeoutSeconds = timeoutSeconds;
    // An empty time leaves the field out altogether instead of sending it blank, as on a first
    // call with no earlier updateTime to pass.
    if (!updateTime.isEmpty()) request.field(QStringLiteral("updateTime"), updateTime);
    return CommunityCall::send<ChatFriends>(
        owner, request, &chatFriendsFrom,
        [done = std::move(done)](const ChatFriends& friends, const ServiceFailure& failure) {
            done(friends, failure);
        });
}
