/*
 * Describes each request as a CommunityRequest and leaves sending, envelope checks and owner
 * handling to CommunityCall. The two changing calls share one request builder and a parser that
 * accepts any envelope, and their outcome is logged on its way to the caller. The department query
 * reads its list out of the reply's data.
 */
#include "userrows/UserProfileService.h"

#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QVariant>

// The user centre's category: these requests were the user centre's first.
Q_LOGGING_CATEGORY(lcUserProfile, "campus.usercenter")

namespace {

// The user-centre service answers with "state"; "status" 0 has already been through the re-login.
CommunityRequest userCenterRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// The parser for calls whose reply has no content of interest: once the envelope has passed its
// rule, the result is true whatever the data holds.
bool acceptedAction(const WQJSON&) { return true; }

}  // namespace

PendingCall UserProfileService::modifyAlias(const QObject* owner, const QString& codeUser,
                                            const QString& alias, CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userDetailModifyAlias(), RequestEffect::Change);
    // The alias is sent even when empty, since that is how a remark is cleared.
    request.field(QStringLiteral("codeUser"), codeUser).field(QStringLiteral("aliasAttention"), alias);
    return CommunityCall::send<bool>(owner, request, &acceptedAction,
                                     CommunityCall::logged<bool>(lcUserProfile(), "remark", std::move(done)));
}

void UserProfileService::saveUserInfo(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                                      CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterSaveUserInfo(), RequestEffect::Change);
    // The list is taken over whole, so the order, and a key given twice, reach the request
    // unchanged.
    request.fields = fields;
    request.form = true;
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcUserProfile(), "profile save", std::move(done)));
}

QString UserProfileService::refusalText(const ServiceFailure& failure) {
    using Layer = ServiceFailure::Layer;
    // Only these two layers carry a message from the service. For other failures the text is
    // empty, and the screen has to supply its own wording.
    if (failure.layer() != Layer::Envelope && failure.layer() != Layer::Session) return {};
    return failure.message();
}

void UserProfileService::departments(const QObject* owner, const QString& schoolCode,
                                     CommunityCall::Done<QList<GXAcademy>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterSchDepartments()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("codeSchool"), schoolCode);
    CommunityCall::send<QList<GXAcademy>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<GXAcademy>> {
            const QVariant& data = envelope.data();
            // Missing, null and empty-string data all count as no data, and the empty optional
            // turns the reply into a failure.
            if (!data.isValid() || data.isNull() ||
                (data.typeId() == QMetaType::QString && data.toString().isEmpty()))
                return std::nullopt;
            QList<GXAcademy> list;
            // Data of another kind converts to an empty map and so yields an empty list, not a
            // failure. Entries that academyFromDic rejects are skipped, so the list can be shorter
            // than the one in the reply.
            for (const QVariant& entry : data.toMap().value(QStringLiteral("departmentList")).toList())
                if (auto academy = GXAcademy::academyFromDic(entry)) list.append(*academy);
            return list;
        },
        std::move(done));
}
