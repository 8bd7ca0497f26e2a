/*
 * Builds two form requests to the community service and turns their replies into plain structs.
 * Each public method fills a CommunityRequest and hands it to CommunityCall::send with one of the
 * parsers above it and the caller's `done`. The parsers keep no state and never return an empty
 * optional, so a reply with fields missing still yields a result.
 */
#include "chat/ChatService.h"

#include "chat/GXChatBody.h"
#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"

namespace {

std::optional<ChatService::Profile> profileFrom(const WQJSON& envelope) {
    const QVariantMap data = envelope.data().toMap();
    ChatService::Profile profile;
    profile.code = WQStringForKey(data, QStringLiteral("codeUser"));
    profile.gender = WQStringForKey(data, QStringLiteral("codeSex"));
    profile.iconUrl = WQStringForKey(data, QStringLiteral("iconUser"));
    profile.name = WQStringForKey(data, QStringLiteral("nameUser"));
    // Compared as an integer, so the number 1 and the text "1" both count as certified, and 0, 2
    // or a missing value do not.
    profile.certified = WQValueForKey(data, QStringLiteral("flagUserCertify")).toInt() == 1;
    profile.certifyURL = WQStringForKey(data, QStringLiteral("userCertifyUrl"));
    return profile;
}

std::optional<ChatService::Friends> friendsFrom(const WQJSON& envelope) {
    const QVariantMap data = envelope.data().toMap();
    ChatService::Friends friends;
    // A missing or null stamp leaves the optional unset, which a caller can tell from a stamp that
    // is there.
    const QVariant updateTime = data.value(QStringLiteral("updateTime"));
    if (updateTime.isValid() && !updateTime.isNull()) {
        friends.updateTime = GXChatBody::text(data, QStringLiteral("updateTime"));
    }
    // Elements that do not parse or have no code are dropped one by one: three elements with a bad
    // second one give two entries, first and third.
    for (const QVariant& element : data.value(QStringLiteral("list")).toList()) {
        auto entry = GXUserChatFriend::chatFriendFromDic(element);
        if (entry && !entry->code().isEmpty()) friends.entries.append(*entry);
    }
    return friends;
}

}  // namespace

PendingCall ChatService::profile(const QObject* owner, const QString& codeUser,
                                 std::optional<double> timeoutSeconds, Done<Profile> done) {
    CommunityRequest request{QUrl(GXServiceURLs::findPersonUserInfo())};
    request.form = true;
    request.rule = EnvelopeRule::State;
    request.timeoutSeconds = timeoutSeconds;
    request.field(QStringLiteral("codeUser"), codeUser);
    return CommunityCall::send<Profile>(owner, request, &profileFrom, std::move(done));
}

PendingCall ChatService::chatFriends(const QObject* owner, const QString& updateTime, double timeoutSeconds,
                                     Done<Friends> done) {
    CommunityRequest request{QUrl(GXServiceURLs::imChatFriends())};
    request.form = true;
    request.rule = EnvelopeRule::State;
    request.timeoutSeconds = timeoutSeconds;
    // An empty stamp leaves the field out of the form instead of sending it blank.
    if (!updateTime.isEmpty()) request.field(QStringLiteral("updateTime"), updateTime);
    return CommunityCall::send<Friends>(owner, request, &friendsFrom, std::move(done));
}
