// The person models of the people lists and of the talent ranking: reply entries and the
// ranking's archive.
#include "userrows/GXUserCenterPersonModel.h"

#include "interfaces/KeyedArchive.h"
#include "userrows/GXUserDarenModel.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

// Entries may lack any key and still make a person; an absent or null entry makes none.
TEST(GXUserCenterPersonModelTest, EntriesOfThePeopleLists) {
    EXPECT_FALSE(GXUserCenterPersonModel::personFromDic(QVariant()));
    EXPECT_FALSE(GXUserCenterPersonModel::personFromDic(QVariant::fromValue(nullptr)));
    // What each entry must read into. An empty {} for a text stands for a null QString, meaning
    // that the entry gave nothing for it.
    struct Row {
        const char* name;
        QVariantMap entry;
        QString photo, grade, relation, code;
        bool online;
    } rows[] = {
        {"icon wins",
         {{"photoUser", "http://p/a"}, {"iconUser", "http://p/b"}},
         "http://p/b",
         {},
         {},
         {},
         false},
        {"photo alone", {{"photoUser", "http://p/a"}}, "http://p/a", {}, {}, {}, false},
        {"name grade wins", {{"grade", 2012}, {"nameGrade", "大二"}}, {}, "大二", {}, {}, false},
        {"numeric code", {{"codeUser", 1024}, {"isOnline", "1"}}, {}, {}, {}, "1024", true},
        {"schoolmate with friends",
         {{"sameSchool", "1"}, {"sameFriend", 3}},
         {},
         {},
         "校友,3个共同好友",
         {},
         false},
        {"friends only", {{"sameFriend", 3}}, {}, {}, "3个共同好友", {}, false},
        {"schoolmate alone", {{"sameSchool", "1"}, {"sameFriend", 0}}, {}, {}, "校友", {}, false},
        {"no relation", {{"sameFriend", 0}, {"isOnline", 1}}, {}, {}, {}, {}, true},
    };
    // The relation is put together from two parts: "校友" for the same school, and the number of
    // shared friends when it is above 0. With both, "1" and 3 give "校友,3个共同好友"; with 0 friends the
    // second part and its comma are left out. Of two keys for one value, iconUser goes before
    // photoUser and nameGrade before grade.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto person = GXUserCenterPersonModel::personFromDic(row.entry);
        ASSERT_TRUE(person);
        EXPECT_EQ(person->mdlUserPhotoUrl, row.photo);
        EXPECT_EQ(person->mdlGrade, row.grade);
        EXPECT_EQ(person->mdlRelation, row.relation);
        // QString compares null and empty as equal, so the line above could not tell a missing
        // relation from an empty one.
        EXPECT_EQ(person->mdlRelation.isNull(), row.relation.isNull());
        // The number 1024 has to arrive as the text "1024", and the online flag is accepted both
        // as "1" and as 1.
        EXPECT_EQ(person->mdlCodeUser, row.code);
        EXPECT_EQ(person->isOnline, row.online);
    }
}

// Numbers in the reply become texts, the negative trend included. The person then goes through an
// archive and back, which keeps the names, the certificate text and the picture.
TEST(GXUserCenterPersonModelTest, RankingPersonAndItsArchive) {
    EXPECT_FALSE(GXUserDarenModel::personFromDic(QVariant::fromValue(nullptr)));
    const auto person = GXUserDarenModel::personFromDic(QVariantMap{{"codeUser", 7},
                                                                    {"nameUser", "达人"},
                                                                    {"codeSex", 2},
                                                                    {"iconUser", "http://p/i"},
                                                                    {"topIndex", 98},
                                                                    {"topTrend", -1},
                                                                    {"descUserCertify", "摄影达人"},
                                                                    {"nameSchool", "东南大学"},
                                                                    {"introduction", ""}});
    ASSERT_TRUE(person);
    EXPECT_EQ(person->mdlCodeUser, "7");
    EXPECT_EQ(person->mdlGender, "2");
    EXPECT_EQ(person->topIndex, "98");
    EXPECT_EQ(person->topTrend, "-1");
    // An empty introduction is stored as null, as if the reply had not contained it.
    EXPECT_TRUE(person->mdlIntroduction.isNull());
    // The reply carries just the address of the picture, so the image is set by hand to have
    // something to archive.
    QImage avatar(4, 4, QImage::Format_RGB32);
    avatar.fill(Qt::red);
    person->mdlUserPhotoData = avatar;
    // Set to true so that the false after reading back shows that the archive does not carry the
    // flag.
    person->haveShowAnimation = true;
    KeyedArchive coder;
    person->encodeWithCoder(coder);
    // Going through the bytes tests the stored form as well, not just the values held in the
    // coder.
    const auto bytes = KeyedArchive::fromByteArray(coder.toByteArray());
    ASSERT_TRUE(bytes);
    const auto back = GXUserDarenModel::initWithCoder(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mdlNameUser, "达人");
    EXPECT_EQ(back->descUserCertify, "摄影达人");
    EXPECT_EQ(back->mdlSchoolName, "东南大学");
    EXPECT_EQ(back->mdlUserPhotoData.size(), QSize(4, 4));
    EXPECT_FALSE(back->haveShowAnimation);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
