/*
 * Extends the plain user with the relation, school and counters, from replies and through
 * archives. Parsing lets GXUser read the person, copies that into the subclass with
 * socialUserFromUser and then reads its own keys from the same dictionary. Encoding writes the
 * base fields first and puts the school into an archive of its own; initWithCoder reads the same
 * keys back, so a key changed on one side must change on the other.
 */
#include "users/GXUserSocial.h"

#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::optional<GXUserSocial> GXUserSocial::socialUserFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return socialUserFromDic(dic.toMap());
}

GXUserSocial GXUserSocial::socialUserFromDic(const QVariantMap& dic) {
    GXUserSocial social = socialUserFromUser(GXUser::userFromDic(dic));
    const QVariant attention = WQValueForKey(dic, QStringLiteral("isAttention"));
    // Only the text "1" means followed; the number 1 or a true boolean gives false. The blacklist
    // flag below goes through boolValue instead, where those count as true.
    if (attention.isValid() && !attention.isNull())
        social._followed =
            attention.typeId() == QMetaType::QString && attention.toString() == QLatin1String("1");
    social._defriended = GXUserValues::boolValue(WQValueForKey(dic, QStringLiteral("isPullBlack")));
    GXSchool school;
    school.setName(WQStringForKey(dic, QStringLiteral("nameSchool")));
    school.setCode(WQStringForKey(dic, QStringLiteral("codeSchool")));
    social._school = school;
    social._nameDepartment = WQStringForKey(dic, QStringLiteral("nameDepartment"));
    social._grade = WQStringForKey(dic, QStringLiteral("grade"));
    return social;
}

GXUserSocial GXUserSocial::socialUserFromUser(const GXUser& user) {
    GXUserSocial social;
    social.setCode(user.code());
    social.setUrlHead(user.urlHead());
    social.setSex(user.sex());
    social.setName(user.name());
    social.setUrlAuthIcon(user.urlAuthIcon());
    return social;
}

void GXUserSocial::encodeWithCoder(KeyedArchive& coder) const {
    GXUser::encodeWithCoder(coder);
    coder.encodeBool("followed", _followed);
    coder.encodeBool("defriended", _defriended);
    coder.encodeString("grade", _grade);
    coder.encodeString("signature", _signature);
    KeyedArchive school;
    _school.encodeWithCoder(school);
    // The nested archive is moved into the value, so school must not be used after this line.
    coder.encodeObject("school", KeyedArchive::Value::fromArchive(std::move(school)));
    coder.encodeInt32("numOfFollowing", _numOfFollowing);
    coder.encodeInt32("numOfFans", _numOfFans);
    coder.encodeInt32("numOfPost", _numOfPost);
    coder.encodeInt32("numOfCircle", _numOfCircle);
    // A double holds each float exactly, so widening loses nothing and the cast in initWithCoder
    // can restore the same number.
    coder.encodeDouble("distance", double(_distance));
    coder.encodeString("nameDepartment", _nameDepartment);
}

GXUserSocial GXUserSocial::initWithCoder(const KeyedArchive& coder) {
    GXUserSocial social;
    // Fills the base part in place; GXUser::initWithCoder would return a plain GXUser, which
    // cannot hold the fields below.
    social.decodeUserFields(coder);
    social._followed = coder.decodeBool("followed");
    social._defriended = coder.decodeBool("defriended");
    social._grade = coder.decodeString("grade");
    social._signature = coder.decodeString("signature");
    // Without a nested archive under this key the school stays default constructed and decoding
    // goes on.
    if (const KeyedArchive* school = coder.decodeObject("school").archive())
        social._school = GXSchool::initWithCoder(*school);
    social._numOfFollowing = coder.decodeInt32("numOfFollowing");
    social._numOfFans = coder.decodeInt32("numOfFans");
    social._numOfPost = coder.decodeInt32("numOfPost");
    social._numOfCircle = coder.decodeInt32("numOfCircle");
    social._distance = float(coder.decodeDouble("distance"));
    social._nameDepartment = coder.decodeString("nameDepartment");
    return social;
}
