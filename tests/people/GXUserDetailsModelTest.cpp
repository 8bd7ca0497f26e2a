// Offline: the user-information parse of another user's page and its department line.
#include "feeditems/GXDynamicPost.h"
#include "people/GXUserDetailsModel.h"
#include "people/GXUserDetailsViewController.h"
#include "people/GXUserPhotoWallItem.h"
#include "usercomments/GXDynamicCmtMerged.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// The text becomes plain variant maps and lists, the form the model reads. Text that is not valid
// JSON would arrive as an invalid QVariant rather than fail here.
QVariant json(const char* text) { return QJsonDocument::fromJson(text).toVariant(); }

// The stamp fills %2 in two places, so post(105, 30) has the timestamp 30 and the idPost "p30".
// The one flag top fills %3 twice and sets isTop and isEssence together.
QString post(int type, qint64 stamp, bool top = false) {
    return QStringLiteral(
               R"({"feedType": %1, "timestamp": %2, "idPost": "p%2", "codeUser": "2", "isTop": %3, "isEssence": %3})")
        .arg(type)
        .arg(stamp)
        .arg(top ? 1 : 0);
}

// Each case pairs a reply with a check that runs on the model filled from it, so a new parse rule
// needs only one more table entry.
TEST(GXUserDetailsModelTest, UserInformationReadsByItsRules) {
    struct Case {
        const char* name;
        QString data;
        std::function<void(const GXUserDetailsModel&)> check;
    };
    // Every use of this comment carries the same cmtid. The case with five copies therefore also
    // shows that equal ids are not folded into one: four remain, not one.
    const QString comment = R"({"cmtid": "c1", "content": "好", "type": "1", "linkId": "p1"})";
    const Case cases[] = {
        {"fans only from numFuns", R"({"numFans": 9, "numAttention": "3"})",
         [](const GXUserDetailsModel& m) {
             // The key spelled numFans is ignored, so its 9 never arrives and the count stays 0.
             // The attention count is given as the string "3" and still read as a number.
             EXPECT_EQ(m.numOfFans, 0u);
             EXPECT_EQ(m.numOfAttention, 3u);
         }},
        {"six photos give four",
         R"({"photoList": [{"photoUrl": "http://h/1", "largePhotoUrl": "http://h/1l"}, {"photoUrl": "http://h/2"},
            {"photoUrl": "http://h/3"}, {"photoUrl": "http://h/4"}, {"photoUrl": "http://h/5"}, {"photoUrl": "http://h/6"}]})",
         [](const GXUserDetailsModel& m) {
             ASSERT_EQ(m.arrPhotos.size(), 4);
             EXPECT_EQ(m.arrPhotos.first()->mdlPhotoUrl, "http://h/1");
             EXPECT_EQ(m.arrPhotos.first()->mdlLargePhotoUrl, "http://h/1l");
         }},
        {"merged comments first",
         QString(R"({"nameUser": "阿强", "codeSex": 2, "sharedFeedCmtList": [%1], "feedList": [%2, %3, %4]})")
             .arg(comment, post(105, 30), post(101, 20), post(104, 10)),
         [](const GXUserDetailsModel& m) {
             // Three posts and one merged entry make four. The single comment does not stand as a
             // feed entry of its own but inside the merged one, ahead of the posts.
             ASSERT_EQ(m.arrFeeds.size(), 4);
             auto merged = std::dynamic_pointer_cast<GXDynamicCmtMerged>(m.arrFeeds.first());
             ASSERT_TRUE(merged);
             EXPECT_EQ(merged->arrCmts.size(), 1);
             // The sponsor is the page's user: the code is the one set on the model before the
             // fill, while name and sex come from the same reply.
             EXPECT_EQ(merged->sponsor.code(), "u1");
             EXPECT_EQ(merged->sponsor.name(), "阿强");
             EXPECT_EQ(merged->sponsor.sex(), 2);
         }},
        {"five comments merge four", QString(R"({"sharedFeedCmtList": [%1, %1, %1, %1, %1]})").arg(comment),
         [](const GXUserDetailsModel& m) {
             ASSERT_EQ(m.arrFeeds.size(), 1);
             EXPECT_EQ(std::dynamic_pointer_cast<GXDynamicCmtMerged>(m.arrFeeds.first())->arrCmts.size(), 4);
         }},
        {"his comment keeps its top flag from the first reply",
         QString(R"({"feedList": [%1]})").arg(post(302, 5, true)),
         [](const GXUserDetailsModel& m) {
             ASSERT_EQ(m.arrFeeds.size(), 1);
             EXPECT_TRUE(std::dynamic_pointer_cast<GXDynamicPost>(m.arrFeeds.first())->isTop);
         }},
        {"posts lose their top flag",
         QString(R"({"feedList": [%1, null, {"feedType": 999}]})").arg(post(105, 5, true)),
         [](const GXUserDetailsModel& m) {
             // Of three entries one survives: null and the unknown feedType 999 are skipped
             // without disturbing the valid post beside them.
             ASSERT_EQ(m.arrFeeds.size(), 1);
             EXPECT_FALSE(std::dynamic_pointer_cast<GXDynamicPost>(m.arrFeeds.first())->isTop);
         }},
        {"texts, truths and absences",
         R"({"age": 20, "isOnline": "1", "canSayHello": 1, "flagMessage": "0", "isPullBlacked": true,
            "medalList": [{"url": "http://h/m1"}, {"url": null}, {}], "onlineTimeStr": "3小时前", "schoolYear": 2012})",
         [](const GXUserDetailsModel& m) {
             EXPECT_EQ(m.age, "20");
             EXPECT_EQ(m.constellation, "");
             // Flags come in mixed forms: the string "1", the number 1 and a JSON true all count
             // as true.
             EXPECT_TRUE(m.isOnline());
             EXPECT_TRUE(m.canSayHello);
             EXPECT_FALSE(m.canChat);
             EXPECT_TRUE(m.defriended);
             // Of three medals only the one with an address is kept; a null url and a missing url
             // add no empty string to the list.
             EXPECT_EQ(m.arrMedal, QStringList{"http://h/m1"});
             EXPECT_EQ(m.userCertifyInfo, "");
             EXPECT_EQ(m.lastOnlineDesc, "3小时前");
             EXPECT_EQ(m.schoolYear, "2012");
             EXPECT_TRUE(m.strbgimg.isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case matters because a refill keeps medals, which would otherwise
        // leak from one case into the next.
        GXUserDetailsModel model;
        // The code must be set before the fill: these replies carry none for the user, and the
        // merged entry takes its sponsor's code from the model.
        model.code = "u1";
        model.fillFromUserInfo(QJsonDocument::fromJson(c.data.toUtf8()).toVariant());
        c.check(model);
    }
}

TEST(GXUserDetailsModelTest, RefillEmptiesFeedsAndPhotosButKeepsMedals) {
    GXUserDetailsModel model;
    model.fillFromUserInfo(
        json(R"({"medalList": [{"url": "http://h/m"}], "photoList": [{"photoUrl": "http://h/p"}],
        "feedList": [{"feedType": 105, "timestamp": 1}]})"));
    ASSERT_EQ(model.arrFeeds.size(), 1);
    // An invalid variant stands for a reply without data. It still clears feeds and photos, so the
    // old page does not linger, but leaves the medals alone.
    model.fillFromUserInfo(QVariant());
    EXPECT_TRUE(model.arrFeeds.isEmpty());
    EXPECT_TRUE(model.arrPhotos.isEmpty());
    EXPECT_EQ(model.arrMedal.size(), 1);
    // A further page drops his comment's top flag.
    model.appendFeeds(json(QString("[%1]").arg(post(302, 4, true)).toUtf8()).toList(), true);
    // Exactly one entry shows that the page was appended to the emptied feed, with nothing left of
    // the first fill.
    ASSERT_EQ(model.arrFeeds.size(), 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<GXDynamicPost>(model.arrFeeds.first())->isTop);
    // No data gives no item at all, whereas an empty map gives an item whose string is empty;
    // callers have to tell the two apart.
    EXPECT_FALSE(GXUserPhotoWallItem::photoItemFromDic(QVariant()).has_value());
    EXPECT_EQ(GXUserPhotoWallItem::photoItemFromDic(QVariantMap{})->string, "");
}

// The year brings its own leading space and brackets, so a year without a department keeps that
// space in front. Only when both are empty is the line empty.
TEST(GXUserDetailsViewControllerTest, SchoolLineJoinsDepartmentAndYear) {
    EXPECT_EQ(GXUserDetailsViewController::schoolLine("计算机学院", "2012"), "计算机学院 ( 2012 )");
    EXPECT_EQ(GXUserDetailsViewController::schoolLine("计算机学院", ""), "计算机学院");
    EXPECT_EQ(GXUserDetailsViewController::schoolLine("", "2012"), " ( 2012 )");
    EXPECT_EQ(GXUserDetailsViewController::schoolLine("", ""), "");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
