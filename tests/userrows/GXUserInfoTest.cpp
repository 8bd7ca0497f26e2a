// The full profile: what a reply's data reads into, and synchronising one profile with another.
#include "userrows/GXUserInfo.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {
namespace CAMPUS_TEST_FILE {

namespace userinfo_tests {

// QJsonDocument takes an object or an array at the top level, so "null" does not parse and comes
// out as an invalid QVariant, which is what the first case needs.
QVariant dataOf(const char* json) { return QJsonDocument::fromJson(json).toVariant(); }

TEST(GXUserInfoTest, ProfilesReadFromReplyData) {
    struct Case {
        const char* name;
        const char* json;
        // Whether a profile is made at all. When it is false, the remaining fields of the case are
        // not checked.
        bool made;
        bool followed;
        unsigned sex;
        const char* strSex;
        QUrl head;
        QVariant departmentCode, departmentName;
        QString qq;
    };
    // A follow needs exactly 1, as text or number; "2" does not count. The sex keeps its number
    // while its text has three outcomes: 0 gives "未知", 1 gives "男" and other values give "女", so 5
    // stays 5 but reads "女". A department without a code uses its name as the code, and with "D07"
    // present the two stay apart.
    const Case cases[] = {
        {"null data", "null", false, false, 0, "", {}, {}, {}, {}},
        {"a list", "[1]", false, false, 0, "", {}, {}, {}, {}},
        {"empty profile", "{}", true, false, 0, "未知", {}, {}, {}, {}},
        {"attention text 1", R"({"isAttention": "1"})", true, true, 0, "未知", {}, {}, {}, {}},
        {"attention number 1", R"({"isAttention": 1})", true, true, 0, "未知", {}, {}, {}, {}},
        {"attention 0", R"({"isAttention": "0"})", true, false, 0, "未知", {}, {}, {}, {}},
        {"attention 2", R"({"isAttention": "2"})", true, false, 0, "未知", {}, {}, {}, {}},
        {"female", R"({"codeSex": "2"})", true, false, 2, "女", {}, {}, {}, {}},
        {"male number", R"({"codeSex": 1})", true, false, 1, "男", {}, {}, {}, {}},
        {"unexpected sex", R"({"codeSex": 5})", true, false, 5, "女", {}, {}, {}, {}},
        {"empty photo", R"({"userPhoto": ""})", true, false, 0, "未知", {}, {}, {}, {}},
        {"photo",
         R"({"userPhoto": "http://h/p.jpg"})",
         true,
         false,
         0,
         "未知",
         QUrl("http://h/p.jpg"),
         {},
         {},
         {}},
        {"department name only",
         R"({"nameDepartment": "计算机学院"})",
         true,
         false,
         0,
         "未知",
         {},
         "计算机学院",
         "计算机学院",
         {}},
        {"department with its code",
         R"({"nameDepartment": "计算机学院", "codeDepartment": "D07"})",
         true,
         false,
         0,
         "未知",
         {},
         "D07",
         "计算机学院",
         {}},
        {"numeric qq", R"({"qq": 123456789})", true, false, 0, "未知", {}, {}, {}, "123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = GXUserInfo::userinfoFromDic(dataOf(c.json));
        ASSERT_EQ(info.has_value(), c.made);
        if (!info) continue;
        EXPECT_EQ(info->followed, c.followed);
        EXPECT_EQ(info->sex, c.sex);
        EXPECT_EQ(info->strSex(), QString::fromUtf8(c.strSex));
        EXPECT_EQ(info->urlHead, c.head);
        EXPECT_EQ(info->academy.code.toString(), c.departmentCode.toString());
        EXPECT_EQ(info->academy.name.toString(), c.departmentName.toString());
        // toString() makes a missing code and an empty one look alike, so null is compared
        // separately: a profile without a department must have no code.
        EXPECT_EQ(info->academy.code.isNull(), c.departmentCode.isNull());
        EXPECT_EQ(info->qq, c.qq);
    }
    // The mobile number is sent as a JSON number too large for 32 bits and has to come out as
    // plain digits, without an exponent. The photo is read from userPhoto, so photoUser must leave
    // urlHead empty.
    const auto full = GXUserInfo::userinfoFromDic(dataOf(R"({"nameUser": "小明", "nameSchUser": "王明",
        "codeUser": "10001", "aliasAttention": "明哥", "codeSchool": "S1", "nameSchool": "某大学",
        "schoolYear": 2012, "introduction": "签名", "special": "软件工程", "codeHometown": "110101",
        "nameHometown": "东城区", "birthday": "1994-05-06", "mail": "a@b.c", "mobile": 13800000000,
        "userCertifyUrl": "http://h/v.png", "usercertifyinfo": "认证", "photoUser": "ignored"})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name, "小明");
    EXPECT_EQ(full->realname, "王明");
    EXPECT_EQ(full->remark, "明哥");
    EXPECT_EQ(full->schoolYear, "2012");
    EXPECT_EQ(full->hometownName, "东城区");
    EXPECT_EQ(full->mobile, "13800000000");
    EXPECT_EQ(full->urlAuthIcon, "http://h/v.png");
    EXPECT_EQ(full->userCertifyInfo, "认证");
    EXPECT_TRUE(full->urlHead.isEmpty());
}

// Uses a second profile with values that differ from the defaults, since a field that was not
// copied would otherwise go unnoticed.
TEST(GXUserInfoTest, SynchronisingCopiesEveryFieldAndNeverSharesTheDepartment) {
    auto other = GXUserInfo::userinfoFromDic(
        dataOf(R"({"nameUser": "小红", "codeSex": 2, "nameDepartment": "外国语学院", "isAttention": 1})"));
    ASSERT_TRUE(other);
    // Set by hand because the data above says nothing about it, and the copy has to include it.
    other->certified = true;
    GXUserInfo mine;
    mine.synchronizeWith(&*other);
    EXPECT_EQ(mine.name, "小红");
    EXPECT_EQ(mine.sex, 2u);
    EXPECT_TRUE(mine.certified);
    EXPECT_TRUE(mine.followed);
    // Changed after the copy: if both profiles shared one department, the new name would show up
    // in mine as well.
    other->academy.name = QStringLiteral("机械工程学院");
    EXPECT_EQ(mine.academy.name.toString(), "外国语学院");

    // Nothing to synchronise with empties every field, the department too.
    mine.synchronizeWith(nullptr);
    // A null pointer is allowed and acts as an empty profile. Since mine was filled just before,
    // these checks show that old values are cleared and not kept; the texts become null, not
    // merely empty.
    EXPECT_TRUE(mine.name.isNull());
    EXPECT_EQ(mine.sex, 0u);
    EXPECT_FALSE(mine.certified);
    EXPECT_TRUE(mine.academy.code.isNull());
    EXPECT_TRUE(mine.academy.name.isNull());
}

}  // namespace userinfo_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
