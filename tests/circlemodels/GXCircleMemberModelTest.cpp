/*
 * Checks how members and applications are read from server rows, and what of a member outlives
 * archiving and copying. JSON text becomes a variant map and goes to the parser, so numbers, texts
 * and nulls arrive in the mixed types a reply may use. The parsers settle these into fixed texts,
 * numbers and flags. Two kinds of absence are kept apart: ordinary texts become empty but not
 * null, while a null certification icon means that the person is not certified.
 */
#include "circlemodels/GXCircleApplyModel.h"
#include "circlemodels/GXCircleMemberModel.h"
#include "interfaces/KeyedArchive.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Text that isn't valid JSON gives an empty map, not an error, so a typing slip in a row below
// would behave like the "{}" row.
QVariantMap memberDic(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// A numeric code such as 10001 becomes the text "10001". Role, online mark and sex are accepted as
// number or text, and an absent or null one reads as 0 or false.
TEST(GXCircleMemberModelTest, MemberParserTable) {
    struct Row {
        const char* name;
        const char* json;
        const char* code;
        int role;
        bool online;
        int gender;
        bool certified;
    };
    const Row rows[] = {
        {"empty row", "{}", "", 0, false, 0, false},
        {"numeric code as text", R"({"codeUser":10001})", "10001", 0, false, 0, false},
        {"null role is ordinary", R"({"codeUser":"a","isCircleCreator2":null})", "a", 0, false, 0, false},
        {"owner", R"({"codeUser":"a","isCircleCreator2":1})", "a", 1, false, 0, false},
        {"vice-owner as text", R"({"isCircleCreator2":"2"})", "", 2, false, 0, false},
        {"online 1", R"({"isOnline":1})", "", 0, true, 0, false},
        {"online text 1", R"({"isOnline":"1"})", "", 0, true, 0, false},
        {"online 0", R"({"isOnline":0})", "", 0, false, 0, false},
        {"female and certified", R"({"codeSex":"2","userCertifyUrl":"http://h/c.png"})", "", 0, false, 2,
         true},
        {"empty certification url", R"({"userCertifyUrl":""})", "", 0, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GXCircleMemberModel member = GXCircleMemberModel::modelFromDic(memberDic(row.json));
        EXPECT_EQ(member.mdlCode, row.code);
        EXPECT_EQ(member.role(), row.role);
        EXPECT_EQ(member.isOnline, row.online);
        EXPECT_EQ(member.gender(), row.gender);
        // Certification is told by whether the address is null. An empty address in the row must
        // therefore become null, or the member would pass for certified.
        EXPECT_EQ(!member.urlAuthIcon.isNull(), row.certified);
        for (const QString* text : {&member.mdlName, &member.mdlNameIndex, &member.mdlImageUrl,
                                    &member.mdlNameSchool, &member.nameDepartment})
            EXPECT_FALSE(text->isNull());
        // These flags stay false even in the vice-owner row, where role() is 2: the parser reads
        // the role but leaves the manager mark to others.
        EXPECT_FALSE(member.mdlIsManager || member.mdlIsShutup || member.mdlIsBlack);
        EXPECT_TRUE(member.mdlShouldUpdateImage.toBool());
    }
}

TEST(GXCircleMemberModelTest, ArchiveAndCopyKeepFlagsButDropCertification) {
    GXCircleMemberModel member = GXCircleMemberModel::modelFromDic(memberDic(
        R"({"codeUser":"7","nameUser":"Li","indexLetter":"L","imageUser":"http://h/a.png","codeSex":2,
            "isCircleCreator2":2,"isOnline":1,"userCertifyUrl":"http://h/c.png","nameDepartment":"Math"})"));
    // The parser leaves these three false, so they are set by hand; finding them true later proves
    // that they were carried over.
    member.mdlIsBlack = true;
    member.mdlIsShutup = true;
    member.mdlIsManager = true;
    member.mdlImage = QImage(3, 3, QImage::Format_ARGB32);
    member.mdlImage.fill(Qt::blue);

    KeyedArchive archive;
    member.encodeWithCoder(archive);
    // Going through bytes shows that the values can really be stored, not just handed over in
    // memory.
    const auto restored = KeyedArchive::fromByteArray(archive.toByteArray());
    ASSERT_TRUE(restored);
    const GXCircleMemberModel back = GXCircleMemberModel::initWithCoder(*restored);
    const GXCircleMemberModel copied = member.copy();
    for (const GXCircleMemberModel* other : {&back, &copied}) {
        SCOPED_TRACE(other == &back ? "archive" : "copy");
        EXPECT_EQ(other->mdlCode, "7");
        EXPECT_EQ(other->mdlName, "Li");
        EXPECT_EQ(other->mdlNameIndex, "L");
        EXPECT_EQ(other->mdlImageUrl, "http://h/a.png");
        EXPECT_EQ(other->nameDepartment, "Math");
        EXPECT_EQ(other->gender(), 2);
        EXPECT_EQ(other->role(), 2);
        EXPECT_TRUE(other->isOnline);
        EXPECT_TRUE(other->mdlIsBlack);
        EXPECT_TRUE(other->mdlIsShutup);
        EXPECT_TRUE(other->mdlIsManager);
        EXPECT_EQ(other->mdlImage.pixelColor(0, 0), QColor(Qt::blue));
        // The source row did have a certification address, so null here means that both ways drop
        // it.
        EXPECT_TRUE(other->urlAuthIcon.isNull());
    }
    // Equal cache keys mean that the copy shares the image's pixel data. The archived image is
    // rebuilt from bytes, so for that one a pixel is compared instead.
    EXPECT_EQ(copied.mdlImage.cacheKey(), member.mdlImage.cacheKey());
}

TEST(GXCircleMemberModelTest, ApplicationRows) {
    const GXCircleApplyModel empty = GXCircleApplyModel::fromRow(memberDic(R"({"userCertifyUrl":""})"));
    EXPECT_TRUE(empty.urlAuthIcon.isNull());
    EXPECT_FALSE(empty.mdlMessage.isNull());
    EXPECT_TRUE(empty.mdlMessage.isEmpty());
    // An absent sex reads as 1 for an applicant, but as 0 for a member parsed by
    // GXCircleMemberModel.
    EXPECT_EQ(empty.mdlGender, 1);
    EXPECT_FALSE(empty.ceritifed);

    const GXCircleApplyModel full = GXCircleApplyModel::fromRow(memberDic(
        R"({"codeUser":"8","nameUser":"Wu","imageUser":"http://h/w.png","message":"hi","timeApply":"today",
            "userCertifyUrl":"http://h/c.png","nameSchool":null})"));
    EXPECT_EQ(full.mdlCodeUser, "8");
    EXPECT_EQ(full.mdlNameUser, "Wu");
    EXPECT_EQ(full.mdlImageUrlUser, "http://h/w.png");
    EXPECT_EQ(full.mdlMessage, "hi");
    EXPECT_EQ(full.mdlTimeApply, "today");
    EXPECT_EQ(full.urlAuthIcon, "http://h/c.png");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
