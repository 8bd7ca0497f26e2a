/*
 * Sends community actions and reduces each answer to an Outcome plus a ServiceFailure. accuse()
 * and addBound() fill in the fields and hand over to start(), which unpacks the envelope, logs a
 * failure and calls the completion. accuseResultText() then turns the two values of a report into
 * the message for the user.
 */
#include "postmodels/PostActionService.h"

#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPostActions, "campus.postdetail")

void PostActionService::start(const QObject* owner, CommunityRequest request, const char* what,
                              OutcomeDone done) {
    // Every envelope reaches the completion; a refusal is judged here so its data stays readable.
    request.rule = EnvelopeRule::Any;
    // The completion keeps what as a bare pointer, so it must stay valid until the answer comes;
    // both callers here pass string literals.
    CommunityCall::start(
        owner, request, [what, done = std::move(done)](const WQJSON* envelope, ServiceFailure failure) {
            Outcome outcome;
            if (envelope) {
                outcome.hasEnvelope = true;
                outcome.accepted = envelope->state();
                outcome.message = envelope->message();
                outcome.data = envelope->data();
                // A refusal becomes a failure, so the log line and done both see it while outcome
                // keeps the message and data.
                if (!outcome.accepted)
                    failure = ServiceFailure(ServiceFailure::Layer::Envelope, 0, outcome.message);
            }
            if (failure) qCInfo(lcPostActions) << what << qPrintable(failure.description());
            done(outcome, failure);
        });
}

void PostActionService::accuse(const QObject* owner, int item, int reason, const QString& objectId,
                               OutcomeDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::accuseAccusing()), RequestEffect::Change};
    request.field("item", QString::number(item)).field("type", QString::number(reason)).field("id", objectId);
    start(owner, request, "report", std::move(done));
}

void PostActionService::addBound(const QObject* owner, const QString& source, const QString& accountId,
                                 const QString& accessToken, const QDateTime& expiration, OutcomeDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterAddBound()), RequestEffect::Change};
    // expiresIn is the absolute expiry in whole epoch seconds; 'f' with no decimals avoids an
    // exponent, so 1700000000600 ms is sent as 1700000001.
    request.field("source", source)
        .field("accountId", accountId)
        .field("accessToken", accessToken)
        .field("reAccessToken", QString())
        .field("tokenSecret", QString())
        .field("expiresIn", QString::number(expiration.toMSecsSinceEpoch() / 1000.0, 'f', 0));
    start(owner, request, "bind account", std::move(done));
}

QString PostActionService::accuseResultText(const Outcome& outcome, const ServiceFailure& failure) {
    if (!outcome.hasEnvelope || !outcome.accepted) {
        // A transport failure gives no text here, unlike a refusal.
        if (failure.isTransport()) return {};
        return QStringLiteral("您的举报未能提交，请重试。");
    }
    // toString() makes the number 1 and the text "1" match alike; other data gives no text.
    const QString data = outcome.data.toString();
    if (data == QLatin1String("1")) return QStringLiteral("举报成功，我们将对该信息进行核实后予以处理。");
    if (data == QLatin1String("2")) return QStringLiteral("我们已收到您的举报，正在处理中。感谢支持！");
    return {};
}
