// The demo people are one record each: every module of the demo peers that names 小红, the
// answering schoolmate or a circle member gives the same name and sex; a student sees 小红's
// department, year and photo the same on her page, her post and in the chat; a circle's member
// pages follow one another to the last member, whether asked by GET or by POST.
#include "CampusRecordReads.h"
#include "chat/GXChatCell.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"
#include "demo/UserCenterDemo.h"
#include "peers/HttpTestServer.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"
#include "userrows/CellUserHome.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::tourPeers;

// The "data" of a community answer to the request, asked with a demo student's session.
QJsonValue ask(QNetworkAccessManager& manager, const QByteArray& method, const QString& path,
               const QByteArray& student, const QUrlQuery& fields = {}) {
    return campus_record_reads::envelope(manager, path, student, fields, method).value("data");
}

QJsonObject rowOf(const QJsonArray& rows, const QString& code) {
    for (const QJsonValue& row : rows)
        if (row.toObject().value("codeUser").toVariant().toString() == code) return row.toObject();
    return {};
}

int sexOf(const QJsonObject& o) { return o.value("codeSex").toVariant().toInt(); }

TEST(DemoPeople, EveryModuleGivesAPersonTheSameNameAndSex) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct Person {
        QString code;
        QString name;
        int sex;
    };
    const Person people[] = {
        {"10002", QStringLiteral("小红"), 2},
        {peers::demo::kChatPartner.userCode, QStringLiteral("王子涵"), peers::demo::kChatPartner.sex}};
    const QJsonArray friends =
        ask(manager, "POST", "/sid/imService/vid/chatFriends", "10001").toObject().value("list").toArray();
    // Fans of both students: 小红 follows 小明, the schoolmate follows 小红.
    QJsonArray fans;
    for (const QByteArray student : {"10001", "10002"})
        for (const QJsonValue& row : ask(manager, "POST", "/sid/userCenterService/vid/getFanList", student,
                                         QUrlQuery{{"codeUser", QString::fromLatin1(student)}})
                                         .toObject()
                                         .value("list")
                                         .toArray())
            fans.append(row);
    for (const Person& person : people) {
        SCOPED_TRACE(person.code.toStdString());
        struct Answer {
            const char* where;
            QJsonObject row;
            const char* nameKey;
        };
        const Answer answers[] = {
            {"chat friends", rowOf(friends, person.code), "nameUser"},
            {"fans", rowOf(fans, person.code), "nameUser"},
            {"chat profile",
             ask(manager, "POST", "/sid/findPersonService/vid/userInfo", "10001",
                 QUrlQuery{{"codeUser", person.code}})
                 .toObject(),
             "nameUser"},
            {"user page",
             ask(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", "10001",
                 QUrlQuery{{"codeUser", person.code}})
                 .toObject(),
             "nameUser"},
        };
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.where);
            ASSERT_FALSE(answer.row.isEmpty());
            EXPECT_EQ(answer.row.value(answer.nameKey).toString(), person.name);
            EXPECT_EQ(sexOf(answer.row), person.sex);
        }
    }
    // 小红's own home page.
    EXPECT_EQ(sexOf(ask(manager, "GET", "/sid/userCenterService/vid/index", "10002").toObject()), 2);
}

// A demo student's own home carries the photo the others see of them, so their own chat rows and
// pages show it instead of the default head.
TEST(DemoPeople, AStudentsOwnHomeCarriesTheirPhoto) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* code : {"10001", "10002"}) {
        SCOPED_TRACE(code);
        const auto person = peers::demo::demoPerson(QString::fromLatin1(code));
        ASSERT_TRUE(person && !person->photo.isEmpty());
        const QString photo = ask(manager, "GET", "/sid/userCenterService/vid/index", code)
                                  .toObject()
                                  .value("photoUser")
                                  .toString();
        EXPECT_TRUE(photo.endsWith(person->photo)) << photo.toStdString();
    }
}

// Whoever one list hands out is known to the others: a person found by a search, a demo student
// and the feedback account each have the same name in the search, the chat's look-up, their page
// and an @ of a comment (where a page or a search is theirs at all).
TEST(DemoPeople, APersonOfOneListIsKnownToEveryOther) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct Person {
        const char* code;
        const char* name;
        bool hasPage;  // a user page
        bool found;    // a place in the search by name
    };
    // A person a search finds, a demo student, a member of 棋艺社's room, the feedback account.
    const Person people[] = {{"40002", "马佳琪", true, true},
                             {"10002", "小红", true, true},
                             {"20101", "李浩然", true, false},
                             {"101", "意见反馈", false, false}};
    for (const Person& person : people) {
        SCOPED_TRACE(person.code);
        const QString code = QString::fromLatin1(person.code), name = QString::fromUtf8(person.name);
        const QJsonObject chat = ask(manager, "POST", "/sid/findPersonService/vid/userInfo", "10001",
                                     QUrlQuery{{"codeUser", code}})
                                     .toObject();
        EXPECT_EQ(chat.value("nameUser").toString(), name) << "the chat's look-up";
        if (!person.hasPage) continue;
        const QJsonObject page = ask(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", "10001",
                                     QUrlQuery{{"codeUser", code}})
                                     .toObject();
        EXPECT_EQ(page.value("nameUser").toString(), name) << "the user page";
        if (!person.found) continue;
        const QJsonArray found =
            ask(manager, "POST", "/sid/findPersonService/vid/findPerson", "10001", QUrlQuery{{"key", name}})
                .toObject()
                .value("list")
                .toArray();
        EXPECT_FALSE(rowOf(found, code).isEmpty()) << "the search";
    }
}

// An account made on the spot has a home of its own: no other person's school, department, year
// or sex, and counts of nothing yet.
TEST(DemoPeople, ANewAccountsHomeIsItsOwn) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    struct Forget {
        ~Forget() { peers::demo::forgetCreatedAccounts(); }
    } forget;
    peers::demo::CreatedAccount made;
    made.idsNo = "mail:home@school.edu";
    made.userCode = peers::demo::nextCreatedUserCode(10201);
    made.chatKey = "chat-home";
    made.mail = "home@school.edu";
    made.nickname = "新来的";
    ASSERT_TRUE(peers::demo::addCreatedAccount(made));
    QNetworkAccessManager manager;
    const QJsonObject home =
        ask(manager, "GET", "/sid/userCenterService/vid/index", QByteArray::fromStdString(made.userCode))
            .toObject();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(home.value("nameUser").toString(), QStringLiteral("新来的"));
    for (const char* key : {"nameSchool", "nameDepartment", "schoolYear"})
        EXPECT_EQ(home.value(key).toString(), QString()) << key;
    EXPECT_EQ(sexOf(home), 0);
    for (const char* key : {"postCount", "fanCount", "attentionCount", "favoriteCount", "activityCount"})
        EXPECT_EQ(home.value(key).toVariant().toInt(), 0) << key;
}

TEST(DemoPeople, CircleMembersHaveTheirOwnNamesEverywhere) {
    if (!tourPeers()) GTEST_SKIP() << "the chat server (prosody) cannot run here";
    QNetworkAccessManager manager;
    const QJsonArray members = ask(manager, "POST", "/sid/circleService/vid/hostelCircleMemberList", "10001",
                                   QUrlQuery{{"idCircle", "31"}})
                                   .toObject()
                                   .value("list")
                                   .toArray();
    QSet<QString> names;
    for (const int member : {1, 3, 5}) {
        const QString code = peers::circleMemberCode(member);
        SCOPED_TRACE(code.toStdString());
        const QJsonObject row = rowOf(members, code);
        ASSERT_FALSE(row.isEmpty());
        const QString name = row.value("nameUser").toString();
        EXPECT_FALSE(name.startsWith(QStringLiteral("同学"))) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // A post of theirs in the circle names its writer the same.
        const QJsonObject post = ask(manager, "POST", "/sid/postService/vid/postInfo", "10001",
                                     QUrlQuery{{"idPost", QStringLiteral("31-new-%1").arg(member)}})
                                     .toObject();
        EXPECT_EQ(post.value("codeCreator").toString(), code);
        EXPECT_EQ(post.value("nameCreator").toString(), name);
        EXPECT_EQ(sexOf(post), sexOf(row));
    }
    // No schoolmate of the user centre shares a circle member's name.
    for (int schoolmate = 0; schoolmate < peers::kKnownSchoolmates; ++schoolmate)
        EXPECT_FALSE(names.contains(peers::knownSchoolmateName(schoolmate)));
}

// A circle's member list walked page by page as the screens walk it (the member list GETs a next
// page, the member management POSTs to it): each member once, every page on the list's own path.
TEST(DemoPeople, CircleMemberPagesNameTheirOwnNextPage) {
    if (!tourPeers()) GTEST_SKIP() << "the chat server (prosody) cannot run here";
    QNetworkAccessManager manager;
    struct Walk {
        const char* list;
        QByteArray method;  // of the further pages
        bool online;
    };
    const Walk walks[] = {
        {"hostelCircleMemberList", "GET", false},
        {"hostelCircleMemberList", "POST", false},
        {"hostelCircleOnlineMemberList", "GET", true},
        {"hostelCircleOnlineMemberList", "POST", true},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(std::string(walk.list) + " " + walk.method.toStdString());
        const QString path = QStringLiteral("/sid/circleService/vid/") + QString::fromLatin1(walk.list);
        const QUrlQuery fields{{"idCircle", "31"}};
        QJsonObject data = ask(manager, "POST", path, "10001", fields).toObject();
        QSet<QString> codes;
        int rows = 0, pages = 1;
        for (;;) {
            for (const QJsonValue& row : data.value("list").toArray()) {
                codes.insert(row.toObject().value("codeUser").toVariant().toString());
                ++rows;
                if (walk.online) {
                    EXPECT_EQ(row.toObject().value("isOnline").toInt(), 1);
                }
            }
            const QString next = data.value("nextPage").toString();
            if (next.isEmpty() || pages == 5) break;
            EXPECT_TRUE(next.startsWith(path + "?")) << next.toStdString();
            data = ask(manager, walk.method, next, "10001", walk.method == "POST" ? fields : QUrlQuery{})
                       .toObject();
            ++pages;
        }
        EXPECT_EQ(pages, 3);
        EXPECT_EQ(codes.size(), rows) << "each member once";
        if (!walk.online) {
            EXPECT_EQ(rows, 46);
        }
    }
}

// The colour a head picture shows in its upper part (above the band across its middle).
QColor headColour(const QImage& picture) {
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 5);
}
QColor headColour(const pf::ImageView* view) { return view ? headColour(view->image().pixels()) : QColor(); }

using DemoPersonTour = testing_support::TourTest;

TEST_F(DemoPersonTour, HerDepartmentYearAndPhotoAreTheSameOnHerPageHerPostAndInTheChat) {
    const peers::demo::Person her = *peers::demo::demoPerson(QStringLiteral("10002"));
    // Her photo as the peers serve it.
    QNetworkAccessManager manager;
    QNetworkReply* download = manager.get(QNetworkRequest(http().url(her.photo)));
    ASSERT_TRUE(testing_support::spinUntil([download] { return download->isFinished(); }));
    const QColor photo = headColour(QImage::fromData(download->readAll()));
    download->deleteLater();
    ASSERT_TRUE(photo.isValid());
    const auto describe = [this] { return driver().describe().toStdString(); };

    // Her page, from the student's fans.
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << describe();
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << describe();
    ASSERT_TRUE(driver().scrollTo(her.name)) << describe();
    ASSERT_TRUE(driver().tap(her.name));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << describe();
    auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] { return page->headerCell() != nullptr; })) << describe();
    CellUserHome* header = page->headerCell();
    EXPECT_TRUE(driver().waitFor([&] {
        return header->labSchool()->text() == her.department + " ( " + her.schoolYear + " )";
    })) << header->labSchool()->text().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return headColour(header->ivHead()) == photo; }))
        << headColour(header->ivHead()).name().toStdString() << " " << photo.name().toStdString();

    // The chat with her: her messages show her photo.
    driver().tap(header->btnChat());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << describe();
    const auto herHeads = [&] {
        QList<QColor> heads;
        for (pf::View* view : driver().findAll("GXChatCell"))
            if (auto* cell = qobject_cast<GXChatCell*>(view); cell && !cell->ismine())
                heads << headColour(cell->ivHead());
        return heads;
    };
    ASSERT_TRUE(driver().waitFor([&] { return !herHeads().isEmpty(); })) << describe();
    EXPECT_TRUE(driver().waitFor([&] {
        const QList<QColor> heads = herHeads();
        return std::all_of(heads.begin(), heads.end(), [&](const QColor& c) { return c == photo; });
    })) << (herHeads().isEmpty() ? std::string() : herHeads().first().name().toStdString())
        << " " << photo.name().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << describe();

    // Her post, from her page's list.
    const QString postText = QStringLiteral("第1条动态：今天的夕阳很美");
    ASSERT_TRUE(driver().scrollTo(postText, true)) << describe();
    ASSERT_TRUE(driver().tap(postText, true)) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << describe();
    auto* post = qobject_cast<DynamicDetailController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] {
        return post->body() && post->body()->nameLabel()->text() == her.name;
    })) << describe();
    DynamicDetailView* body = post->body();
    EXPECT_EQ(body->departmentLabel()->text().toStdString(), her.department.toStdString());
    EXPECT_EQ(body->gradeLabel()->text().toStdString(), her.gradeText().toStdString());
    EXPECT_TRUE(driver().waitFor([&] { return headColour(body->avatarView()) == photo; }))
        << headColour(body->avatarView()).name().toStdString() << " " << photo.name().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
