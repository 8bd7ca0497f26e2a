#include "userrows/UserProfileService.h"

#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"
#include "services/WQJSON.h"

#include <QUrl>
#include <QVariant>

QString UserProfileService::refusalText(const ServiceFailure& failure) {
    using Layer = ServiceFailure::Layer;
    if (failure.layer() != Layer::Envelope && failure.layer() != Layer::Session) return {};
    return failure.message();
}

void UserProfileService::departments(const QObject* owner, const QString& schoolCode,
                                     CommunityCall::Done<QList<GXAcademy>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterSchDepartments())};
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("codeSchool"), schoolCode);
    CommunityCall::send<QList<GXAcademy>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<GXAcademy>> {
            const QVariant& data = envelope.data();
            if (!data.isValid() || data.isNull() ||
                (data.typeId() == QMetaType::QString && data.toString().isEmpty()))
                return std::nullopt;
            QList<GXAcademy> list;
            for (const QVariant& entry : data.toMap().value(QStringLiteral("departmentList")).toList())
                if (auto academy = GXAcademy::academyFromDic(entry)) list.append(*academy);
            return list;
        },
        std::move(done));
}
