#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class WQJSON;

// One person of a paged people list (fans, follows, the find-people lists) as the community server
// describes it. A null text is a value the reply did not carry. Lists hold their persons shared:
// the rows show them and the list screens change them in place.
class GXUserCenterPersonModel final {
public:
    // A person from one entry of a reply list; none for anything that is not a dictionary.
    static std::shared_ptr<GXUserCenterPersonModel> personFromDic(const QVariant& dic);
    // The persons of a list reply: data's "list", entries that are no dictionary skipped. A
    // missing, null or empty list gives no persons; a "list" that is not a list does not read.
    static std::optional<QList<std::shared_ptr<GXUserCenterPersonModel>>> personsFromEnvelope(
        const WQJSON& envelope);

    QString mdlCodeUser;
    QString mdlNameUser;
    // The department's name (the reply's "nameDepartment").
    QString mdlNameSchool;
    // "2" female; anything else shows as male.
    QString mdlGender;
    QString mdlUserPhotoUrl;
    // The avatar once a row has shown it, so that a reused row shows it at once.
    QImage mdlUserPhotoData;
    QString mdlFlagCertify;
    QString mdlIntroduction;
    // "1" followed by the current user, "0" not; null when the reply did not say.
    QString mdlIsAttention;
    QString mdlTimestamp;
    QString urlAuthIcon;
    QString mdlGrade;
    bool isOnline = false;
    QString mdlRelation;
    QString mdlDistance;
};
