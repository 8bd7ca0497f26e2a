#pragma once

#include "services/GXHTTPRequest.h"
#include "services/RequestEffect.h"
#include "services/ServiceFailure.h"
#include "services/WQJSON.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Which envelopes count as an answer. Most calls want "state" and "status" both true; a few
// read their result from any envelope whose "state" is true, or from every envelope.
enum class EnvelopeRule { StateAndStatus, State, Any };

// One request of the community service, as its service class describes it. Every request says
// what it does at the server (RequestEffect): a read goes once more when its connection closes
// before any of its reply, a change never goes twice.
struct CommunityRequest {
    CommunityRequest(QUrl address, RequestEffect what) : url(std::move(address)), effect(what) {}

    QUrl url;
    RequestEffect effect;
    // Form fields in the order they go on the wire. With any field the request is a form POST.
    QList<QPair<QString, QString>> fields{};
    // Empty: POST with fields, GET without.
    QString method{};
    // The re-login on an unknown session (see GXHTTPRequest).
    bool checkSession = true;
    // Unset: the request's own defaults (GXHTTPRequest::defaultTimeOutSeconds(), compressed
    // replies accepted), so that a request sends what it always sent.
    std::optional<double> timeoutSeconds{};
    std::optional<bool> compressed{};
    EnvelopeRule rule = EnvelopeRule::StateAndStatus;
    // A form POST even without fields (an empty form body).
    bool form = false;
    // Goes on the wire at once, past the queue's four (GXHTTPRequest::goesAtOnce).
    bool atOnce = false;
    // What an accepted envelope whose payload does not convert answers (CommunityCall::send).
    ServiceFailure unreadable = ServiceFailure::reply(QStringLiteral("unreadable payload"));

    CommunityRequest& field(const QString& name, const QString& value) {
        fields.append({name, value});
        return *this;
    }
};

// Sends community requests for a feature's service class and hands their result over typed.
//
//     void PeopleService::fans(qint64 user, int page, QObject* owner, Done<QList<GXUser>> done) {
//         CommunityRequest request{GXServiceURLs::fanList(), RequestEffect::Read};
//         request.field("idUser", QString::number(user)).field("page", QString::number(page));
//         CommunityCall::send<QList<GXUser>>(owner, request, &GXUser::listFromEnvelope, std::move(done));
//     }
//
// `done(result, failure)` runs exactly once on the main thread, unless `owner` is destroyed first:
// then the request is cancelled on the wire and nothing runs. `failure` says which layer refused
// (ServiceFailure); on a failure the result is T{}.
class CommunityCall final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    // The untyped form: the envelope (null on a failure before one was read) and the failure.
    using EnvelopeDone = std::function<void(const WQJSON* envelope, const ServiceFailure& failure)>;
    // The same with the finished request, for the few calls that read more than the envelope (the
    // login reads the session cookie).
    using ReplyDone = std::function<void(const GXHTTPRequest& reply, const WQJSON* envelope,
                                         const ServiceFailure& failure)>;

    // Builds and starts the request. owner may be null only for callers that outlive every call.
    static std::shared_ptr<GXHTTPRequest> start(const QObject* owner, const CommunityRequest& request,
                                                EnvelopeDone done);
    static std::shared_ptr<GXHTTPRequest> startWithReply(const QObject* owner,
                                                         const CommunityRequest& request, ReplyDone done);
    // The request alone, not started (for callers that add files or headers first).
    static std::shared_ptr<GXHTTPRequest> build(const CommunityRequest& request);
    // Judges a finished request by the rule: the envelope when accepted, and the failure.
    static ServiceFailure judge(const GXHTTPRequest& request, EnvelopeRule rule,
                                std::unique_ptr<WQJSON>& envelope);

    // `convert(const WQJSON&)` makes the model from an accepted envelope: a T, or std::nullopt when
    // the payload does not read (the request's `unreadable` failure, a Reply failure unless set).
    // The request's one block judges, converts and answers `done` itself: nothing stands between
    // the reply and the caller.
    template <class T, class Convert>
    static std::shared_ptr<GXHTTPRequest> send(const QObject* owner, const CommunityRequest& request,
                                               Convert convert, Done<T> done) {
        return launch(owner, request,
                      [rule = request.rule, unreadable = request.unreadable, convert = std::move(convert),
                       done = std::move(done)](GXHTTPRequest& ended) {
                          std::unique_ptr<WQJSON> envelope;
                          const ServiceFailure failure = outcome(ended, rule, envelope);
                          if (failure || !envelope) return done(T{}, failure);
                          std::optional<T> value = std::invoke(convert, *envelope);
                          if (!value) return done(T{}, unreadable);
                          done(std::move(*value), ServiceFailure());
                      });
    }

    // done, with a failure first written to the category's information log as "<what> <failure>".
    template <class T>
    static Done<T> logged(const QLoggingCategory& category, const char* what, Done<T> done) {
        return [&category, what, done = std::move(done)](T result, const ServiceFailure& failure) {
            if (failure) qCInfo(category) << what << qPrintable(failure.description());
            done(std::move(result), failure);
        };
    }

private:
    // Builds and starts the request with one block for its end, answered or failed.
    static std::shared_ptr<GXHTTPRequest> launch(const QObject* owner, const CommunityRequest& request,
                                                 GXHTTPRequest::Block ended);
    // The failure of a request that ended: a failed one's transport failure, else judge().
    static ServiceFailure outcome(const GXHTTPRequest& request, EnvelopeRule rule,
                                  std::unique_ptr<WQJSON>& envelope);
};
