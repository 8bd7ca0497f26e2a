#pragma once

#include "services/CommunityCall.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// The community actions a comment row and the share switches send from any screen: a report and
// the binding of a social-platform account, and how an action's envelope reads. Every call is tied
// to its owner: when the owner goes first the request is cancelled and `done` never runs.
class PostActionService final {
public:
    // What an action's envelope said, kept whether or not it was accepted: several screens show
    // the envelope's "msg" on success as well as on refusal. Empty when no envelope was read.
    struct Outcome {
        bool hasEnvelope = false;
        bool accepted = false;
        QString message;
        QVariant data;
    };
    using OutcomeDone = std::function<void(const Outcome& outcome, const ServiceFailure& failure)>;

    // Starts an action whose envelope the caller reads on success and on refusal alike; `what`
    // names it in the log. Only the failure's description is logged, never the fields.
    static void start(const QObject* owner, CommunityRequest request, const char* what, OutcomeDone done);

    // Reports an object: item = the object kind, reason 1 to 4.
    static void accuse(const QObject* owner, int item, int reason, const QString& objectId, OutcomeDone done);
    // Binds a social-platform account. The token never reaches a log.
    static void addBound(const QObject* owner, const QString& source, const QString& accountId,
                         const QString& accessToken, const QDateTime& expiration, OutcomeDone done);

    // Text of a report's result; empty: nothing to show.
    static QString accuseResultText(const Outcome& outcome, const ServiceFailure& failure);
};
