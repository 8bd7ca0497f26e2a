/*
 * Turns the server's people lists into shared person objects. personsFromEnvelope finds the list
 * in a reply and passes each entry to personFromDic, which copies the texts and settles the fields
 * that have two sources or are composed.
 */
#include "userrows/GXUserCenterPersonModel.h"

#include "services/WQJSON.h"

#include <QVariantList>
#include <QVariantMap>

std::shared_ptr<GXUserCenterPersonModel> GXUserCenterPersonModel::personFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto person = std::make_shared<GXUserCenterPersonModel>();
    person->mdlCodeUser = WQStringForKey(map, "codeUser");
    person->mdlNameUser = WQStringForKey(map, "nameUser");
    person->mdlNameSchool = WQStringForKey(map, "nameDepartment");
    person->mdlGender = WQStringForKey(map, "codeSex");
    person->mdlFlagCertify = WQStringForKey(map, "flagUserCertify");
    person->mdlGrade = WQStringForKey(map, "grade");
    // The grade's name wins over the plain grade value, which remains only when the name is null.
    // The photo below follows the same rule, with iconUser over photoUser.
    if (const QString name = WQStringForKey(map, "nameGrade"); !name.isNull()) person->mdlGrade = name;
    person->isOnline = WQStringForKey(map, "isOnline") == QLatin1String("1");
    person->mdlUserPhotoUrl = WQStringForKey(map, "photoUser");
    if (const QString icon = WQStringForKey(map, "iconUser"); !icon.isNull()) person->mdlUserPhotoUrl = icon;
    person->urlAuthIcon = WQStringForKey(map, "userCertifyUrl");
    person->mdlIsAttention = WQStringForKey(map, "isAttention");
    person->mdlIntroduction = WQStringForKey(map, "introduction");
    person->mdlTimestamp = WQStringForKey(map, "timestamp");

    // Only the presence of sameSchool counts, not its value. With it and 3 common friends the text
    // becomes "校友,3个共同好友"; without it, "3个共同好友". A count of zero or one that is no number adds
    // nothing, and with neither part mdlRelation stays null.
    QString relation = WQStringForKey(map, "sameSchool").isNull() ? QString() : QStringLiteral("校友");
    if (map.contains("sameFriend")) {
        const int common = WQValueForKey(map, "sameFriend").toInt();
        if (common > 0) {
            relation +=
                (relation.isEmpty() ? QStringLiteral("%1个共同好友") : QStringLiteral(",%1个共同好友"))
                    .arg(common);
        }
    }
    if (!relation.isEmpty()) person->mdlRelation = relation;
    person->mdlDistance = WQStringForKey(map, "distance");
    return person;
}

std::optional<QList<std::shared_ptr<GXUserCenterPersonModel>>> GXUserCenterPersonModel::personsFromEnvelope(
    const WQJSON& envelope) {
    QList<std::shared_ptr<GXUserCenterPersonModel>> persons;
    const QVariant list = envelope.data().toMap().value("list");
    if (!list.isValid() || list.isNull()) return persons;
    // No value means a malformed reply, which callers can thus tell from a valid list without
    // persons.
    if (list.typeId() != QMetaType::QVariantList) return std::nullopt;
    for (const QVariant& entry : list.toList()) {
        if (auto person = personFromDic(entry)) persons.append(std::move(person));
    }
    return persons;
}
