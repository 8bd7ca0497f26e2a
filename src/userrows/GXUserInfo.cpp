/*
 * Builds a profile from the data object of a reply and answers the display questions that hang on
 * its sex code. Text is read through one lookup helper, while the sex code and the follow flag are
 * turned into integers first, so they need not arrive as numbers.
 */
#include "userrows/GXUserInfo.h"

#include "services/WQJSON.h"
#include "users/GXUser.h"

std::optional<GXUserInfo> GXUserInfo::userinfoFromDic(const QVariant& dictionary) {
    if (dictionary.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap dic = dictionary.toMap();
    auto text = [&dic](const char* key) { return WQStringForKey(dic, QString::fromLatin1(key)); };
    GXUserInfo info;
    info.name = text("nameUser");
    info.code = text("codeUser");
    info.remark = text("aliasAttention");
    info.realname = text("nameSchUser");
    const QString photo = text("userPhoto");
    // Without a photo address urlHead stays a default, empty QUrl.
    if (!photo.isEmpty()) info.urlHead = QUrl(photo);
    info.schoolCode = text("codeSchool");
    info.schoolName = text("nameSchool");
    info.schoolYear = text("schoolYear");
    // The department's code: "codeDepartment" where the reply has it, else its name (older replies
    // carry the name alone).
    const QString department = text("nameDepartment");
    // The name decides: a reply with a department code but no name leaves academy at its default.
    if (!department.isEmpty()) {
        const QString departmentCode = text("codeDepartment");
        info.academy.name = department;
        info.academy.code = departmentCode.isEmpty() ? department : departmentCode;
    }
    info.introduction = text("introduction");
    info.special = text("special");
    info.hometownCode = text("codeHometown");
    info.hometownName = text("nameHometown");
    info.birthday = text("birthday");
    info.sex = unsigned(GXUserValues::integerValue(WQValueForKey(dic, QStringLiteral("codeSex"))));
    info.qq = text("qq");
    info.mail = text("mail");
    info.mobile = text("mobile");
    info.urlAuthIcon = text("userCertifyUrl");
    info.userCertifyInfo = text("usercertifyinfo");
    // Exactly 1 counts as followed; 0, 2 or any other number gives false.
    info.followed = GXUserValues::integerValue(WQValueForKey(dic, QStringLiteral("isAttention"))) == 1;
    return info;
}

// The assignment also covers head and certified, which userinfoFromDic leaves unset, so copying a
// freshly parsed profile clears both.
void GXUserInfo::synchronizeWith(const GXUserInfo* other) {
    // Value fields: the department is copied, never shared.
    *this = other ? *other : GXUserInfo();
}

QString GXUserInfo::strSex() const {
    if (sex == 0) return QStringLiteral("未知");
    if (sex == 1) return QStringLiteral("男");
    return QStringLiteral("女");
}

QString GXUserInfo::defaultHead() const { return GXUser::defaultHeadForSex(int(sex)); }
