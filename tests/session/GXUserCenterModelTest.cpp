// The current user's centre model: the reply parser, the clamped counters, the archive keys and
// the photo entries.
#include "session/GXUserCenterModel.h"

#include "interfaces/KeyedArchive.h"
#include "services/GXBuildManager.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterPhotoWallModel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Wraps data in the envelope the parser expects, with status fixed at 1, so a test varies only the
// state and the data. State 1 is read as accepted; state 0 is a failure even when data is present.
QByteArray reply(int state, const QJsonValue& data) {
    return QJsonDocument(QJsonObject{{"json", QJsonObject{{"state", state}, {"status", 1}, {"data", data}}}})
        .toJson();
}

// The parser completes intro paths with the main host held by the shared build manager, so every
// test runs with one installed, including those that never look at an address.
class GXUserCenterModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
            QVariantMap{{"mainservicehost", "http://main.test"}}, GXBuildManager::Options{}));
    }
    // The shared manager is global and would outlive the test, so it is cleared to keep this host
    // from reaching tests elsewhere in the same program.
    void TearDown() override { GXBuildManager::setSharedManager(nullptr); }
    // Uses EXPECT because gtest's fatal assertions need a function returning void. A failed parse
    // is therefore reported but may still return null, so a caller that reads many fields should
    // assert the pointer first.
    static std::unique_ptr<GXUserCenterModel> parse(const QJsonObject& data) {
        std::unique_ptr<GXUserCenterModel> user;
        EXPECT_FALSE(GXUserCenterModel::parseReply(reply(1, data), user));
        return user;
    }
};

// The returned failure and the model handed out through the reference are checked separately,
// because they are not opposites: null data with state 1 gives neither. A caller that sees no
// failure must still check the pointer.
TEST_F(GXUserCenterModelTest, ReplyEnvelopesGiveAFailureNothingOrAModel) {
    struct Case {
        const char* name;
        QByteArray body;
        bool failed;
        bool model;
    } cases[] = {
        {"no envelope", "<html>", true, false},
        {"refused", reply(0, QJsonObject{{"nameUser", "x"}}), true, false},
        {"no data", reply(1, QJsonValue::Null), false, false},
        {"empty data", reply(1, QJsonObject{}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pointer for each row, so a model can only have come from this row's call.
        std::unique_ptr<GXUserCenterModel> user;
        const ServiceFailure failure = GXUserCenterModel::parseReply(c.body, user);
        EXPECT_EQ(bool(failure), c.failed);
        EXPECT_EQ(bool(user), c.model);
    }
}

// One reply mixes well-formed, null, missing and out-of-range values, and each expectation below
// pins how one of them is read.
TEST_F(GXUserCenterModelTest, FieldsOfTheData) {
    QJsonArray photos;
    // Six photos are sent and four are expected back, so the limit and the choice of the first
    // four, 0 to 3, both show.
    for (int i = 0; i < 6; ++i)
        photos.append(QJsonObject{{"photoId", QString::number(i)},
                                  {"photoUrl", QString("http://p/%1.png").arg(i)},
                                  {"largePhotoUrl", QString("http://p/%1-big.png").arg(i)}});
    const QJsonObject data{
        {"codeUser", "10001"},
        {"nameUser", "小明"},
        {"fanCount", -3},
        {"postCount", "12"},
        {"grade", QJsonValue::Null},
        {"gradeIntro", "/help/grade.html"},
        {"pointIntro", "http://evil.test/point.html"},
        {"bgImg", "http://p/bg.png"},
        {"photoList", photos},
        {"medalList", QJsonArray{QJsonObject{{"url", "m1"}}, QJsonObject{{"name", "no url"}},
                                 QJsonObject{{"url", QJsonValue::Null}}, QJsonObject{{"url", "m2"}}}},
        {"visitorList", QJsonArray{QJsonObject{{"visitorCode", QJsonValue::Null}, {"codeSex", 2}},
                                   QJsonObject{{"visitorCode", "v2"}, {"visitorPhoto", "http://p/v2.png"}}}},
    };
    const auto user = parse(data);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->mdlIdUser, "10001");
    // The reply's -3 is raised to 0 during parsing.
    EXPECT_EQ(user->numberFans, 0);
    // A count sent as the text "12" is read as the number 12.
    EXPECT_EQ(user->numberPosts, 12);
    EXPECT_EQ(user->grade, "");
    // An empty and a null QString compare equal, so the line above cannot tell them apart. This
    // one pins that a JSON null becomes empty text, not a null string.
    EXPECT_FALSE(user->grade.isNull());
    EXPECT_EQ(user->strLevelDesc, "http://main.test/help/grade.html");
    // Only a path joins the main host.
    EXPECT_EQ(user->strLevelHow, "");
    EXPECT_EQ(user->strbgimg, "http://p/bg.png");
    // This key is absent from the data altogether, and it reads as empty just like the null grade.
    EXPECT_EQ(user->mdlConstellation, "");
    // Asserted, not just expected, because the loop indexes four entries and would read past the
    // end of a shorter list.
    ASSERT_EQ(user->arrPhoto.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(user->arrPhoto[i]->mdlPhotoId, QString::number(i));
        EXPECT_EQ(user->arrPhoto[i]->mdlPhotoUrl, QString("http://p/%1.png").arg(i));
        EXPECT_EQ(user->arrPhoto[i]->mdlLargePhotoUrl, QString("http://p/%1-big.png").arg(i));
        // The reply carries nothing for this field, and it stays a null string, unlike the missing
        // constellation above.
        EXPECT_TRUE(user->arrPhoto[i]->photoidNew.isNull());
    }
    // Four entries give two medals: the one without a url and the one whose url is null are
    // dropped, and the order of the rest is kept.
    EXPECT_EQ(user->arrMedal, (QVariantList{"m1", "m2"}));
    // Visitors are treated differently from medals: the entry with a null code stays in the list,
    // with an empty id and its other fields read.
    ASSERT_EQ(user->arrVisitor.size(), 2);
    EXPECT_EQ(user->arrVisitor[0]->mdlVisitorId, "");
    EXPECT_EQ(user->arrVisitor[0]->gender, 2);
    EXPECT_EQ(user->arrVisitor[1]->mdlVisitorIconUrl.toString(), "http://p/v2.png");

    // Counters clamp on every update in place too.
    user->numberFans = -1;
    EXPECT_EQ(user->numberFans, 0);
    // 12 - 20 would be -8 and is held at 0. The addition that follows starts from that 0, so it
    // gives 2 and not -6.
    user->numberPosts -= 20;
    EXPECT_EQ(user->numberPosts, 0);
    user->numberPosts += 2;
    EXPECT_EQ(user->numberPosts, 2);
    // Covers both the prefix and the postfix form: 2 goes to 1, then to 0, and the third step
    // stays at 0.
    --user->numberPosts;
    user->numberPosts--;
    user->numberPosts--;
    EXPECT_EQ(user->numberPosts, 0);

    // Twenty medals stay whole.
    QJsonArray medals;
    for (int i = 0; i < 20; ++i) medals.append(QJsonObject{{"url", QString("m%1").arg(i)}});
    // The limit of four belongs to photos alone; medals have to pass through uncut.
    EXPECT_EQ(parse(QJsonObject{{"medalList", medals}})->arrMedal.size(), 20);
}

// Yes is the number 1 or the text "1". Other text, even "true", and a missing key all give no.
TEST_F(GXUserCenterModelTest, FlagFinishIsYesOnlyForOne) {
    struct Row {
        QJsonValue value;
        bool finished;
    } rows[] = {{"1", true}, {1, true}, {"2", false}, {"true", false}, {QJsonValue::Undefined, false}};
    for (const Row& row : rows) {
        // A JSON document holds only an array or an object at its top, so the value is put in an
        // array to be printed.
        SCOPED_TRACE(QJsonDocument(QJsonArray{row.value}).toJson().toStdString());
        QJsonObject data;
        // The undefined row stands for a reply without the key, so nothing is inserted for it.
        if (!row.value.isUndefined()) data.insert("flagFinish", row.value);
        EXPECT_EQ(parse(data)->mdlFinish, row.finished);
    }
    // Absent intro pages give empty addresses.
    const auto bare = parse(QJsonObject{});
    EXPECT_EQ(bare->strLevelDesc, "");
    EXPECT_EQ(bare->strLevelHow, "");
    EXPECT_TRUE(bare->arrPhoto.isEmpty());
    EXPECT_TRUE(bare->arrVisitor.isEmpty());
}

// Goes through the whole cycle: fill a model, encode it, compare the keys, turn the archive into
// bytes, read the bytes back and decode a second model from them.
TEST_F(GXUserCenterModelTest, ArchiveKeepsTheKeysAndValues) {
    GXUserCenterModel user;
    user.mdlIdUser = "10001";
    user.mdlNameUser = "小明";
    user.gender = 2;
    user.numberFans = 9;
    user.numberPhotos = 3;
    user.mdlFinish = true;
    user.score = "120";
    user.arrMedal = {"m1", "m2"};
    user.academy.name = "计算机学院";
    user.academy.code = "cs";
    user.schoolYear = "2012";
    user.head = QImage(4, 4, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so it is filled to give the last
    // check a known colour.
    user.head.fill(Qt::red);
    KeyedArchive coder;
    user.encodeWithCoder(coder);
    // The comparison is exact in spelling and order, so a renamed, added or moved key fails here.
    // Keys are written for unset fields as well, such as limit. The academy is flattened into
    // academyname and academycode, and schoolYear is stored as schoolyear in lower case.
    const std::vector<std::string> expected = {"mdlIdUser",
                                               "mdlNameUser",
                                               "gender",
                                               "grade",
                                               "strbgimg",
                                               "score",
                                               "limit",
                                               "strLevelDesc",
                                               "strLevelHow",
                                               "mdlUserPhotoUrl",
                                               "head",
                                               "mdlFlagCertify",
                                               "mdlNameSchool",
                                               "mdlIntroduction",
                                               "numberPosts",
                                               "numberActivities",
                                               "numberFavorites",
                                               "numberComments",
                                               "numberAttentions",
                                               "numberFans",
                                               "numberVisitors",
                                               "numberPhotos",
                                               "mdlAge",
                                               "mdlBirthday",
                                               "mdlConstellation",
                                               "mdlFinish",
                                               "userCertifyInfo",
                                               "arrMedal",
                                               "urlAuthIcon",
                                               "academyname",
                                               "academycode",
                                               "schoolyear"};
    EXPECT_EQ(coder.keys(), expected);
    // Decoding from bytes instead of from coder itself proves that the values survive
    // serialisation, the picture and the medal list included.
    const auto back = KeyedArchive::fromByteArray(coder.toByteArray());
    ASSERT_TRUE(back);
    const GXUserCenterModel copy = GXUserCenterModel::initWithCoder(*back);
    EXPECT_EQ(copy.mdlNameUser, "小明");
    EXPECT_EQ(copy.gender, 2);
    EXPECT_EQ(copy.numberFans, 9);
    EXPECT_EQ(copy.numberPhotos, 3);
    EXPECT_TRUE(copy.mdlFinish);
    EXPECT_EQ(copy.score.toString(), "120");
    // Never set above, yet its key is in the archive. It has to come back as an invalid variant,
    // not as empty text.
    EXPECT_FALSE(copy.limit.isValid());
    EXPECT_EQ(copy.arrMedal, (QVariantList{"m1", "m2"}));
    EXPECT_EQ(copy.academy.name.toString(), "计算机学院");
    EXPECT_EQ(copy.academy.code.toString(), "cs");
    EXPECT_EQ(copy.schoolYear.toString(), "2012");
    EXPECT_EQ(copy.head.pixel(0, 0), QColor(Qt::red).rgb());
}

// Covers building a photo entry from a dictionary and the reverse step, where generateDictionary
// includes only the parts that are usable.
TEST_F(GXUserCenterModelTest, PhotoEntriesAndTheirViewerDictionary) {
    EXPECT_FALSE(GXUserCenterPhotoWallModel::photoFromDic(QVariant()));
    // A variant holding a null pointer is itself valid, so it is a separate case from the invalid
    // one above. Both give no entry.
    EXPECT_FALSE(GXUserCenterPhotoWallModel::photoFromDic(QVariant::fromValue(nullptr)));
    const auto photo = GXUserCenterPhotoWallModel::photoFromDic(
        QVariantMap{{"photoId", 7}, {"photoUrl", "http://p/s.png"}, {"largePhotoUrl", "http://p/b.png"}});
    ASSERT_TRUE(photo);
    // The id arrives as the number 7 and is kept as text.
    EXPECT_EQ(photo->mdlPhotoId, "7");
    EXPECT_EQ(photo->generateDictionary(),
              (QVariantMap{{"small", "http://p/s.png"}, {"big", "http://p/b.png"}}));

    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    // The buffer writes straight into the entry's own byte array, so saving the picture is what
    // sets mdlPhoto. PNG is lossless, which lets the blue be compared exactly later.
    QBuffer buffer(&photo->mdlPhoto);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    // Leaves the large side with nothing usable: bytes that do not decode and, after the next
    // line, no address.
    photo->mdlLargePhoto = "not a picture";
    photo->mdlLargePhotoUrl.clear();
    const QVariantMap entry = photo->generateDictionary();
    // The map returns its keys sorted. Neither "big" nor a key for the undecodable large picture
    // may appear, while the small side has both its picture and its address.
    EXPECT_EQ(entry.keys(), (QStringList{"imgsmall", "small"}));
    EXPECT_EQ(entry.value("imgsmall").value<QImage>().pixel(0, 0), QColor(Qt::blue).rgb());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
