/*
 * Sends each room request through one helper, call(), which turns the outcome into a Reply plus a
 * failure. Most methods just name the URL, the effect and the fields and pass the caller's
 * completion on, so the caller itself must look at the reply's accepted flag. mutedMembers() is
 * the exception: it judges the reply and hands over a ready list or a failure.
 */
#include "chat/GXChatRoomService.h"

#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatRoomService, "campus.chat.room")

namespace {

void call(const QObject* owner, const QString& url, RequestEffect effect,
          const QList<QPair<QString, QString>>& fields, GXChatRoomService::Done done) {
    CommunityRequest request{QUrl(url), effect};
    request.fields = fields;
    // Any envelope is let through whatever its state, since a refusal must reach the caller as a
    // Reply with its message and not as a failure.
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(
        owner, request, [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
            GXChatRoomService::Reply reply;
            // Without an envelope the Reply keeps its defaults: neither hasEnvelope nor accepted
            // is set.
            if (envelope) {
                reply.hasEnvelope = true;
                reply.accepted = envelope->state();
                reply.msg = envelope->message();
                reply.data = envelope->data();
                qCDebug(lcChatRoomService) << envelope->logDescription();
            }
            // No envelope in a reply that came is a refusal without words.
            const bool noReply = failure && failure.layer() != ServiceFailure::Layer::Envelope;
            // An envelope-layer failure is replaced by an empty one, so the caller sees it only as
            // hasEnvelope being false; failures of other layers are passed on unchanged.
            done(reply, noReply ? failure : ServiceFailure());
        });
}

}  // namespace

void GXChatRoomService::shutup(const QObject* owner, const QString& circleId, const QString& codeUser,
                               bool mute, Done done) {
    call(owner, GXServiceURLs::circleMemberShutup(), RequestEffect::Change,
         {{QStringLiteral("codeUser"), codeUser},
          {QStringLiteral("flagShutup"), mute ? QStringLiteral("1") : QStringLiteral("0")},
          {QStringLiteral("idCircle"), circleId}},
         std::move(done));
}

void GXChatRoomService::mutedMembers(
    const QObject* owner, const QString& circleId,
    std::function<void(const QStringList& codes, const ServiceFailure& failure)> done) {
    call(owner, GXServiceURLs::circleShutupList(), RequestEffect::Read,
         {{QStringLiteral("idCircle"), circleId}},
         [done = std::move(done)](const Reply& reply, const ServiceFailure& failure) {
             if (failure) return done({}, failure);
             // Here a missing envelope and a refused one both become a failure, so that an empty
             // list of codes can only mean that the reply named nobody.
             if (!reply.hasEnvelope || !reply.accepted) return done({}, ServiceFailure::refused(reply.msg));
             QStringList codes;
             const QVariant list = reply.data.toMap().value(QStringLiteral("list"));
             // Data without a "list" converts to an empty list and ends as a success with no
             // codes; rows without a code are skipped.
             for (const QVariant& row : list.toList()) {
                 const QString code = row.toMap().value(QStringLiteral("codeUser")).toString();
                 if (!code.isEmpty()) codes << code;
             }
             done(codes, {});
         });
}

void GXChatRoomService::blacklist(const QObject* owner, const QString& circleId, const QString& codeUser,
                                  Done done) {
    call(owner, GXServiceURLs::circleMemberBlacking(), RequestEffect::Change,
         {{QStringLiteral("codeUser"), codeUser},
          {QStringLiteral("state"), QStringLiteral("1")},
          {QStringLiteral("idCircle"), circleId}},
         std::move(done));
}

void GXChatRoomService::joinCircle(const QObject* owner, const QString& circleId, Done done) {
    call(owner, GXServiceURLs::circleInOrOut(), RequestEffect::Change,
         {{QStringLiteral("action"), QStringLiteral("join")}, {QStringLiteral("idCircle"), circleId}},
         std::move(done));
}

void GXChatRoomService::loadNotice(const QObject* owner, const QString& circleId, Done done) {
    call(owner, GXServiceURLs::circleNotice(), RequestEffect::Read, {{QStringLiteral("idCircle"), circleId}},
         std::move(done));
}

void GXChatRoomService::saveNotice(const QObject* owner, const GXChatRoomNotice& notice, Done done) {
    // The fields come from the notice as it stands; saveProblem() isn't consulted here, so the
    // caller has to run that check first.
    call(owner, GXServiceURLs::circleNoticeEditing(), RequestEffect::Change, notice.saveFields(),
         std::move(done));
}
