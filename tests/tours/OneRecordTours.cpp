// One record per person, university, live event and room, whichever endpoint or screen tells it: a
// subject's comments and the goods comments carry their authors as their own pages do, the
// university has the name the about page gives it, a demo name goes with its sex, every live event
// with a vote list has its shake item, and both students read the circle room's history alike with
// each sender's own photo.
#include "CampusRecordReads.h"
#include "account/GXUserCenterAboutViewController.h"
#include "chat/GXChatCell.h"
#include "commerce/GoodsComment.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"
#include "demo/UserCenterDemo.h"
#include "kit/GXCachedImageView.h"
#include "peers/ActivitiesPeer.h"
#include "peers/BusinessData.h"
#include "peers/HttpTestServer.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"
#include "takeaway/goods/GoodsCommentCell.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/order/ZuzOraCommentStarView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <map>

namespace {
namespace CAMPUS_TEST_FILE {

namespace one_record {

using testing_support::tourPeers;

// The body of a peers' answer to the request, asked with a demo student's session.
QByteArray fetch(QNetworkAccessManager& manager, const QByteArray& method, const QString& path,
                 const QByteArray& student, const QUrlQuery& fields = {}) {
    // Here a student is a user code such as "10001", not the login name such as "student2" that a
    // tour's student() returns.
    return testing_support::askTourPeers(manager, method, path, student, fields);
}

// The "data" of a community answer.
QJsonValue ask(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
               const QUrlQuery& fields = {}) {
    // A missing key gives an undefined value, and the toObject() and toArray() calls chained on it
    // then give empty results. A failed request therefore shows up in the callers as an empty list
    // or object, which is why they assert on emptiness before they compare.
    return campus_record_reads::envelope(manager, path, student, fields).value("data");
}

// Going through QVariant reads the code whether it is sent as a number or as a numeric string. A
// missing code reads as 0, which matches neither 1 (a man) nor 2 (a woman).
int sexOf(const QJsonObject& o) { return o.value("codeSex").toVariant().toInt(); }

// The colour a head picture shows in its upper part (above the band across its middle).
QColor headColour(const QImage& picture) {
    // The point is relative to the size, so a picture and a scaled copy of it are sampled at the
    // same place: 160x160 is read at (80, 32). A picture that did not load gives an invalid colour
    // instead of a read outside its pixels.
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 5);
}

// A person's photo as the peers serve it, by its colour.
QColor photoColour(QNetworkAccessManager& manager, const QString& code) {
    // An invalid colour comes back both for a code the demo does not know and for bytes that do
    // not decode as an image. The picture is always asked for as 10001, whoever the person is.
    const auto person = peers::demo::demoPerson(code);
    return person ? headColour(QImage::fromData(fetch(manager, "GET", person->photo, "10001"))) : QColor();
}

// This is a macro because both the return and GTEST_SKIP have to leave the test body itself. When
// the peers are absent and a failure is already recorded, the test ends as failed; only an absence
// without a failure counts as a skip.
#define SKIP_WITHOUT_PEERS()                                         \
    if (!tourPeers()) {                                              \
        if (HasFailure()) return;                                    \
        GTEST_SKIP() << "the chat server (prosody) cannot run here"; \
    }

// The expected name is read out of the about page's text and appears nowhere here as a literal, so
// a renamed university needs no change in this test as long as the sentence keeps its form.
TEST(OneRecord, TheUniversityHasTheNameTheAboutPageGivesIt) {
    SKIP_WITHOUT_PEERS();
    // The lazy \S+? stops at the first 大学 after 面向, and the group includes 大学 itself: 面向某某大学的同学
    // gives 某某大学.
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("面向(\\S+?大学)"))
                                              .match(GXUserCenterAboutViewController::kDescription);
    // Without a match the captured name would be empty, and contains() and startsWith() accept an
    // empty string, so many checks below would pass without comparing anything.
    ASSERT_TRUE(named.hasMatch());
    const QString university = named.captured(1);
    QNetworkAccessManager manager;

    // The home's subject and the campus web page.
    const QJsonArray blocks =
        ask(manager, "/sid/subjectService/vid/details", "10001", QUrlQuery{{"idSubject", "1"}})
            .toObject()
            .value("contentList")
            .toArray();
    // first() must not be called on an empty array, and an empty one is also what a refused or
    // failed request turns into.
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_TRUE(blocks.first().toObject().value("contentValue").toString().contains(university))
        << blocks.first().toObject().value("contentValue").toString().toStdString();
    // The page is HTML, not a JSON envelope, so its raw body is searched instead of going through
    // ask().
    const QString web = QString::fromUtf8(fetch(manager, "GET", "/web/about.html", "10001"));
    EXPECT_TRUE(web.contains(university)) << web.toStdString();

    // The takeaway's school, its delivery addresses and the news sources.
    const peers::BusinessData data = peers::businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    // front() needs at least one school, and a non-fatal check would let the next line read past
    // an empty list.
    ASSERT_FALSE(data.schools.empty());
    EXPECT_EQ(QString::fromStdString(data.schools.front().name), university);
    for (const auto& address : data.addresses) {
        const QString text = QString::fromStdString(address.address);
        EXPECT_TRUE(text.startsWith(university)) << text.toStdString();
    }
    for (const auto& news : data.news) {
        const QString source = QString::fromStdString(news.basicInfo.source);
        // A source without 大学 in it, such as a city paper, is left alone. One that has it must
        // begin with this university's name, so a department's source passes and another
        // university's fails.
        if (source.contains(QStringLiteral("大学"))) {
            EXPECT_TRUE(source.startsWith(university)) << source.toStdString();
        }
    }

    // Every school the people of the community answers name: the circles and their members, the
    // recent posts, the feed, a user's page and the student's own home.
    const struct {
        // The method is kept per row because the last answer, the student's own home, is asked for
        // with GET while the others are posted.
        const char* method;
        const char* path;
        QUrlQuery fields;
    } answers[] = {
        {"POST", "/sid/circleService/vid/getCircleInfo4New", QUrlQuery{{"idCircle", "31"}}},
        {"POST", "/sid/circleService/vid/hostelCircleMemberList", QUrlQuery{{"idCircle", "31"}}},
        {"POST", "/sid/circleService/vid/hostelCircleMemberList", QUrlQuery{{"idCircle", "41"}}},
        {"POST", "/sid/recommendPostService/vid/recommendPost",
         QUrlQuery{{"action", "refresh"}, {"timestamp", "0"}}},
        {"POST", "/sid/feedService/vid/sevenFeedList", QUrlQuery{{"scope", "1"}}},
        {"POST", "/sid/userDetailService/vid/getUserInfo4New", QUrlQuery{{"codeUser", "20002"}}},
        {"POST", "/sid/userDetailService/vid/getUserDetail", QUrlQuery{{"codeUser", "40001"}}},
        {"GET", "/sid/userCenterService/vid/index", {}},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.path);
        QStringList schools;
        // The walk calls itself for nested values, which a lambda held in a plain auto variable
        // cannot do by name, hence std::function. It captures schools by reference, so the list
        // has to be declared before it and starts empty for each answer.
        const std::function<void(const QJsonValue&)> collect = [&](const QJsonValue& value) {
            if (value.isArray())
                for (const QJsonValue& item : value.toArray()) collect(item);
            if (!value.isObject()) return;
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                // Both spellings of the key are gathered at whatever depth they occur. A value
                // under them that is not a string is not recorded but is still walked into by the
                // call below.
                if ((it.key() == QLatin1String("nameSchool") || it.key() == QLatin1String("school")) &&
                    it.value().isString())
                    schools << it.value().toString();
                // For a string just recorded this call does nothing, since it is neither an array
                // nor an object.
                collect(it.value());
            }
        };
        // The whole body is walked, not only its "data", so a school named elsewhere in the
        // envelope is held to the same name.
        collect(QJsonDocument::fromJson(
                    fetch(manager, answer.method, QString::fromLatin1(answer.path), "10001", answer.fields))
                    .object());
        schools.removeDuplicates();
        // Twenty rows of the same school shrink to one entry and pass. A second name makes the
        // list longer, and an answer that names no school leaves it empty; both fail, so an empty
        // answer cannot slip through.
        EXPECT_EQ(schools, QStringList{university});
    }
}

TEST(OneRecord, ASubjectsCommentsCarryTheirAuthorsSexPhotoAndDepartment) {
    SKIP_WITHOUT_PEERS();
    QNetworkAccessManager manager;
    const QString text = QStringLiteral("同一个人，同一张头像");
    // 10002 writes the comment and 10001 does the reading below, so the author's details are seen
    // through another student's session.
    ask(manager, "/sid/subjectService/vid/comment", "10002",
        QUrlQuery{{"idSubject", "1"}, {"comments", text}});
    QJsonArray comments =
        ask(manager, "/sid/subjectService/vid/details", "10001", QUrlQuery{{"idSubject", "1"}})
            .toObject()
            .value("comment")
            .toObject()
            .value("commentList")
            .toArray();
    // The further comments are appended after those of the details, which keeps the comment just
    // posted at index 0. The text check and the deletion at the end both rely on that place.
    for (const QJsonValue& more :
         ask(manager, "/sid/subjectService/vid/moreComments", "10001", QUrlQuery{{"idSubject", "1"}})
             .toObject()
             .value("commentList")
             .toArray())
        comments.append(more);
    // A short list would mean the loop below compares few authors or none, and first() needs an
    // entry to return.
    ASSERT_GT(comments.size(), 20);
    EXPECT_EQ(comments.first().toObject().value("commContent").toString(), text);

    // Every comment's author as their own page tells them.
    std::map<QString, QJsonObject> pages;
    for (const QJsonValue& value : comments) {
        const QJsonObject comment = value.toObject();
        const QString code = comment.value("codeUser").toString();
        SCOPED_TRACE((comment.value("idComment").toString() + " by " + code).toStdString());
        // Several comments can share an author, so each author's page is asked for once and kept
        // by user code.
        if (!pages.count(code))
            pages[code] = ask(manager, "/sid/userDetailService/vid/getUserInfo4New", "10001",
                              QUrlQuery{{"codeUser", code}})
                              .toObject();
        const QJsonObject& page = pages[code];
        // Missing fields read as empty strings and 0, so an absent page could agree with a comment
        // that lacks the same fields.
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(comment.value("nameUser").toString(), page.value("nameUser").toString());
        EXPECT_EQ(sexOf(comment), sexOf(page));
        EXPECT_EQ(comment.value("nameDepartment").toString(), page.value("nameDepartment").toString());
        // Only the paths are compared: the two endpoints may give a different host, port or query
        // for the same picture.
        EXPECT_EQ(QUrl(comment.value("iconUser").toString()).path(),
                  QUrl(page.value("photoUser").toString()).path());
    }
    // The comment goes again, as the student would delete it.
    const QString posted = comments.first().toObject().value("idComment").toString();
    // The deletion is asked for as 10002, who wrote the comment, and leaves the subject's thread
    // as the test found it.
    ask(manager, "/sid/subjectService/vid/delComment", "10002", QUrlQuery{{"idSubjectcomment", posted}});
}

TEST(OneRecord, EveryDemoNameGoesWithItsSex) {
    SKIP_WITHOUT_PEERS();
    // Given names a reader takes for a woman's (2) or a man's (1).
    const std::map<QString, int> given{
        {QStringLiteral("子涵"), 2}, {QStringLiteral("欣怡"), 2}, {QStringLiteral("雨桐"), 2},
        {QStringLiteral("俊杰"), 1}, {QStringLiteral("浩然"), 1}, {QStringLiteral("宇轩"), 1},
        {QStringLiteral("思远"), 1}, {QStringLiteral("悦"), 2},   {QStringLiteral("婷"), 2},
        {QStringLiteral("静"), 2},   {QStringLiteral("凯"), 1},   {QStringLiteral("骁"), 1},
        {QStringLiteral("杨"), 1},   {QStringLiteral("睿"), 1},   {QStringLiteral("晓"), 1}};
    // The first character is taken as the surname and the rest is looked up: 王子涵 gives 子涵, which
    // expects 2. A given name outside the table fails, so a new demo name has to be added there.
    // The fatal assertion leaves only this lambda, so the callers' loops go on to the next person.
    const auto check = [&](const QString& code, const QString& name, int sex) {
        const auto found = given.find(name.mid(1));
        ASSERT_NE(found, given.end()) << code.toStdString() << " " << name.toStdString();
        EXPECT_EQ(sex, found->second) << code.toStdString() << " " << name.toStdString();
    };
    // Every schoolmate (the user centre's and the eight past them) and every circle member, by
    // their record.
    for (int i = 0; i < peers::kKnownSchoolmates + 8; ++i) {
        const auto person = peers::demo::demoPerson(peers::schoolmateCode(i));
        // The record is dereferenced on the next line, so a code without a person has to stop the
        // test here.
        ASSERT_TRUE(person);
        check(person->code, person->name, person->sex);
    }
    for (int i = 0; i < peers::kCircleMemberCodes; ++i) {
        const auto person = peers::demo::demoPerson(peers::circleMemberCode(i));
        ASSERT_TRUE(person);
        check(person->code, person->name, person->sex);
    }
    // As the room's circle lists its members.
    QNetworkAccessManager manager;
    const QJsonArray members =
        ask(manager, "/sid/circleService/vid/hostelCircleMemberList", "10001", QUrlQuery{{"idCircle", "31"}})
            .toObject()
            .value("list")
            .toArray();
    ASSERT_FALSE(members.isEmpty());
    for (const QJsonValue& value : members) {
        const QJsonObject row = value.toObject();
        const QString code = row.value("codeUser").toVariant().toString();
        // The students' codes begin with 1, and a name such as 小红 would be looked up as 红, which
        // the table does not hold. Rows whose code has no demo record are passed over as well.
        if (!peers::demo::demoPerson(code) || code.startsWith('1')) continue;  // the students are named apart
        // Name and sex are both taken from the row, not from the record, so this tests what the
        // endpoint sends.
        check(code, row.value("nameUser").toString(), sexOf(row));
    }
}

// An activity a student joins counts the same participants in the activities list and in the
// student's own activities (我的活动).
TEST(OneRecord, AJoinedActivityCountsTheSameParticipantsInBothLists) {
    SKIP_WITHOUT_PEERS();
    QNetworkAccessManager manager;
    // Two negative results keep the cases apart: -1 means the activity is listed without a numeric
    // count, -2 that it is not listed at all. Neither can be mistaken for a real count.
    const auto participants = [&](const QJsonArray& list, const QString& id) {
        for (const QJsonValue& value : list)
            if (value.toObject().value("idActivity").toString() == id)
                return value.toObject().value("numParticipant").toInt(-1);
        return -2;
    };
    // This and mine() ask the peers again at every call, so a call after joining or quitting sees
    // the new state and not a kept copy.
    const auto everyone = [&] {
        return ask(manager, "/sid/activityService/vid/kivActivityList", "10002")
            .toObject()
            .value("activityList")
            .toArray();
    };
    const auto mine = [&] {
        return ask(manager, "/sid/activityService/vid/getUserActivityList", "10002")
            .toObject()
            .value("list")
            .toArray();
    };
    QString id;
    for (const QJsonValue& value : everyone()) {
        const QString candidate = value.toObject().value("idActivity").toString();
        // (Not the live events' activities: they are for 摄影协会's members, which she is not.)
        if (candidate.startsWith(QLatin1Char('s'))) continue;
        // A result of -2 from her own list means she has not joined this one, so joining it must
        // raise the count. An activity she was already in could not show that.
        if (participants(mine(), candidate) == -2) {
            id = candidate;
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
    const int before = participants(everyone(), id);
    ask(manager, "/sid/activityService/vid/postJoinActivity", "10002", QUrlQuery{{"idActivity", id}});
    const int listed = participants(everyone(), id);
    // With 12 participants before, the general list must now say 13, and her own list must say the
    // same 13.
    EXPECT_EQ(listed, before + 1);
    EXPECT_EQ(participants(mine(), id), listed);
    ask(manager, "/sid/activityService/vid/postQuitActivity", "10002", QUrlQuery{{"idActivity", id}});
    // Quitting has to bring the count back to where it started, which also undoes the test's own
    // change.
    EXPECT_EQ(participants(everyone(), id), before);
}

// A post of the feed shows the same author and time on its row and on its page. A row of a comment
// on it in 与我相关 (302, 402) is drawn as its commenter's at the comment's time
// (CampusRelatedRowsTest.cpp holds it to the comment in the post's thread).
TEST(OneRecord, AFeedPostHasItsRowsAuthorAndTimeOnItsPage) {
    SKIP_WITHOUT_PEERS();
    QNetworkAccessManager manager;
    // Counts the rows really compared over both scopes, since the filters in the loop can drop
    // rows.
    int compared = 0;
    for (const char* scope : {"1", "2"}) {
        const QJsonArray rows =
            ask(manager, "/sid/feedService/vid/sevenFeedList", "10001", QUrlQuery{{"scope", scope}})
                .toObject()
                .value("list")
                .toArray();
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString id = row.value("idPost").toString();
            if (!id.startsWith("p1")) continue;
            if (const int type = row.value("feedType").toInt(); type == 302 || type == 402) continue;
            SCOPED_TRACE(id.toStdString());
            const QJsonObject page =
                ask(manager, "/sid/postService/vid/postInfo", "10001", QUrlQuery{{"idPost", id}}).toObject();
            // toInteger() keeps 64 bits. toInt() gives 0 for a number beyond the int range, so two
            // different large times would both read as 0 and look equal.
            EXPECT_EQ(page.value("timestamp").toInteger(), row.value("timestamp").toInteger());
            EXPECT_EQ(page.value("codeCreator").toString(), row.value("codeCreator").toString());
            EXPECT_EQ(page.value("nameCreator").toString(), row.value("nameCreator").toString());
            ++compared;
        }
    }
    // At least four posts must have been compared; otherwise filtered or empty lists would let the
    // test pass without checking anything.
    EXPECT_GT(compared, 3);
}

TEST(OneRecord, EveryLiveEventWithAVoteListHasAShakeItemOfThatList) {
    SKIP_WITHOUT_PEERS();
    QNetworkAccessManager manager;
    int withVotes = 0;
    for (const char* live : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(live);
        const QJsonObject detail =
            ask(manager, peers::ActivitiesPeer::kLiveDetails, "10001", QUrlQuery{{"idLive", live}})
                .toObject();
        // Events without a vote list are no failure, but they do not count towards the total
        // checked at the end.
        if (detail.value("isVote").toInt() != 1) continue;
        ++withVotes;
        // Id and name are joined into one string, so the shaken item has to match one entry in
        // both. An id from one entry with the name of another is not accepted.
        QStringList listed;
        for (const QJsonValue& item :
             ask(manager, peers::ActivitiesPeer::kLiveVoteList, "10001", QUrlQuery{{"idLive", live}})
                 .toObject()
                 .value("list")
                 .toArray())
            listed << item.toObject().value("idLiveCell").toString() + " " +
                          item.toObject().value("nameLiveCell").toString();
        ASSERT_FALSE(listed.isEmpty());
        const QJsonObject shake =
            ask(manager, peers::ActivitiesPeer::kLiveShake, "10001", QUrlQuery{{"idLive", live}}).toObject();
        const QString item =
            shake.value("idLiveCell").toString() + " " + shake.value("nameLiveCell").toString();
        EXPECT_TRUE(listed.contains(item)) << item.toStdString() << " of " << listed.join(", ").toStdString();
    }
    // At least four of the six events must have had votes, so a flag that went missing from the
    // answers fails here instead of skipping the checks.
    EXPECT_GE(withVotes, 4);
}

// The takeaway's goods comments, as a student reads and writes them.
class GoodsCommentsTour : public testing_support::TourTest {};

TEST_F(GoodsCommentsTour, EveryCommentIsSignedByItsAuthorAndTheStudentsOwnByThem) {
    // The description is made at the moment of the call, and the assertions call it only when they
    // fail, so it shows the screen as it was at the failure.
    const auto describe = [this] { return driver().describe().toStdString(); };
    // The student rates the spicy pot first.
    const QString mine = QStringLiteral("这是我自己写的点评");
    auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
    ASSERT_TRUE(nav) << describe();
    auto* rating = new GoodsCommentController();
    // The product is set before the push, so the controller already knows which goods it rates
    // when its screen comes up.
    rating->setProductId(3001);
    nav->pushViewController(rating, false);
    driver().settle();
    rating->starView()->tapAt(110);
    rating->textView()->setText(mine);
    rating->publishButtonClick();
    // The toast is the sign that the comment was accepted. Leaving the screen before it appears
    // could have the goods page read before the comment is there.
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("点评成功")); }))
        << describe();
    while (driver().back()) driver().settle();

    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("今日推荐"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("招牌麻辣香锅（单人份）"))) << describe();
    // The count is part of the title that is waited for and then tapped, so both strings have to
    // follow any change in the number of comments shown for these goods.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("评论(41)"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("评论(41)"))) << describe();
    ASSERT_TRUE(driver().waitForText(mine)) << describe();

    QNetworkAccessManager manager;
    // The cells are looked up afresh at each call because the list fills in while the test waits.
    const auto cells = [&] {
        QList<GoodsCommentCell*> shown;
        for (pf::View* view : driver().findAll("GoodsCommentCell"))
            if (auto* cell = qobject_cast<GoodsCommentCell*>(view)) shown << cell;
        return shown;
    };
    ASSERT_TRUE(driver().waitFor([&] { return cells().size() >= 3; })) << describe();
    bool sawMine = false;
    for (GoodsCommentCell* cell : cells()) {
        const commerce::Customer& author = cell->assessingItem().customer;
        SCOPED_TRACE(cell->commentLabel()->text().toStdString());
        // The customer's id is a number while the demo people are found by their code as text,
        // hence the conversion.
        const auto person = peers::demo::demoPerson(QString::number(author.id));
        ASSERT_TRUE(person) << author.id;
        EXPECT_EQ(cell->nameLabel()->text(), person->name);
        EXPECT_EQ(cell->tagLabel()->text(), person->department);
        EXPECT_FALSE(cell->tagLabel()->isHidden());
        // The head is their photo.
        const QColor photo = photoColour(manager, person->code);
        auto* head = cell->findChild<GXCachedImageView*>();
        ASSERT_TRUE(head);
        // The picture arrives after the cell is shown, so its colour is polled for up to three
        // seconds. Sampling at a relative point lets the cell's picture differ in size from the
        // served one.
        EXPECT_TRUE(
            driver().waitFor([&] { return headColour(head->imgView()->image().pixels()) == photo; }, 3000))
            << headColour(head->imgView()->image().pixels()).name().toStdString() << " "
            << photo.name().toStdString();
        if (cell->commentLabel()->text() == mine) {
            sawMine = true;
            EXPECT_EQ(person->code, QLatin1String(peers::demo::kStudents[0].userCode));
        }
    }
    // The loop alone would also pass if the student's comment were not among the cells shown.
    EXPECT_TRUE(sawMine) << describe();
}

// The circle 棋艺社's chat room as each student opens it from their circles.
class RoomTour : public testing_support::TourTest {
protected:
    void openRoom() {
        const auto describe = [this] { return driver().describe().toStdString(); };
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << describe();
        // The chat room's button is on the circle's page, so the next tap has to wait until that
        // screen is the current one.
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("聊天室"), true)) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleChatroomController"; }))
            << describe();
    }
    // The room's history as the student reads it (sender and text, top to bottom), and that every
    // sender's head shows their own photo.
    void readsTheWholeHistoryWithEachSendersPhoto() {
        openRoom();
        // A fatal assertion in openRoom() returns only from openRoom(), so without this check the
        // history would be looked for on the wrong screen.
        if (HasFatalFailure()) return;
        // Each entry is the sender's user code, a space and the text, in the form shown() builds
        // below. The list holds a line from both students, so each reader meets one of their own.
        const QStringList history{
            "20101 大家好，今晚有人下棋吗？",
            "20103 八点老地方，欢迎新同学",
            "10002 我来！带上我的象棋",
            "10001 好的，记得准时",
            "20101 上周的残局我研究出来了，等会儿摆给大家看",
            "20103 厉害，到时候讲讲",
        };
        const auto shown = [&] {
            QStringList lines;
            for (pf::View* view : driver().findAll("GXChatCell"))
                if (auto* cell = qobject_cast<GXChatCell*>(view))
                    lines << cell->msg().m_senderId + " " + cell->msg().m_msgContent;
            return lines;
        };
        // The whole list is compared, so a missing line, a repeated one or a changed order fails.
        // The wait is there because the lines can arrive after the room has opened.
        EXPECT_TRUE(driver().waitFor([&] { return shown() == history; }))
            << shown().join("\n").toStdString() << "\n"
            << driver().describe().toStdString();
        QNetworkAccessManager manager;
        for (pf::View* view : driver().findAll("GXChatCell")) {
            auto* cell = qobject_cast<GXChatCell*>(view);
            if (!cell) continue;
            const QString sender = cell->msg().m_senderId;
            SCOPED_TRACE(sender.toStdString());
            // Only the reader's own line is passed over. The other student's line is still
            // checked, so the two tours together cover both students' heads.
            if (cell->ismine()) continue;  // the student's own head is their home's
            const QColor photo = photoColour(manager, sender);
            // Two invalid colours compare equal, so a photo that could not be read would match a
            // head with no picture.
            ASSERT_TRUE(photo.isValid());
            EXPECT_TRUE(
                driver().waitFor([&] { return headColour(cell->ivHead()->image().pixels()) == photo; }, 3000))
                << headColour(cell->ivHead()->image().pixels()).name().toStdString() << " "
                << photo.name().toStdString();
        }
    }
};

TEST_F(RoomTour, TheFirstStudentReadsTheWholeHistoryWithEachSendersPhoto) {
    readsTheWholeHistoryWithEachSendersPhoto();
}

// Only the signed-in student changes. The steps and the expected history are inherited, which is
// what holds both students to the same lines.
class SecondStudentRoomTour : public RoomTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

TEST_F(SecondStudentRoomTour, TheSecondStudentReadsTheSameHistoryWithEachSendersPhoto) {
    readsTheWholeHistoryWithEachSendersPhoto();
}

}  // namespace one_record

}  // namespace CAMPUS_TEST_FILE
}  // namespace

#undef SKIP_WITHOUT_PEERS
