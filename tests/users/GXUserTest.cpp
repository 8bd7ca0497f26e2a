/*
 * These tests pin down how user records are built from server dictionaries, copied from one user
 * type to another, and stored in keyed archives. JSON text goes through dic into the parsers, and
 * archives go through throughBytes so that decoding starts from real bytes. The plain user carries
 * the shared fields; the social and chat-friend types add their own and are checked for what they
 * keep or drop. The tests share no state, and the table-driven ones name the failing row through
 * SCOPED_TRACE.
 */
#include "interfaces/KeyedArchive.h"
#include "users/GXUser.h"
#include "users/GXUserChatFriend.h"
#include "users/GXUserSocial.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// JSON types survive the conversion: "1" arrives as a string and 1 as a number, a difference the
// social parser table depends on. Text that does not parse gives an empty map.
QVariantMap dic(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// Through bytes, as the caches store them.
KeyedArchive throughBytes(const KeyedArchive& archive) {
    // The EXPECT does not leave the function, so value_or supplies an empty archive on failure;
    // the caller's checks then fail instead of an empty optional being read.
    auto restored = KeyedArchive::fromByteArray(archive.toByteArray());
    EXPECT_TRUE(restored);
    return restored.value_or(KeyedArchive());
}

// Runs each dictionary through the parser and compares the stored fields together with the two
// picture names derived from the sex.
TEST(GXUserTest, UserParserTable) {
    struct Row {
        const char* name;
        const char* json;
        const char* code;
        const char* nick;
        int sex;
        const char* urlHead;  // "" = no URL
        const char* defaultHead;
        const char* symbol;
    };
    // Sex is limited from above only: 5 becomes 2, while -1 stays. Text is read as a leading
    // integer, so "  +1abc" skips the blanks, takes the sign and the digit and stops at the
    // letter, giving 1; "2.9" stops at the point and gives 2.
    const Row rows[] = {
        {"plain", R"({"codeUser":"10001","nameUser":"Ann","codeSex":"2","iconUser":"http://h/a.png"})",
         "10001", "Ann", 2, "http://h/a.png", "com_ic_defaultavatar_girl", "friend_ic_girl"},
        {"sex 5 clamps to 2 and shows female", R"({"codeUser":"1","codeSex":5})", "1", "", 2, "",
         "com_ic_defaultavatar_girl", "friend_ic_girl"},
        {"sex -1 stays and shows male", R"({"codeUser":"1","codeSex":"-1"})", "1", "", -1, "",
         "com_ic_defaultavatar_boy", "friend_ic_boy"},
        {"missing sex is 0", R"({"codeUser":"1"})", "1", "", 0, "", "com_ic_defaultavatar_boy",
         "friend_ic_boy"},
        {"sex text with blanks, sign and tail", R"({"codeSex":"  +1abc"})", "", "", 1, "",
         "com_ic_defaultavatar_boy", "friend_ic_boy"},
        {"sex text without digits is 0", R"({"codeSex":"girl"})", "", "", 0, "", "com_ic_defaultavatar_boy",
         "friend_ic_boy"},
        {"sex text 2.9 reads 2", R"({"codeSex":"2.9"})", "", "", 2, "", "com_ic_defaultavatar_girl",
         "friend_ic_girl"},
        {"empty icon gives no URL", R"({"codeUser":"1","iconUser":""})", "1", "", 0, "",
         "com_ic_defaultavatar_boy", "friend_ic_boy"},
        {"numeric icon gives no URL", R"({"iconUser":12})", "", "", 0, "", "com_ic_defaultavatar_boy",
         "friend_ic_boy"},
        {"invalid icon text gives no URL", R"({"iconUser":"http://h/a b%zz"})", "", "", 0, "",
         "com_ic_defaultavatar_boy", "friend_ic_boy"},
        {"numeric code turned into text", R"({"codeUser":20260003,"nameUser":"N"})", "20260003", "N", 0, "",
         "com_ic_defaultavatar_boy", "friend_ic_boy"},
        {"no codeUser still gives a user", R"({"nameUser":"x"})", "", "x", 0, "", "com_ic_defaultavatar_boy",
         "friend_ic_boy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto user = GXUser::userFromDic(QVariant(dic(row.json)));
        // The result may be empty, so it is checked before it is dereferenced. A failure here ends
        // the whole test and not just this row.
        ASSERT_TRUE(user);
        EXPECT_EQ(user->code(), row.code);
        EXPECT_EQ(user->name(), row.nick);
        EXPECT_EQ(user->sex(), row.sex);
        // Missing, non-text and invalid icons all have to come out as an empty address, so one
        // text comparison covers them.
        EXPECT_EQ(user->urlHead().toString(), row.urlHead);
        EXPECT_EQ(user->defaultHead(), row.defaultHead);
        EXPECT_EQ(user->symbolImage(), row.symbol);
        // Parsing stores the address of the picture but no picture.
        EXPECT_TRUE(user->head().isNull());
    }
}

TEST(GXUserTest, EveryParserRefusesNilNullAndNonDictionaries) {
    // An invalid variant, a null pointer, plain text, and a list that contains a dictionary: the
    // last shows that the parser does not look inside a container for something usable.
    const QVariant inputs[] = {QVariant(), QVariant::fromValue(nullptr), QVariant(QStringLiteral("x")),
                               QVariant(QVariantList{QVariantMap{}})};
    for (const QVariant& input : inputs) {
        // typeName returns null for an invalid variant, hence the substitute text.
        SCOPED_TRACE(input.typeName() ? input.typeName() : "invalid");
        EXPECT_FALSE(GXUser::userFromDic(input));
        EXPECT_FALSE(GXUserSocial::socialUserFromDic(input));
        EXPECT_FALSE(GXUserChatFriend::chatFriendFromDic(input));
    }
}

// Takes the sex limit through the setter, the archive decoder and the copy to a social user, since
// a value above 2 must not enter by a side door.
TEST(GXUserTest, SexSetterClampsEveryRoad) {
    GXUser user;
    user.setSex(7);
    EXPECT_EQ(user.sex(), 2);
    user.setSex(-3);
    EXPECT_EQ(user.sex(), -3);
    KeyedArchive archive;
    // The archive holds this single key, so the decoder must also cope with the other keys being
    // absent.
    archive.encodeInt32("sex", 9);
    EXPECT_EQ(GXUser::initWithCoder(archive).sex(), 2);
    GXUser big;
    big.setSex(2);
    EXPECT_EQ(GXUserSocial::socialUserFromUser(big).sex(), 2);
    // The static lookups do not apply the limit themselves: 3 passed directly gives the boy,
    // whereas a user parsed with sex 5 holds 2 and shows the girl.
    EXPECT_EQ(GXUser::defaultHeadForSex(3), "com_ic_defaultavatar_boy");  // only 2 is female
    EXPECT_EQ(GXUser::friendImageForSex(2), "friend_ic_girl");
}

// The two flags follow different rules. Following needs the text "1", and the number 1 does not
// count; the block flag accepts text and numbers alike.
TEST(GXUserTest, SocialParserTable) {
    struct Row {
        const char* name;
        const char* json;
        bool followed;
        bool defriended;
        const char* schoolCode;
        const char* schoolName;
    };
    // In " -007" the blank, the sign and the zeros are passed over and the 7 makes it true; "0"
    // and "no" stay false. An empty dictionary is still a dictionary and gives a user with
    // defaults.
    const Row rows[] = {
        {"text 1 follows", R"({"isAttention":"1"})", true, false, "", ""},
        {"number 1 does not follow", R"({"isAttention":1})", false, false, "", ""},
        {"text 0 does not follow", R"({"isAttention":"0"})", false, false, "", ""},
        {"absent does not follow", R"({})", false, false, "", ""},
        {"pull black text true", R"({"isPullBlack":"true"})", false, true, "", ""},
        {"pull black number 1", R"({"isPullBlack":1})", false, true, "", ""},
        {"pull black with zeros and sign", R"({"isPullBlack":" -007"})", false, true, "", ""},
        {"pull black YES", R"({"isPullBlack":"YES"})", false, true, "", ""},
        {"pull black text 0", R"({"isPullBlack":"0"})", false, false, "", ""},
        {"pull black no", R"({"isPullBlack":"no"})", false, false, "", ""},
        {"pull black number 0", R"({"isPullBlack":0})", false, false, "", ""},
        {"school fields", R"({"nameSchool":"North","codeSchool":77})", false, false, "77", "North"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto social = GXUserSocial::socialUserFromDic(QVariant(dic(row.json)));
        ASSERT_TRUE(social);
        EXPECT_EQ(social->isFollowed(), row.followed);
        EXPECT_EQ(social->isDefriended(), row.defriended);
        // The school is present even when the dictionary names none; its code and name are then
        // empty. A numeric code such as 77 is stored as text.
        EXPECT_EQ(social->school().code(), row.schoolCode);
        EXPECT_EQ(social->school().name(), row.schoolName);
    }
    // Given a map instead of a QVariant, the parser's result is used as a user directly, with no
    // optional to check first.
    const GXUserSocial full = GXUserSocial::socialUserFromDic(
        dic(R"({"codeUser":"5","nameUser":"Bo","codeSex":"1","iconUser":"https://h/b.png",)"
            R"("userCertifyUrl":"http://h/c.png","nameDepartment":"Maths","grade":2019})"));
    EXPECT_EQ(full.code(), "5");
    EXPECT_EQ(full.urlAuthIcon(), "http://h/c.png");
    EXPECT_EQ(full.urlHead(), QUrl("https://h/b.png"));
    EXPECT_EQ(full.nameDepartment(), "Maths");
    // The grade is sent as a number here and kept as text.
    EXPECT_EQ(full.grade(), "2019");
}

TEST(GXUserTest, CopiesTakeTheUserFieldsButNotTheAvatarPicture) {
    GXUser user;
    user.setCode("9");
    user.setName("Cy");
    user.setSex(2);
    user.setUrlHead(QUrl("http://h/c.png"));
    user.setUrlAuthIcon("http://h/badge.png");
    // A real picture is set on the source so that the null checks on both copies prove it was left
    // behind.
    user.setHead(QImage(2, 2, QImage::Format_ARGB32));
    const GXUserSocial social = GXUserSocial::socialUserFromUser(user);
    EXPECT_EQ(social.code(), "9");
    EXPECT_EQ(social.name(), "Cy");
    EXPECT_EQ(social.sex(), 2);
    EXPECT_EQ(social.urlHead(), user.urlHead());
    EXPECT_EQ(social.urlAuthIcon(), "http://h/badge.png");
    EXPECT_TRUE(social.head().isNull());
    const GXUserChatFriend entry = GXUserChatFriend::chatFriendFromUser(user);
    EXPECT_EQ(entry.code(), "9");
    EXPECT_EQ(entry.urlHead(), user.urlHead());
    EXPECT_TRUE(entry.urlAuthIcon().isEmpty());  // the chat-friend copy leaves the badge out
    EXPECT_TRUE(entry.head().isNull());
}

TEST(GXUserTest, ChatFriendParserAndLastMessageType) {
    // The timestamp has 13 digits, more than 32 bits can hold, and must become text digit for
    // digit, without rounding or an exponent.
    const auto entry = GXUserChatFriend::chatFriendFromDic(
        QVariant(dic(R"({"codeUser":"3","lastMsg":"[图片]","lastTimestamp":1700000000123,)"
                     R"("flagRs":2,"flagDel":"0","userCertifyUrl":"http://h/c.png"})")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->lastMsgTime(), "1700000000123");
    EXPECT_EQ(entry->flagRS(), "2");
    EXPECT_EQ(entry->flagDel(), "0");
    EXPECT_EQ(entry->urlAuthIcon(), "http://h/c.png");
    struct Row {
        const char* lastMsg;
        const char* type;
    };
    // The type comes from comparing the whole message: a trailing blank after the picture marker
    // already makes it "1", the same as ordinary or empty text.
    const Row rows[] = {{"[图片]", "2"}, {"[音频]", "3"}, {"[图片] ", "1"}, {"hello", "1"}, {"", "1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lastMsg);
        GXUserChatFriend f;
        f.setLastMsg(QString::fromUtf8(row.lastMsg));
        EXPECT_EQ(f.lastMsgType(), row.type);
    }
}

TEST(GXUserTest, DescriptionNamesTheFields) {
    GXUser user;
    user.setCode("1");
    user.setName("A");
    user.setSex(1);
    user.setUrlHead(QUrl("http://h/a.png"));
    // The exact separators count, including the blank before and after each line break, and there
    // is none after the last field.
    EXPECT_EQ(user.description(), "code:1, \n name:A, \n urlhead:http://h/a.png, \n sex:1");
}

// Fills every field with a distinct value, archives the user, restores it from bytes and compares
// field by field. A new archived field belongs in both halves of this test.
TEST(GXUserTest, SocialArchiveRoundTripKeepsEverythingButTheSchoolIcon) {
    GXUserSocial social;
    social.setCode("42");
    social.setName("Dee");
    social.setSex(2);
    social.setUrlHead(QUrl("http://h/d.png"));
    social.setUrlAuthIcon("http://h/badge.png");
    // Width and height differ, so a restored picture with its sides swapped would be noticed.
    QImage head(3, 2, QImage::Format_ARGB32);
    head.fill(QColor(10, 200, 30));
    social.setHead(head);
    social.setFollowed(true);
    social.setDefriended(true);
    social.setGrade("2021");
    social.setSignature("hi");
    social.setNumOfFollowing(1);
    // A negative count shows that the sign survives storage.
    social.setNumOfFans(-2);
    social.setNumOfPost(300);
    social.setNumOfCircle(4);
    social.setDistance(12.5f);
    social.setNameDepartment("Physics");
    GXSchool school;
    school.setCode("S1");
    school.setName("East");
    school.setStrURLIcon("http://h/s.png");
    school.setDistrictCode("110");
    // The icon is set on purpose, so that its absence after the round trip shows it is not
    // archived.
    school.setIcon(QImage(1, 1, QImage::Format_ARGB32));
    social.setSchool(school);

    KeyedArchive archive;
    social.encodeWithCoder(archive);
    // The user's keys come first.
    const auto keys = archive.keys();
    // An ASSERT, because the next lines index the first five keys. They also fix the order of
    // encoding, so the shared user fields have to be written before the social ones.
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(keys[0], "code");
    EXPECT_EQ(keys[1], "name");
    EXPECT_EQ(keys[2], "sex");
    EXPECT_EQ(keys[3], "urlhead");
    EXPECT_EQ(keys[4], "urlauthicon");
    // Flags and counts keep separate kinds in the archive; writing a flag as an integer would fail
    // here.
    EXPECT_EQ(archive.decodeObject("followed").kind(), KeyedArchive::Value::Kind::Bool);
    EXPECT_EQ(archive.decodeObject("numOfFans").kind(), KeyedArchive::Value::Kind::Integer);

    const GXUserSocial back = GXUserSocial::initWithCoder(throughBytes(archive));
    EXPECT_EQ(back.code(), "42");
    EXPECT_EQ(back.name(), "Dee");
    EXPECT_EQ(back.sex(), 2);
    EXPECT_EQ(back.urlHead(), QUrl("http://h/d.png"));
    EXPECT_EQ(back.urlAuthIcon(), "http://h/badge.png");
    // Stops the test before a pixel is read from a null picture.
    ASSERT_FALSE(back.head().isNull());
    EXPECT_EQ(back.head().size(), head.size());
    // The colour is compared exactly, so the picture has to be stored without loss.
    EXPECT_EQ(back.head().pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_TRUE(back.isFollowed());
    EXPECT_TRUE(back.isDefriended());
    EXPECT_EQ(back.grade(), "2021");
    EXPECT_EQ(back.signature(), "hi");
    EXPECT_EQ(back.numOfFollowing(), 1);
    EXPECT_EQ(back.numOfFans(), -2);
    EXPECT_EQ(back.numOfPost(), 300);
    EXPECT_EQ(back.numOfCircle(), 4);
    EXPECT_FLOAT_EQ(back.distance(), 12.5f);
    EXPECT_EQ(back.nameDepartment(), "Physics");
    EXPECT_EQ(back.school().code(), "S1");
    EXPECT_EQ(back.school().name(), "East");
    EXPECT_EQ(back.school().strURLIcon(), "http://h/s.png");
    EXPECT_EQ(back.school().districtCode(), "110");
    EXPECT_TRUE(back.school().icon().isNull());
}

// A chat friend is encoded but decoded as a plain user, which works only while both use the same
// keys for the shared fields.
TEST(GXUserTest, UserArchiveWithoutAvatarRestoresNoneAndChatFriendKeepsOnlyUserFields) {
    GXUserChatFriend entry;
    entry.setCode("7");
    entry.setSex(1);
    entry.setLastMsg("hello");
    KeyedArchive archive;
    entry.encodeWithCoder(archive);
    // With no picture set, the key is left out altogether instead of being stored with an empty
    // value.
    EXPECT_FALSE(archive.containsValueForKey(GXUser::kHeadDataKey));
    // The message was set above, so a missing key means that the chat fields are not archived.
    EXPECT_FALSE(archive.containsValueForKey("lastMsg"));
    const GXUser back = GXUser::initWithCoder(throughBytes(archive));
    EXPECT_EQ(back.code(), "7");
    EXPECT_EQ(back.sex(), 1);
    EXPECT_TRUE(back.head().isNull());
    EXPECT_TRUE(back.urlHead().isEmpty());
    // Garbage where the picture should be restores no picture.
    KeyedArchive broken;
    // The bytes under the picture key are text that no image reader accepts; decoding must still
    // return a user.
    broken.encodeObject(GXUser::kHeadDataKey, KeyedArchive::Value::fromText("not a png"));
    EXPECT_TRUE(GXUser::initWithCoder(broken).head().isNull());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
