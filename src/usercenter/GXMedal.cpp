/*
 * Turns single entries of a parsed server answer into medal and level records, reading each field
 * as a string under its key.
 */
#include "usercenter/GXMedal.h"

#include "services/WQJSON.h"

std::optional<GXMedal> GXMedal::medalFromDic(const QVariant& dictionary) {
    if (!dictionary.isValid() || dictionary.isNull()) return std::nullopt;
    // A value that is no map becomes an empty map here, so the caller still gets a medal, just
    // without texts.
    const QVariantMap dic = dictionary.toMap();
    GXMedal medal;
    medal.iconurl = WQStringForKey(dic, QStringLiteral("url"));
    medal.name = WQStringForKey(dic, QStringLiteral("name"));
    medal.desc = WQStringForKey(dic, QStringLiteral("desc"));
    medal.obtainDesc = WQStringForKey(dic, QStringLiteral("descGetmethod"));
    return medal;
}

std::optional<GXGrade> GXGrade::gradeFromDic(const QVariant& dictionary) {
    if (!dictionary.isValid() || dictionary.isNull()) return std::nullopt;
    // As with medals, only a missing or null entry gives no grade.
    const QVariantMap dic = dictionary.toMap();
    GXGrade grade;
    grade.level = WQStringForKey(dic, QStringLiteral("level"));
    grade.rank = WQStringForKey(dic, QStringLiteral("rank"));
    grade.medal = WQStringForKey(dic, QStringLiteral("medal"));
    grade.score = WQStringForKey(dic, QStringLiteral("score"));
    return grade;
}
