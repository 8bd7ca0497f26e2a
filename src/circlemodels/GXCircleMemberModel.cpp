/*
 * Builds a circle member from a service reply and carries it to and from a keyed archive. Gender
 * and role stay in the form the reply gave and become integers only when the accessors read them.
 * encodeWithCoder and initWithCoder are a pair that must use the same keys. The certification icon
 * stands apart: neither the archive nor copy() carries it.
 */
#include "circlemodels/GXCircleMemberModel.h"

#include "circlemodels/GXCircleValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"
#include "users/GXUser.h"

#include <QBuffer>

namespace {

QString memberText(const QVariantMap& dic, const char* key) {
    const QString text = WQStringForKey(dic, QString::fromLatin1(key));
    // A null result becomes an empty string, so a field read through here is never null after
    // parsing.
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

// The image, mdlAuthen and the manager, mute and blacklist flags are not read from the reply and
// keep their defaults; GXCircleManageLists sets the flags afterwards.
GXCircleMemberModel GXCircleMemberModel::modelFromDic(const QVariantMap& dic) {
    GXCircleMemberModel member;
    member.mdlCode = memberText(dic, "codeUser");
    member.mdlName = memberText(dic, "nameUser");
    member.mdlNameIndex = memberText(dic, "indexLetter");
    const QVariant sex = WQValueForKey(dic, QStringLiteral("codeSex"));
    member.mdlGender = sex.isValid() ? sex : QVariant(0);
    const QVariant icon = WQValueForKey(dic, QStringLiteral("userCertifyUrl"));
    // This field bypasses memberText because null has a meaning here: a missing key must stay null
    // and not become an empty string.
    member.urlAuthIcon = icon.isValid() ? icon.toString() : QString();
    member.mdlImageUrl = memberText(dic, "imageUser");
    member.mdlNameSchool = memberText(dic, "nameSchool");
    member.nameDepartment = memberText(dic, "nameDepartment");
    const QVariant creator = WQValueForKey(dic, QStringLiteral("isCircleCreator2"));
    member.mdlIsCreator = creator.isValid() ? creator : QVariant(0);
    member.isOnline = GXUserValues::boolValue(WQValueForKey(dic, QStringLiteral("isOnline")));
    return member;
}

int GXCircleMemberModel::gender() const { return GXCircleValues::intValue(mdlGender); }
// Converted on each read, so a new value written to mdlIsCreator, as when a vice-owner is named,
// shows at once.
int GXCircleMemberModel::role() const { return GXCircleValues::intValue(mdlIsCreator); }

void GXCircleMemberModel::encodeWithCoder(KeyedArchive& coder) const {
    using GXCircleValues::archiveValue;
    coder.encodeString("nameDepartment", nameDepartment);
    coder.encodeString("codeKey", mdlCode);
    coder.encodeString("nameKey", mdlName);
    coder.encodeString("nameIndexKey", mdlNameIndex);
    coder.encodeString("imageUrlKey", mdlImageUrl);
    // The key is written only when there is an image and it saves as PNG, so an archive may lack
    // it.
    if (!mdlImage.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The PNG bytes travel as a text value. The std::string carries its length, so zero bytes
        // inside the data do not cut it short.
        if (mdlImage.save(&buffer, "PNG"))
            coder.encodeObject("imageKey", KeyedArchive::Value::fromText(png.toStdString()));
    }
    coder.encodeObject("shouldUpdateImageKey", archiveValue(mdlShouldUpdateImage));
    coder.encodeObject("genderKey", archiveValue(mdlGender));
    coder.encodeObject("authenKey", archiveValue(mdlAuthen));
    coder.encodeString("nameSchoolKey", mdlNameSchool);
    coder.encodeObject("isCreatorKey", archiveValue(mdlIsCreator));
    coder.encodeBool("isonline", isOnline);
    coder.encodeBool("isManager", mdlIsManager);
    coder.encodeBool("isBlack", mdlIsBlack);
    coder.encodeBool("isShutup", mdlIsShutup);
}

GXCircleMemberModel GXCircleMemberModel::initWithCoder(const KeyedArchive& coder) {
    using GXCircleValues::variantFromArchive;
    GXCircleMemberModel member;
    member.nameDepartment = coder.decodeString("nameDepartment");
    member.mdlCode = coder.decodeString("codeKey");
    member.mdlName = coder.decodeString("nameKey");
    member.mdlNameIndex = coder.decodeString("nameIndexKey");
    member.mdlImageUrl = coder.decodeString("imageUrlKey");
    member.mdlImage = QImage();
    const KeyedArchive::Value& data = coder.decodeObject("imageKey");
    // A value of another kind leaves the image null, and so do bytes that do not load as PNG.
    if (data.kind() == KeyedArchive::Value::Kind::Text) {
        const std::string bytes = data.toText();
        member.mdlImage.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG");
    }
    member.mdlShouldUpdateImage = variantFromArchive(coder.decodeObject("shouldUpdateImageKey"));
    member.mdlGender = variantFromArchive(coder.decodeObject("genderKey"));
    member.mdlAuthen = variantFromArchive(coder.decodeObject("authenKey"));
    member.mdlNameSchool = coder.decodeString("nameSchoolKey");
    member.mdlIsCreator = variantFromArchive(coder.decodeObject("isCreatorKey"));
    member.isOnline = coder.decodeBool("isonline");
    member.mdlIsManager = coder.decodeBool("isManager");
    member.mdlIsBlack = coder.decodeBool("isBlack");
    member.mdlIsShutup = coder.decodeBool("isShutup");
    member.urlAuthIcon = QString();
    return member;
}

GXCircleMemberModel GXCircleMemberModel::copy() const {
    GXCircleMemberModel copied = *this;
    // Plain C++ copying keeps the icon and only copy() drops it, so the two are not
    // interchangeable.
    copied.urlAuthIcon = QString();
    return copied;
}
