// Offline: the ranking row model and its archive, the rule for a next-page path, and the
// chat-partner picker's local filter.
#include "interfaces/KeyedArchive.h"
#include "people/FindPersonService.h"
#include "people/SelectChatterModel.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "userrows/GXUserDarenModel.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Text that is not a JSON object, broken JSON included, becomes an empty map, so a slip in a
// test's text shows up as missing fields and not as a parse error.
QVariant entry(const char* json) { return QJsonDocument::fromJson(json).object().toVariantMap(); }

TEST(GXUserDarenModelTest, ReadsTheRankingEntryAndArchivesWithItsAvatar) {
    // Neither an invalid variant nor a plain string is a map, and both must give a null person.
    EXPECT_FALSE(GXUserDarenModel::personFromDic(QVariant()));
    EXPECT_FALSE(GXUserDarenModel::personFromDic(QVariant(QStringLiteral("x"))));
    const auto person = GXUserDarenModel::personFromDic(entry(
        R"({"codeUser": 42, "nameUser": "小红", "codeSex": 2, "iconUser": "http://a/i.png", "photoUser": "http://a/p",
            "topIndex": 980, "topTrend": -1, "descUserCertify": "", "introduction": "你好",
            "nameDepartment": "外国语学院", "nameSchool": "东南大学", "schCertify": "1", "userCertifyUrl": null})"));
    ASSERT_TRUE(person);
    // The entry's numbers come back as text: 42 becomes "42" and the trend -1 becomes "-1".
    EXPECT_EQ(person->mdlCodeUser, "42");
    EXPECT_EQ(person->mdlGender, "2");
    // The entry carries both iconUser and photoUser; the address must come from iconUser.
    EXPECT_EQ(person->mdlUserPhotoUrl, "http://a/i.png");
    EXPECT_EQ(person->topIndex, "980");
    EXPECT_EQ(person->topTrend, "-1");
    EXPECT_TRUE(person->descUserCertify.isEmpty());
    // Stricter than the check above: a JSON null must become a null value, not just an empty one,
    // and the archive has to preserve that.
    EXPECT_TRUE(person->urlAuthIcon.isNull());
    EXPECT_EQ(person->nameDepartment, "外国语学院");
    EXPECT_EQ(person->mdlSchoolName, "东南大学");

    // Round trip: every field and the avatar come back; the count-up flag does not.
    QImage avatar(8, 8, QImage::Format_RGB32);
    avatar.fill(Qt::red);
    person->mdlUserPhotoData = avatar;
    // Set to true so that the false expected after the round trip proves the flag was left out.
    person->haveShowAnimation = true;
    // The same object goes in twice and must come back as two rows, so a repeated person is not
    // merged.
    const auto rows = GXUserDarenModel::unarchiveRows(GXUserDarenModel::archiveRows({person, person}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->mdlNameUser, "小红");
    EXPECT_EQ(rows[0]->topIndex, "980");
    EXPECT_EQ(rows[0]->mdlIntroduction, "你好");
    EXPECT_TRUE(rows[0]->urlAuthIcon.isNull());
    EXPECT_EQ(rows[0]->mdlUserPhotoData.size(), QSize(8, 8));
    EXPECT_FALSE(rows[0]->haveShowAnimation);
    // Bytes that are no archive give an empty list.
    EXPECT_TRUE(GXUserDarenModel::unarchiveRows("not an archive").isEmpty());
}

TEST(FindPersonServiceTest, ANextPageIsOnlyEverAPathOfTheMainHost) {
    // The main host comes from this context's configuration. Its explicit port lets the test check
    // that the port survives the join as well.
    testing_support::ScopedApplicationContext context(
        testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
    struct Case {
        const char* more;
        const char* kept;  // what paging keeps; "" ends it
    };
    const Case cases[] = {
        {"/sid/findPersonService/vid/findPerson?page=2", "/sid/findPersonService/vid/findPerson?page=2"},
        {"http://evil.example/x?page=2", ""},
        {"//evil.example/x", "//evil.example/x"},
        {"sid/findPerson?page=2", ""},
        {"@evil.example/x", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.more);
        EXPECT_EQ(FindPersonService::safeMorePath(QString::fromUtf8(c.more)), QString::fromUtf8(c.kept));
        const QUrl next = FindPersonService::nextPageUrl(QString::fromUtf8(c.more));
        // A non-empty expectation means that paging goes on; otherwise the address must be
        // invalid.
        if (*c.kept) {
            // Joined to the main host, never another host.
            EXPECT_EQ(next.host(), QUrl(GXServiceURLs::mainHost()).host());
            EXPECT_EQ(next.port(), QUrl(GXServiceURLs::mainHost()).port());
        } else {
            EXPECT_FALSE(next.isValid());
        }
    }
}

TEST(SelectChatterModelTest, FilterIsCaseSensitiveKeepsNamelessPeopleAndEmptyTextShowsAll) {
    SelectChatterModel model;
    for (const char* name : {"Alice", "alice", "", "Bob"}) {
        auto person = std::make_shared<GXUserCenterPersonModel>();
        person->mdlNameUser = QString::fromUtf8(name);
        // Appends straight into the model's own list, which the filter draws from.
        model.arrAttention().append(person);
    }
    struct Case {
        const char* text;
        QStringList names;
    };
    // The cases run on one model, so each filter has to start again from the full list: "A" drops
    // "alice" and "li" must bring it back. "zz" matches no name and leaves just the nameless
    // person.
    const Case cases[] = {{"A", {"Alice", ""}},
                          {"li", {"Alice", "alice", ""}},
                          {"", {"Alice", "alice", "", "Bob"}},
                          {"zz", {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model.filterWithString(QString::fromUtf8(c.text));
        QStringList names;
        for (const auto& p : model.arrFilter()) names << p->mdlNameUser;
        EXPECT_EQ(names, c.names);
    }
    model.state = SelectChatterModel::Filter;
    // Compares addresses: in the Filter state rows() must refer to the filtered list itself, not
    // to a copy.
    EXPECT_EQ(&model.rows(), &model.arrFilter());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
