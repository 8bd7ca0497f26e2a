// What happens to a demo student on the campus is told to them: a comment on their post, an @ of
// them, a new fan, a visit to their page, a new post in their circle, each sent once by the notice
// account over the chat server to the one it concerns (read here as their phone reads it, logged in
// to the chat server), never to the one who did it, and not at all while that reminder is off in
// their 提醒设置. A visit is counted in the visited student's 访客, after a restart of the peers too.
#include "CampusRecordReads.h"
#include "NoticeInbox.h"

#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>
#include <optional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kPublish = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
const QString kComment = QStringLiteral("/sid/postService/vid/commentPost");
const QString kActivityComment = QStringLiteral("/sid/activityService/vid/postActivityComment");
const QString kSubjectComment = QStringLiteral("/sid/subjectService/vid/comment");
const QString kReminders = QStringLiteral("/sid/userCenterService/vid/saveNotifyrecSet");
const QStringList kReminderKeys{"flagComment",        "flagAt",      "flagForward",   "flagCircleFeed",
                                "flagCircleAnnounce", "flagNewPost", "flagNewVisitor"};

// One way an event happens: who does it, whom it concerns, and the doing (the id the notice's "url"
// must name; empty when it was refused).
struct Deed {
    const char* actor;
    const char* concerned;
    std::function<QString()> act;
};

// A notice of the table: its type, the reminder that turns it off (none: it has none), the deed
// that must send it once, and one that must send nothing while the concerned turned the reminder
// off (done first: a visit is told once a day).
struct NoticeRow {
    const char* what;
    const char* type;
    const char* reminder;
    Deed on;
    std::optional<Deed> off;
};

TEST(CampusRecord, EachEventSendsItsNoticeOnceToTheOneItConcernsUnlessTheirReminderIsOff) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const char* student, const QString& path, const QUrlQuery& fields = {},
                         const QByteArray& method = "POST") {
        return envelopeOf(manager, tourPeers()->http, method, path, student, fields);
    };
    const auto ok = [&](const char* student, const QString& path, const QUrlQuery& fields = {}) {
        const QJsonObject answer = ask(student, path, fields);
        EXPECT_EQ(answer.value("state").toInt(), 1)
            << path.toStdString() << " as " << student << ": " << text(answer.value("message")).toStdString();
        return answer.value("state").toInt() == 1;
    };
    // A post of the student's in 棋艺社 (31); its id.
    const auto publish = [&](const char* student, const QString& title, const QString& content) {
        if (!ok(student, kPublish, {{"idCircle", "31"}, {"title", title}, {"content", content}}))
            return QString();
        return text(rowWith(ask(student, kMyPosts).value("data"), "titlePost", title).value("idPost"));
    };
    const auto comment = [&](const char* student, const QString& postId, const QString& said) {
        return ok(student, kComment, {{"idPost", postId}, {"comments", said}}) ? postId : QString();
    };
    const auto remind = [&](const char* student, const char* reminder, bool on) {
        QUrlQuery fields;
        for (const QString& key : kReminderKeys)
            fields.addQueryItem(key, key == QLatin1String(reminder) && !on ? "0" : "1");
        ok(student, kReminders, fields);
    };

    NoticeInbox his(QString::fromLatin1(kMing));
    NoticeInbox hers(QString::fromLatin1(kHong));
    ASSERT_TRUE(his.waitOnline() && hers.waitOnline())
        << "a student's phone did not log in to the chat server";
    const auto inbox = [&](const char* student) -> NoticeInbox& {
        return QByteArray(student) == kMing ? his : hers;
    };

    // A post of each in 棋艺社 (his circle; she is a member) to comment on.
    const QString herPost = publish(kHong, QStringLiteral("周末一起复习"), QStringLiteral("图书馆三楼"));
    const QString hisPost = publish(kMing, QStringLiteral("棋谱分享"), QStringLiteral("今天的残局"));
    ASSERT_FALSE(herPost.isEmpty() || hisPost.isEmpty());
    int posts = 0;
    const auto newPost = [&](const char* student, const QString& content) {
        return [&, student, content] {
            return publish(student, QStringLiteral("新帖%1").arg(++posts), content);
        };
    };
    const auto follow = [&](const char* student, const char* other, bool byFinder) {
        return [&, student, other, byFinder]() -> QString {
            if (!ok(student, QString::fromLatin1(peers::UserCenterPeer::kRemoveAttention),
                    {{"codeUser", other}}))
                return {};
            const bool followed = byFinder
                                      ? ok(student, QString::fromLatin1(peers::PeopleFindPeer::kAttention),
                                           {{"action", "1"}, {"codeUsers", other}})
                                      : ok(student, QString::fromLatin1(peers::UserCenterPeer::kAddAttention),
                                           {{"codeUser", other}});
            return followed ? QString::fromLatin1(student) : QString();
        };
    };
    const auto visit = [&](const char* student, const char* other) {
        return [&, student, other] {
            return ok(student, QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo), {{"codeUser", other}})
                       ? QString::fromLatin1(student)
                       : QString();
        };
    };
    // His comment naming her on an activity or a subject; the id of what it comments on.
    const auto atOn = [&](const QString& path, const char* key, const QString& id, const QString& said) {
        return ok(kMing, path, {{QString::fromLatin1(key), id}, {QStringLiteral("comments"), said}})
                   ? id
                   : QString();
    };
    const int herVisitors = number(ask(kHong, kIndex, {}, "GET").value("data"), "visitorCount");

    const NoticeRow table[] = {
        {"a comment on her post",
         "1",
         "flagComment",
         {kMing, kHong, [&] { return comment(kMing, herPost, QStringLiteral("算我一个")); }},
         Deed{kMing, kHong, [&] { return comment(kMing, herPost, QStringLiteral("几点开始？")); }}},
        {"an @ of her in a comment",
         "5",
         "flagAt",
         {kMing, kHong, [&] { return comment(kMing, hisPost, QStringLiteral("@小红 来看看这局")); }},
         Deed{kMing, kHong, [&] { return comment(kMing, hisPost, QStringLiteral("@小红 还有这局")); }}},
        {"an @ of her in a post",
         "5",
         "flagAt",
         {kMing, kHong, newPost(kMing, QStringLiteral("@小红 周六下棋"))},
         Deed{kMing, kHong, newPost(kMing, QStringLiteral("@小红 周日也行"))}},
        {"an @ of her in an activity's comment",
         "6",
         "flagAt",
         {kMing, kHong,
          [&] { return atOn(kActivityComment, "idActivity", "a1", QStringLiteral("@小红 一起报名")); }},
         Deed{kMing, kHong,
              [&] { return atOn(kActivityComment, "idActivity", "a1", QStringLiteral("@小红 带上水")); }}},
        {"an @ of her in a subject's comment",
         "7",
         "flagAt",
         {kMing, kHong,
          [&] { return atOn(kSubjectComment, "idSubject", "3", QStringLiteral("@小红 这个专题不错")); }},
         Deed{kMing, kHong,
              [&] { return atOn(kSubjectComment, "idSubject", "3", QStringLiteral("@小红 再看看")); }}},
        // A new fan has no reminder of its own; the message is the follower count.
        {"a new fan (addAttention)", "2", nullptr, {kHong, kMing, follow(kHong, kMing, false)}, std::nullopt},
        {"a new fan (the people finder's attention)",
         "2",
         nullptr,
         {kMing, kHong, follow(kMing, kHong, true)},
         std::nullopt},
        // Told once a day a visitor: the reminder's row is the other way round.
        {"a visit to her page",
         "14",
         "flagNewVisitor",
         {kMing, kHong, visit(kMing, kHong)},
         Deed{kHong, kMing, visit(kHong, kMing)}},
        {"a new post in his circle (圈子动态提醒)",
         "9",
         "flagCircleFeed",
         {kHong, kMing, newPost(kHong, QStringLiteral("今晚有空吗"))},
         Deed{kHong, kMing, newPost(kHong, QStringLiteral("明晚也行"))}},
        {"a new post in his circle (新帖推荐提醒)",
         "9",
         "flagNewPost",
         {kHong, kMing, newPost(kHong, QStringLiteral("带上棋盘"))},
         Deed{kHong, kMing, newPost(kHong, QStringLiteral("带上棋钟"))}},
    };
    ASSERT_TRUE(his.take() && hers.take()) << "the notice account did not reach the phones";
    const auto ofType = [](const QList<QVariantMap>& notices, const char* type) {
        QList<QVariantMap> out;
        for (const QVariantMap& notice : notices)
            if (notice.value("type").toString() == QLatin1String(type)) out.append(notice);
        return out;
    };
    for (const NoticeRow& row : table) {
        SCOPED_TRACE(row.what);
        if (row.off) {
            remind(row.off->concerned, row.reminder, false);
            ASSERT_TRUE(inbox(row.off->concerned).take());
            ASSERT_FALSE(row.off->act().isEmpty());
            const auto got = inbox(row.off->concerned).take();
            ASSERT_TRUE(got);
            EXPECT_EQ(ofType(*got, row.type).size(), 0) << "sent with " << row.reminder << " off";
            remind(row.off->concerned, row.reminder, true);
        }
        ASSERT_TRUE(inbox(row.on.concerned).take() && inbox(row.on.actor).take());
        const QString id = row.on.act();
        ASSERT_FALSE(id.isEmpty());
        const auto got = inbox(row.on.concerned).take();
        ASSERT_TRUE(got);
        const QList<QVariantMap> notices = ofType(*got, row.type);
        if (notices.size() != 1) {
            ADD_FAILURE() << notices.size() << " notices of type " << row.type << " to " << row.on.concerned
                          << ", not one";
            continue;
        }
        const QVariantMap& notice = notices.first();
        EXPECT_EQ(notice.value("url").toString(), id);
        EXPECT_EQ(notice.value("codeUser").toString(), QLatin1String(row.on.actor));
        EXPECT_FALSE(notice.value("nameUser").toString().isEmpty());
        EXPECT_FALSE(notice.value("message").toString().isEmpty());
        if (QByteArray(row.type) == "2") {
            EXPECT_EQ(
                notice.value("message").toString(),
                text(ask(row.on.concerned, kIndex, {}, "GET").value("data").toObject().value("fanCount")));
        }
        const auto own = inbox(row.on.actor).take();
        ASSERT_TRUE(own);
        for (const QVariantMap& mine : *own)
            EXPECT_NE(mine.value("codeUser").toString(), QLatin1String(row.on.actor))
                << "told of their own deed: " << mine.value("message").toString().toStdString();
    }

    // His second visit that day is no new visitor: nothing is sent, and her 访客 counts him once.
    ASSERT_TRUE(hers.take());
    ASSERT_FALSE(visit(kMing, kHong)().isEmpty());
    const auto again = hers.take();
    ASSERT_TRUE(again);
    EXPECT_EQ(ofType(*again, "14").size(), 0) << "a second visit the same day told again";

    // Her 访客 counts his visit, first; his counts hers. The same after the peers started again
    // from their state file.
    const auto visitors = [&] {
        const QJsonObject mine = ask(kHong, kIndex, {}, "GET").value("data").toObject();
        const QJsonArray list = mine.value("visitorList").toArray();
        EXPECT_EQ(number(mine, "visitorCount"), herVisitors + 1);
        EXPECT_EQ(list.size(), herVisitors + 1);
        EXPECT_EQ(text(list.first().toObject().value("visitorCode")), QLatin1String(kMing));
        EXPECT_FALSE(text(list.first().toObject().value("visitorPhoto")).isEmpty());
        const QJsonArray his =
            ask(kMing, kIndex, {}, "GET").value("data").toObject().value("visitorList").toArray();
        EXPECT_EQ(text(his.first().toObject().value("visitorCode")), QLatin1String(kHong));
    };
    visitors();
    ASSERT_TRUE(testing_support::restartTourPeers())
        << "the demo peers did not start again from their state file";
    visitors();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
