// The activities and live events other lists name are the ones their pages tell: a row of the feed,
// of 与我相关 or of a person's page opens the page of the name and poster it shows; a live event's
// circle is a circle of the circle pages, told alike on both; the event's interaction posts are
// signed by people as their pages show them.
#include "CampusRecordReads.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrlQuery>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::data;
using campus_record_reads::envelope;
using campus_record_reads::kCircleInfo;
using campus_record_reads::kFeed;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::personPage;
using campus_record_reads::text;
using testing_support::tourPeers;

// What a row names and the keys its page tells it under.
struct Named {
    QString page;     // the page's path
    QString idField;  // the page's request field
    const char* id;   // the row's keys: id, name, poster
    const char* name;
    const char* poster;
    const char* title;  // the page's keys: title, poster
    const char* pagePoster;
};

// The activity or live event a feed row names, by its kind; nullopt for a row of another kind.
std::optional<Named> namedBy(int type) {
    const QString activity = QString::fromLatin1(peers::ActivitiesPeer::kDetail);
    const QString live = QString::fromLatin1(peers::ActivitiesPeer::kLiveDetails);
    if ((type >= 108 && type <= 111) || (type >= 208 && type <= 211))
        return Named{activity, "idActivity",    "idActivity", "nameActivity",
                     "poster", "titleActivity", "imagePoster"};
    // A comment on an activity, a mention in one, a mention in its text.
    if (type == 115 || type == 403 || type == 405)
        return Named{activity,      "idActivity",    "idObject",   "nameObject",
                     "imagePoster", "titleActivity", "imagePoster"};
    if (type == 117 || type == 213)
        return Named{live, "idLive", "idLive", "nameLive", "poster", "titleLive", "posterLive"};
    return std::nullopt;
}

// Every activity and live event a row of the feed, 与我相关 or a person's page names opens a page
// with the same name and poster. The demo's rows named "新年晚会", "校园歌手大赛" and ids no page knew
// ("o13", live "3" called otherwise) before.
TEST(CampusActivityFacts, EveryActivityARowNamesOpensThePageOfThatName) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString page = QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo);
    const QString feeds = QString::fromLatin1(peers::PeopleDetailPeer::kUserFeeds);
    struct List {
        const char* what;
        QString path;
        QUrlQuery fields;
    };
    const List lists[] = {
        {"the feed", kFeed, {{"scope", "1"}}},
        {"与我相关", kFeed, {{"scope", "2"}}},
        {"小明's page", page, {{"codeUser", kMing}}},
        {"小红's page", page, {{"codeUser", kHong}}},
        {"a schoolmate's page", page, {{"codeUser", "20001"}}},
        {"a schoolmate's feeds", feeds, {{"codeUser", "20003"}, {"timestamp", "9999999999999"}}},
        {"a circle member's page", page, {{"codeUser", "20105"}}},
    };
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        QStringList wrong;
        int rows = 0;
        for (const List& list : lists) {
            const QJsonObject answer = data(manager, list.path, reader, list.fields);
            const QJsonArray all = answer.value(answer.contains("feedList") ? "feedList" : "list").toArray();
            for (const QJsonValue& value : all) {
                const QJsonObject row = value.toObject();
                const auto named = namedBy(row.value("feedType").toInt());
                if (!named) continue;
                ++rows;
                const QString id = text(row.value(named->id));
                const QString where = QString::fromUtf8(list.what) + " " +
                                      QString::number(row.value("feedType").toInt()) + " " + id + ": ";
                const QJsonObject opened = envelope(manager, named->page, reader, {{named->idField, id}});
                if (opened.value("state").toInt() != 1) {
                    wrong << where + "opens no page";
                    continue;
                }
                const QJsonObject told = opened.value("data").toObject();
                if (text(row.value(named->name)) != text(told.value(named->title)))
                    wrong << where + text(row.value(named->name)) + " on the row, " +
                                 text(told.value(named->title)) + " on its page";
                if (text(row.value(named->poster)) != text(told.value(named->pagePoster)))
                    wrong << where + "poster " + text(row.value(named->poster)) + " on the row, " +
                                 text(told.value(named->pagePoster)) + " on its page";
            }
        }
        EXPECT_GT(rows, 0);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                     << wrong.mid(0, 15).join('\n').toStdString();
    }
}

// An activity's page names its creator and the authors of its first comments as their pages show
// them, the nickname a student saved included. Every page named 校团委 as the creator of 王子涵's
// user code, and its first comments kept the names they were written under, before.
TEST(CampusActivityFacts, AnActivitysCreatorAndCommentersAreThePeopleTheirPagesShow) {
    // On peers of its own: the nickname saved here is not the next test's.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    ASSERT_EQ(envelope(manager, QStringLiteral("/sid/userCenterService/vid/saveUserInfo"), kMing,
                       {{"nameUser", "小明同学"}})
                  .value("state")
                  .toInt(),
              1);
    QStringList ids{"s1", "s2", "s3", "s4", "s5"};
    for (const QJsonValue& row : data(manager, QString::fromLatin1(peers::ActivitiesPeer::kList), kHong)
                                     .value("activityList")
                                     .toArray())
        ids << text(row.toObject().value("idActivity"));
    ids.removeDuplicates();
    ASSERT_GT(ids.size(), 10);
    const QString page = QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo);
    QMap<QString, QString> names;  // by user code, as their pages name them
    const auto nameOnPage = [&](const QString& code) {
        if (!names.contains(code)) {
            const QJsonObject opened = envelope(manager, page, kHong, {{"codeUser", code}});
            names.insert(code, opened.value("state").toInt() == 1
                                   ? text(opened.value("data").toObject().value("nameUser"))
                                   : QStringLiteral("(no page)"));
        }
        return names.value(code);
    };
    QStringList wrong;
    int comments = 0;
    for (const QString& id : ids) {
        const QJsonObject told =
            data(manager, QString::fromLatin1(peers::ActivitiesPeer::kDetail), kHong, {{"idActivity", id}});
        // A bare page tells its title alone.
        if (told.size() == 1) continue;
        const QString creator = text(told.value("codeCreator"));
        if (text(told.value("nameCreator")) != nameOnPage(creator))
            wrong << id + ": creator " + text(told.value("nameCreator")) + " (" + creator + "), " +
                         nameOnPage(creator) + " on their page";
        for (const QJsonValue& value : told.value("comments").toArray()) {
            const QJsonObject comment = value.toObject();
            const QString author = text(comment.value("codeUser"));
            ++comments;
            if (text(comment.value("nameUser")) != nameOnPage(author))
                wrong << id + ": comment by " + text(comment.value("nameUser")) + " (" + author + "), " +
                             nameOnPage(author) + " on their page";
        }
    }
    EXPECT_EQ(nameOnPage(kMing), QStringLiteral("小明同学"));
    EXPECT_GT(comments, 0);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                 << wrong.mid(0, 15).join('\n').toStdString();
}

// A live event's circle, and an activity's, is a circle of the circle pages: its page opens with
// the name the event tells, and the event tells who may join it and the reader's standing in it as
// the circle's page does (小明 manages it, 小红 is a visitor). They named a circle "1" no page knew
// before.
TEST(CampusActivityFacts, AnEventsCircleIsTheCircleItsPageTells) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString live = QString::fromLatin1(peers::ActivitiesPeer::kLiveDetails);
    const QString activity = QString::fromLatin1(peers::ActivitiesPeer::kDetail);
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        int circles = 0;
        const auto check = [&](const QString& what, const QJsonObject& event, bool standing) {
            SCOPED_TRACE(what.toStdString());
            const QString id = text(event.value("idCircle"));
            if (id.isEmpty()) return;
            ++circles;
            const QJsonObject opened = envelope(manager, kCircleInfo, reader, {{"idCircle", id}});
            ASSERT_EQ(opened.value("state").toInt(), 1) << "circle " << id.toStdString() << " opens no page";
            const QJsonObject circle = opened.value("data").toObject().value("circle").toObject();
            EXPECT_EQ(text(event.value("nameCircle")), text(circle.value("nameCircle")));
            if (!standing) return;
            EXPECT_EQ(text(event.value("rangeCircle")), text(circle.value("rangeCircle")));
            EXPECT_EQ(text(event.value("memberState")), text(circle.value("memberState2")));
        };
        for (const char* id : {"1", "2", "3", "4", "5", "6"})
            check(QStringLiteral("live ") + id, data(manager, live, reader, {{"idLive", id}}), true);
        for (const char* id : {"s1", "s2", "s3"})
            check(QStringLiteral("activity ") + id, data(manager, activity, reader, {{"idActivity", id}}),
                  false);
        EXPECT_EQ(circles, 8);
    }
}

// The posts of a live event's interaction circle are signed by people as their pages show them
// (name, head, sex, department), and each opens a page with that author, text and time. They were
// signed "同学N" without a head, and opened a page of someone else's, before.
TEST(CampusActivityFacts, AnEventsInteractionPostsAreSignedAsTheirAuthorsPagesShowThem) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QJsonObject event =
        data(manager, QString::fromLatin1(peers::ActivitiesPeer::kLiveDetails), kHong, {{"idLive", "5"}});
    const QJsonArray posts = data(manager, QString::fromLatin1(peers::ActivitiesPeer::kCirclePosts), kHong,
                                  {{"idCircle", text(event.value("idCircle"))}, {"type", "timeCreate"}})
                                 .value("list")
                                 .toArray();
    ASSERT_FALSE(posts.isEmpty());
    QMap<QString, QJsonObject> pages;
    QStringList wrong;
    for (const QJsonValue& value : posts) {
        const QJsonObject row = value.toObject();
        const QString author = text(row.value("codeCreator"));
        const QString where = text(row.value("idPost")) + " by " + author + ": ";
        if (!pages.contains(author)) pages.insert(author, personPage(manager, kHong, author));
        const QJsonObject person = pages.value(author);
        const auto same = [&](const char* rowKey, const QJsonValue& told, const char* what) {
            if (text(row.value(rowKey)) != text(told))
                wrong << where + what + " " + text(row.value(rowKey)) + " on the row, " + text(told) +
                             " on the page";
        };
        same("nameCreator", person.value("nameUser"), "name");
        same("iconCreator", person.value("photoUser"), "head");
        same("codeSex", person.value("codeSex"), "sex");
        same("nameDepartment", person.value("nameDepartment"), "department");
        const QJsonObject opened = data(manager, QString::fromLatin1(peers::PostDetailPeer::kDetail), kHong,
                                        {{"idPost", row.value("idPost").toString()}});
        same("nameCreator", opened.value("nameCreator"), "the post's author");
        same("contentPost", opened.value("contentPost"), "the post's text");
        same("timestamp", opened.value("timestamp"), "the post's time");
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                 << wrong.mid(0, 15).join('\n').toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
