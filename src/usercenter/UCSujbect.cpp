#include "usercenter/UCSujbect.h"

#include "services/WQJSON.h"
#include "users/GXUser.h"

UCSujbect UCSujbect::initWithDic(const QVariant& dictionary) {
    UCSujbect subject;
    if (dictionary.typeId() != QMetaType::QVariantMap) return subject;
    const QVariantMap dic = dictionary.toMap();
    subject.subjectid = WQStringForKey(dic, QStringLiteral("idSubject"));
    subject.title = WQStringForKey(dic, QStringLiteral("titleSubject"));
    subject.desc = WQStringForKey(dic, QStringLiteral("descSubject"));
    subject.numOfComment = GXUserValues::integerValue(WQValueForKey(dic, QStringLiteral("numCommet")));
    subject.urlPoster = WQStringForKey(dic, QStringLiteral("posterUrl"));
    subject.timeFavorite = WQValueForKey(dic, QStringLiteral("timeFavorite"));
    return subject;
}
