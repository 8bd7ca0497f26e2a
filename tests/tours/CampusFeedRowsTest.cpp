// The feed's own rows tell the campus as its pages do: every person a row of the feed or of 与我相关
// names (the row's person, a post's author, a new friend, the people of a vote, a follow, a mention
// or a friends-in-common list) is a person with a page, named, pictured and of the sex and department
// that page gives; every "加入了活动" row's person is among that activity's participants, counted by its
// page.
#include "CampusRecordReads.h"
#include "demo/CampusRecord.h"
#include "demo/FeedClaims.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::data;
using campus_record_reads::envelope;
using campus_record_reads::friendsFeedOf;
using campus_record_reads::kFeed;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::personPage;
using campus_record_reads::text;
using testing_support::tourPeers;

// Every row of a feed (scope "1" the friends' feed, "2" 与我相关) as a student reads it, page after
// page until a page comes back empty.
QList<QJsonObject> feedRows(QNetworkAccessManager& manager, const QByteArray& reader, const char* scope) {
    QList<QJsonObject> rows;
    QString cursor = QStringLiteral("0");
    for (int pages = 0; pages < 20; ++pages) {
        const QJsonArray page =
            data(manager, kFeed, reader, {{"scope", scope}, {"timestamp", cursor}}).value("list").toArray();
        if (page.isEmpty()) return rows;
        for (const QJsonValue& row : page) rows.append(row.toObject());
        const QString next = text(page.last().toObject().value("timestamp"));
        if (next == cursor) break;
        cursor = next;
    }
    ADD_FAILURE() << "the feed " << scope << " never ends";
    return rows;
}

// Where a row names a person: the keys of their code, name, photo, sex and department (nullptr: the
// row does not tell it there), in the row itself or in each entry of one of its lists.
struct Slot {
    const char* what;
    const char* list;  // a list of the row (a dotted path for a nested one); nullptr: the row itself
    const char* code;
    const char* name;
    const char* photo;
    const char* sex;
    const char* department;
};
const Slot kPerson{"the row's person", nullptr,   "codeUser",      "nameUser",
                   "iconUser",         "codeSex", "nameDepartment"};
const Slot kAuthor{"the post's author", nullptr, "codeCreator", "nameCreator",
                   "iconCreator",       nullptr, nullptr};
const Slot kNewFriend{"the new friend", nullptr,      "newCodeUser", "newNameUser",
                      "newIconUser",    "newCodeSex", nullptr};
Slot listed(const char* list) {
    return {list, list, "codeUser", "nameUser", "iconUser", "codeSex", "nameDepartment"};
}

// The kinds of the feed's rows, by their type codes, and the places each names people.
struct Kind {
    const char* what;
    QList<int> types;
    QList<Slot> places;
};
const QList<Kind>& kinds() {
    static const QList<Kind> all{
        {"a circle made, joined or recommended", {101, 102, 103, 201, 202, 203}, {kPerson}},
        {"a new friend", {104, 204}, {kPerson, kNewFriend, listed("sameFriend.list")}},
        {"a post made, commented or shared, a mention, a comment on mine",
         {105, 107, 205, 207, 302, 401, 402},
         {kPerson, kAuthor, listed("atList")}},
        {"a vote", {106, 206}, {kPerson, kAuthor, listed("joinList")}},
        {"an activity made, joined, recommended, an invitation",
         {108, 109, 110, 111, 208, 209, 210, 211},
         {kPerson}},
        {"follows", {112}, {kPerson, listed("attentList")}},
        {"circles joined", {113}, {kPerson}},
        {"a comment on an activity or a subject, a mention in one",
         {115, 116, 403, 404, 405, 406},
         {kPerson, listed("atList")}},
        {"a live event joined", {117, 213}, {kPerson}},
        {"a goods comment", {118}, {kPerson}},
    };
    return all;
}

// The entries of a row's list at a dotted path.
QJsonArray entriesAt(const QJsonObject& row, const QString& path) {
    QJsonValue value = row;
    for (const QString& key : path.split('.')) value = value.toObject().value(key);
    return value.toArray();
}

// Every person a feed row names is a person with a page, and the row names them as that page does:
// their name, their photo (a full address), their sex and department. As 小明 and as 小红, in the
// feed and in 与我相关, every page of both. Before, rows were signed "同学0" and "同学39" to "同学44"
// (nobody's page), the people of a vote, a follow, a mention and the friends in common came without
// a photo or department, and a comment row named a post's author "小红" whose page names someone else.
TEST(CampusFeedRows, EveryPersonAFeedRowNamesIsThePersonTheirPageShows) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    // What the students do first, so 与我相关 holds rows the campus record made of each kind: a
    // comment on his post (302), mentions in a comment on a post (402) and on an activity (403).
    struct Action {
        const char* student;
        const char* path;
        QUrlQuery fields;
    };
    const Action actions[] = {
        {kHong, "/sid/postService/vid/commentPost", {{"idPost", "up10001-0"}, {"comments", "写得真好"}}},
        {kHong, "/sid/postService/vid/commentPost", {{"idPost", "recent-1"}, {"comments", "@小明 一起去吧"}}},
        {kMing,
         "/sid/postService/vid/commentPost",
         {{"idPost", "up10001-1"}, {"comments", "@小红 你来看看"}}},
        {kMing,
         "/sid/activityService/vid/postActivityComment",
         {{"idActivity", "s2"}, {"comments", "@小红 报名的时候叫上我"}}},
    };
    for (const Action& action : actions)
        ASSERT_EQ(envelope(manager, QString::fromLatin1(action.path), action.student, action.fields)
                      .value("state")
                      .toInt(),
                  1)
            << action.path << " as " << action.student;
    QMap<QString, QJsonObject> people;  // the pages read so far, by user code
    QMap<QString, QJsonObject> posts;
    const auto page = [&](const QByteArray& reader, const QString& code) {
        const QString key = QString::fromLatin1(reader) + "/" + code;
        if (!people.contains(key)) people.insert(key, personPage(manager, reader, code));
        return people.value(key);
    };
    for (const char* reader : {kMing, kHong}) {
        for (const char* scope : {"1", "2"}) {
            SCOPED_TRACE(std::string(reader) + (scope == std::string("1") ? " the feed" : " 与我相关"));
            QStringList wrong;
            QMap<QString, int> named;  // people compared, by the place of the row that names them
            for (const QJsonObject& row : feedRows(manager, reader, scope)) {
                const int type = row.value("feedType").toInt();
                const Kind* kind = nullptr;
                for (const Kind& k : kinds())
                    if (k.types.contains(type)) kind = &k;
                const QList<Slot> places = kind ? kind->places : QList<Slot>{kPerson};
                const QString where =
                    QStringLiteral("%1 at %2: ").arg(type).arg(text(row.value("timestamp")));
                for (const Slot& slot : places) {
                    QList<QJsonObject> entries;
                    if (slot.list) {
                        for (const QJsonValue& entry : entriesAt(row, QString::fromLatin1(slot.list)))
                            entries << entry.toObject();
                    } else if (row.contains(QLatin1String(slot.code))) {
                        entries << row;
                    }
                    for (const QJsonObject& entry : entries) {
                        const QString code = text(entry.value(slot.code));
                        const QString who =
                            where + slot.what + " " + code + " (" + text(entry.value(slot.name)) + ")";
                        const QJsonObject told = page(reader, code);
                        if (code.isEmpty() || text(told.value("nameUser")).isEmpty()) {
                            wrong << who + ": nobody's page";
                            continue;
                        }
                        ++named[QString::fromUtf8(slot.what)];
                        const auto same = [&](const char* key, const char* pageKey) {
                            if (!key) return;
                            if (text(entry.value(key)) != text(told.value(pageKey)))
                                wrong << who + ": " + key + " \"" + text(entry.value(key)) +
                                             "\", the page \"" + text(told.value(pageKey)) + "\"";
                        };
                        same(slot.name, "nameUser");
                        same(slot.photo, "photoUser");
                        same(slot.sex, "codeSex");
                        same(slot.department, "nameDepartment");
                        if (!text(entry.value(slot.photo)).startsWith("http"))
                            wrong << who + ": no full photo address";
                    }
                }
                // The application draws a post row's person from its creator: a comment row (a
                // comment on my post, one naming me) is drawn as its commenter's, the post's author
                // named beside the post.
                if (row.contains("codeCreator") && row.contains("codeUser") &&
                    text(row.value("codeCreator")) != text(row.value("codeUser")))
                    wrong << where + "drawn as " + text(row.value("codeCreator")) + "'s, the row's person " +
                                 text(row.value("codeUser"));
                // A row that names a post's author by name names the author its page gives.
                const QString post = text(row.value("idPost"));
                if (row.contains("namePostCreator") && !post.isEmpty()) {
                    if (!posts.contains(post))
                        posts.insert(
                            post, data(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", post}}));
                    const QString author = text(posts.value(post).value("nameCreator"));
                    if (text(row.value("namePostCreator")) != author)
                        wrong << where + "the post's author \"" + text(row.value("namePostCreator")) +
                                     "\", its page \"" + author + "\"";
                }
            }
            EXPECT_GT(named.value(QString::fromUtf8(kPerson.what)), 0);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                         << wrong.mid(0, 20).join('\n').toStdString();
        }
    }
}

// Every kind of row the table knows shows up in the feed a student reads, so the test above compares
// the people of each.
TEST(CampusFeedRows, TheFeedShowsEveryKindOfRow) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    QSet<int> types;
    for (const char* scope : {"1", "2"})
        for (const QJsonObject& row : feedRows(manager, kMing, scope))
            types.insert(row.value("feedType").toInt());
    for (const Kind& kind : kinds()) {
        const bool shown =
            std::any_of(kind.types.begin(), kind.types.end(), [&](int t) { return types.contains(t); });
        EXPECT_TRUE(shown) << kind.what;
    }
}

// Every "加入了活动" row (the friends' feed's 110 and 210) is true of the campus: its person is among
// the activity's participants (their own list of activities holds it) and the activity's page
// counts them (the page's count is the one that list gives). As 小明 and as 小红. Before, the rows
// named schoolmates who had joined nothing.
TEST(CampusFeedRows, AJoinedActivityRowsPersonIsAmongItsParticipants) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        QStringList wrong;
        int rows = 0;
        for (const QJsonObject& row : feedRows(manager, reader, "1")) {
            const int type = row.value("feedType").toInt();
            if (type != 110 && type != 210) continue;
            ++rows;
            const QString person = text(row.value("codeUser"));
            const QString activity = text(row.value("idActivity"));
            const QString where = QStringLiteral("%1 %2 joined %3: ").arg(type).arg(person, activity);
            const QJsonArray joined =
                data(manager, peers::UserCenterPeer::kUserActivityList, reader, {{"codeUser", person}})
                    .value("list")
                    .toArray();
            QJsonObject entry;
            for (const QJsonValue& value : joined)
                if (text(value.toObject().value("idActivity")) == activity) entry = value.toObject();
            if (entry.isEmpty()) {
                wrong << where + "not among its participants";
                continue;
            }
            const QJsonObject told =
                data(manager, peers::ActivitiesPeer::kDetail, reader, {{"idActivity", activity}});
            if (text(told.value("numJoin")) != text(entry.value("numParticipant")))
                wrong << where + "its page counts " + text(told.value("numJoin")) + ", the list " +
                             text(entry.value("numParticipant"));
        }
        EXPECT_GT(rows, 0);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
}

// A "加入了活动" row follows the campus record: when its person is no longer among the activity's
// participants (as a state file from before the demo seeded those joins leaves them), the row names
// another demo person who joined it and whom the reader follows, or is left out when none did; with
// the join back, it names its person again. Before, the row named its person whatever the record said.
TEST(CampusFeedRows, AJoinedActivityRowFollowsTheRecordsParticipants) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    struct Joined {
        QString time;  // the row's
        QString person;
        QString activity;
    };
    QList<Joined> joins;
    for (const QJsonObject& row : feedRows(manager, kMing, "1"))
        if (const int type = row.value("feedType").toInt(); type == 110 || type == 210)
            joins.append(
                {text(row.value("timestamp")), text(row.value("codeUser")), text(row.value("idActivity"))});
    ASSERT_FALSE(joins.isEmpty());
    const auto rowAt = [&](const QString& time) {
        for (const QJsonObject& row : feedRows(manager, kMing, "1"))
            if (text(row.value("timestamp")) == time) return row;
        return QJsonObject();
    };
    for (const Joined& join : joins) {
        SCOPED_TRACE((join.person + " joined " + join.activity).toStdString());
        qint64 since = 0;
        for (const auto& [id, at] : record.activitiesOf(join.person))
            if (id == join.activity) since = at;
        ASSERT_NE(since, 0) << "the record does not have the join the row tells";
        record.setJoinedActivity(join.person, join.activity, false, 0);
        // Of the other participants, those he follows: a row of the friends' feed is told of them only.
        QStringList others;
        for (const QString& code : record.participantsOf(join.activity))
            if (record.follows(kMing, code)) others << code;
        const QJsonObject row = rowAt(join.time);
        if (others.isEmpty()) {
            EXPECT_TRUE(row.isEmpty()) << "the row names " << text(row.value("codeUser")).toStdString()
                                       << ", who never joined or whom he does not follow";
        } else {
            EXPECT_TRUE(others.contains(text(row.value("codeUser"))))
                << "the row names " << text(row.value("codeUser")).toStdString() << ", not one of "
                << others.join(", ").toStdString();
        }
        record.setJoinedActivity(join.person, join.activity, true, since);
        EXPECT_EQ(text(rowAt(join.time).value("codeUser")), join.person);
    }
}

// Every page of a list of people by timestamp (the user centre's follows and fans): its user codes.
QStringList everyone(QNetworkAccessManager& manager, const char* path, const QByteArray& reader,
                     const QString& code) {
    QStringList codes;
    QString stamp = QStringLiteral("0");
    for (int pages = 0; pages < 30; ++pages) {
        const QJsonArray page = data(manager, QString::fromLatin1(path), reader,
                                     {{"codeUser", code}, {"pageType", "more"}, {"timestamp", stamp}})
                                    .value("list")
                                    .toArray();
        if (page.isEmpty()) return codes;
        for (const QJsonValue& entry : page) codes << text(entry.toObject().value("codeUser"));
        const QString next = text(page.last().toObject().value("timestamp"));
        if (next == stamp) break;
        stamp = next;
    }
    ADD_FAILURE() << path << " of " << code.toStdString() << " never ends";
    return codes;
}

// A circle's members as its member list gives them, page after page, to the reader or, when only
// the other student is a member (only members read a circle's members), to the other.
QStringList membersOf(QNetworkAccessManager& manager, QByteArray reader, const QString& circle) {
    const QString list = QStringLiteral("/sid/circleService/vid/hostelCircleMemberList");
    if (envelope(manager, list, reader, {{"idCircle", circle}}).value("state").toInt() != 1)
        reader = reader == kMing ? kHong : kMing;
    QStringList codes;
    for (int page = 0; page < 20; ++page) {
        const QJsonObject told =
            data(manager,
                 QStringLiteral("/sid/circleService/vid/hostelCircleMemberList?idCircle=%1&page=%2")
                     .arg(circle)
                     .arg(page),
                 reader, {{"idCircle", circle}});
        for (const QJsonValue& entry : told.value("list").toArray())
            codes << text(entry.toObject().value("codeUser"));
        if (!told.contains("nextPage")) break;
    }
    return codes;
}

// The circles a person's page lists (those they made and those they are in).
QStringList circlesOfPage(QNetworkAccessManager& manager, const QByteArray& reader, const QString& code) {
    QStringList ids;
    for (int page = 0; page < 20; ++page) {
        const QJsonObject told =
            data(manager, QStringLiteral("/sid/circleService/vid/getCreateCircleList4New"), reader,
                 {{"codeUser", code}, {"page", QString::number(page)}});
        for (const QJsonValue& entry : told.value("list").toArray())
            ids << text(entry.toObject().value("idCircle"));
        if (!told.contains("nextPage")) break;
    }
    return ids;
}

// What a row of the friends' feed tells someone did is what the campus holds, as its pages tell it,
// for each kind of row that claims an action, as 小明 and as 小红:
// - made a circle (101, 201): the circle's page names the row's person its creator;
// - joined a circle (102, 202) or circles (113): the circle's member list has the person and the
//   circles of their page have the circle;
// - a new friend (104, 204): the follow is in the follower's follows and the new friend's fans, each
//   as long as the person's page counts it; the new friend is never the reader, nor is the reader
//   among the friends in common;
// - follows (112): each one followed is in the person's follows and has them among their fans;
// - voted (106, 206): the post's page has the person among those who voted, and the row's options
//   count what the page's do.
// Failed before, as both students: "10002 not among 20020's follows", "20011 not among 10002's
// fans", "not among those who voted: 20001,20002" (every vote row), "recommends the reader to
// themself" and "the reader among the friends in common" (every new-friend row).
TEST(CampusFeedRows, WhatARowTellsSomeoneDidIsWhatTheRecordHolds) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    using Check = std::function<QStringList(const QByteArray& reader, const QJsonObject& row)>;
    const auto person = [](const QJsonObject& row) { return text(row.value("codeUser")); };
    const auto joined = [&](const QByteArray& reader, const QString& code, const QString& circle) {
        QStringList wrong;
        if (!membersOf(manager, reader, circle).contains(code))
            wrong << code + " not among the members of " + circle;
        if (!circlesOfPage(manager, reader, code).contains(circle))
            wrong << circle + " not among " + code + "'s circles";
        return wrong;
    };
    const auto follows = [&](const QByteArray& reader, const QString& from, const QString& to) {
        QStringList wrong;
        const QStringList theirs = everyone(manager, peers::UserCenterPeer::kAttentionList, reader, from);
        const QStringList fans = everyone(manager, peers::UserCenterPeer::kFanList, reader, to);
        if (!theirs.contains(to)) wrong << to + " not among " + from + "'s follows";
        if (!fans.contains(from)) wrong << from + " not among " + to + "'s fans";
        const QJsonObject fromPage = personPage(manager, reader, from);
        const QJsonObject toPage = personPage(manager, reader, to);
        if (fromPage.value("numAttention").toInt() != theirs.size())
            wrong << QStringLiteral("%1's page counts %2 follows, the list %3")
                         .arg(from)
                         .arg(fromPage.value("numAttention").toInt())
                         .arg(theirs.size());
        if (toPage.value("numFuns").toInt() != fans.size())
            wrong << QStringLiteral("%1's page counts %2 fans, the list %3")
                         .arg(to)
                         .arg(toPage.value("numFuns").toInt())
                         .arg(fans.size());
        return wrong;
    };
    struct Claim {
        const char* what;
        QList<int> types;
        Check check;
        bool circle = false;  // the row names one circle ("idCircle")
    };
    const auto known = [&](const QByteArray& reader, const QString& circle) {
        // The circle's facts are under "circle" of its page.
        return !circle.isEmpty() &&
               !text(data(manager, QStringLiteral("/sid/circleService/vid/getCircleInfo4New"), reader,
                          {{"idCircle", circle}})
                         .value("circle")
                         .toObject()
                         .value("nameCircle"))
                    .isEmpty();
    };
    const Claim claims[] = {
        {"made a circle",
         {101, 201},
         [&](const QByteArray& reader, const QJsonObject& row) {
             const QJsonObject told =
                 data(manager, QStringLiteral("/sid/circleService/vid/getCircleInfo4New"), reader,
                      {{"idCircle", text(row.value("idCircle"))}})
                     .value("circle")
                     .toObject();
             const QString creator = text(told.value("codeCreator"));
             return creator == person(row) ? QStringList()
                                           : QStringList{"its page's creator is \"" + creator + "\""};
         },
         true},
        {"joined a circle",
         {102, 202},
         [&](const QByteArray& reader, const QJsonObject& row) {
             return joined(reader, person(row), text(row.value("idCircle")));
         },
         true},
        {"joined circles",
         {113},
         [&](const QByteArray& reader, const QJsonObject& row) {
             QStringList wrong;
             for (const QJsonValue& entry : row.value("joinCircleList").toArray())
                 if (const QString circle = text(entry.toObject().value("idCircle")); known(reader, circle))
                     wrong << joined(reader, person(row), circle);
             return wrong;
         }},
        {"a new friend",
         {104, 204},
         [&](const QByteArray& reader, const QJsonObject& row) {
             const QString followed = text(row.value("newCodeUser"));
             QStringList wrong = follows(reader, person(row), followed);
             if (followed == QString::fromLatin1(reader)) wrong << "recommends the reader to themself";
             for (const QJsonValue& entry : entriesAt(row, QStringLiteral("sameFriend.list")))
                 if (text(entry.toObject().value("codeUser")) == QString::fromLatin1(reader))
                     wrong << "the reader among the friends in common";
             return wrong;
         }},
        {"follows",
         {112},
         [&](const QByteArray& reader, const QJsonObject& row) {
             QStringList wrong;
             for (const QJsonValue& entry : row.value("attentList").toArray())
                 wrong << follows(reader, person(row), text(entry.toObject().value("codeUser")));
             return wrong;
         }},
        {"voted",
         {106, 206},
         [&](const QByteArray& reader, const QJsonObject& row) {
             QStringList wrong;
             const QJsonObject told = data(manager, peers::PostDetailPeer::kDetail, reader,
                                           {{"idPost", text(row.value("idPost"))}});
             QStringList voters;
             for (const QJsonValue& entry : told.value("joinList").toArray())
                 voters << text(entry.toObject().value("codeUser"));
             if (!voters.contains(person(row))) wrong << "not among those who voted: " + voters.join(',');
             QMap<QString, QString> counts;
             for (const QJsonValue& option : told.value("voteInfo").toObject().value("voteList").toArray())
                 counts[text(option.toObject().value("idVoteItem"))] =
                     text(option.toObject().value("voteNum"));
             for (const QJsonValue& option : row.value("voteList").toArray()) {
                 const QString id = text(option.toObject().value("idVoteItem"));
                 if (text(option.toObject().value("voteNum")) != counts.value(id))
                     wrong << "option " + id + " counts " + text(option.toObject().value("voteNum")) +
                                  ", its page " + counts.value(id);
             }
             return wrong;
         }},
    };
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        const QList<QJsonObject> rows = feedRows(manager, reader, "1");
        for (const Claim& claim : claims) {
            SCOPED_TRACE(claim.what);
            QStringList wrong;
            int seen = 0;
            int unknown = 0;
            for (const QJsonObject& row : rows) {
                const int type = row.value("feedType").toInt();
                if (!claim.types.contains(type)) continue;
                // A circle no page knows (a blocked one among them) is told by the row as it is: the
                // table below holds the rows of known circles to the record.
                if (claim.circle && !known(reader, text(row.value("idCircle")))) {
                    ++unknown;
                    continue;
                }
                ++seen;
                for (const QString& fault : claim.check(reader, row))
                    wrong << QStringLiteral("%1 by %2 at %3: ")
                                     .arg(type)
                                     .arg(person(row), text(row.value("timestamp"))) +
                                 fault;
            }
            // 小明 reads rows of every kind (小红 none recommending her to herself): a pass that left
            // them all out would hold nothing to the record.
            if (reader == kMing) {
                EXPECT_GT(seen + unknown, 0) << "no row of the kind served";
            }
            EXPECT_TRUE(wrong.isEmpty()) << seen << " rows (" << unknown << " of unknown circles left), "
                                         << wrong.size() << " wrong, among them:\n"
                                         << wrong.mid(0, 15).join('\n').toStdString();
        }
    }
}

// The pass that holds the feed's rows to the record, given rows naming circles the campus knows
// (棋艺社 "31", owned by 小明, 小红 among its members; 20013 in no circle): a row telling someone made
// a circle names its owner; one telling someone joined it names them while they are a member, else a
// member; a row of circles joined keeps those its person is in and is left out when they are in
// none. Each as 小明 and as 小红; the circles' pages and lists are read back through the peers.
TEST(CampusFeedRows, ACircleRowNamesWhoTheCircleHas) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString base = tourPeers()->http.baseUrl();
    struct Case {
        const char* what;
        int type;
        const char* person;
        QStringList circles;  // the row's circle, or its circles joined
        const char* named;    // the person the served row names; nullptr: left out
        QStringList kept;     // the circles joined the served row keeps
    };
    const Case cases[] = {
        {"made by someone else", 101, "20013", {"31"}, kMing, {}},
        {"made by its owner", 201, kMing, {"31"}, kMing, {}},
        {"joined by a member", 102, kHong, {"31"}, kHong, {}},
        {"joined by one not in it", 202, "20013", {"31"}, nullptr, {}},
        {"circles joined, one of them", 113, kHong, {"31", "33"}, kHong, {"31"}},
        {"circles joined by one in none", 113, "20013", {"31"}, nullptr, {}},
    };
    for (const char* reader : {kMing, kHong}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader) + ": " + c.what);
            QJsonObject row{{"feedType", c.type},
                            {"codeUser", c.person},
                            {"codeCreator", c.person},
                            {"timestamp", 1700000000000LL}};
            if (c.type == 113) {
                QJsonArray list;
                for (const QString& id : c.circles) list.append(QJsonObject{{"idCircle", id}});
                row["joinCircleList"] = list;
            } else {
                row["idCircle"] = c.circles.first();
            }
            const bool served = peers::demo::heldByRecord(row, QString::fromLatin1(reader), base);
            if (!c.named) {
                if (c.type == 113 || !served) {
                    EXPECT_FALSE(served) << "served naming " << text(row.value("codeUser")).toStdString();
                    continue;
                }
                // Someone the circle has instead of its person.
                const QString other = text(row.value("codeUser"));
                EXPECT_NE(other, QString::fromLatin1(c.person));
                EXPECT_TRUE(membersOf(manager, reader, c.circles.first()).contains(other))
                    << other.toStdString();
                EXPECT_TRUE(circlesOfPage(manager, reader, other).contains(c.circles.first()))
                    << other.toStdString();
                EXPECT_EQ(text(row.value("codeCreator")), other);
                continue;
            }
            ASSERT_TRUE(served);
            EXPECT_EQ(text(row.value("codeUser")), QString::fromLatin1(c.named));
            EXPECT_EQ(text(row.value("codeCreator")), QString::fromLatin1(c.named));
            if (c.type == 113) {
                QStringList kept;
                for (const QJsonValue& entry : row.value("joinCircleList").toArray())
                    kept << text(entry.toObject().value("idCircle"));
                EXPECT_EQ(kept, c.kept);
            }
        }
    }
}

// The chat tab's teaser of the friends' news is the first row of someone else's in the 好友动态 it
// opens, for each student, before and after 小红 leaves 棋艺社; it never tells the other student of a
// circle she left. It was one fixed row before, the other student joining 棋艺社, whatever the feed and the
// record said.
TEST(CampusFeedRows, TheChatTabsTeaserIsTheFirstRowOfTheFriendsFeed) {
    // On peers of its own: the circle left here is not the next test's.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString teaser = QStringLiteral("/sid/feedService/vid/getNewFriendFeedRemind");
    const auto check = [&](const char* when) {
        for (const char* reader : {kMing, kHong}) {
            SCOPED_TRACE(std::string(when) + ", as " + reader);
            const QJsonObject told = data(manager, teaser, reader);
            const QJsonArray feed =
                data(manager, kFeed, reader, {{"scope", "1"}, {"timestamp", "0"}}).value("list").toArray();
            ASSERT_FALSE(feed.isEmpty());
            EXPECT_EQ(text(told.value("hasNew")), "1");
            QJsonObject first;
            for (const QJsonValue& value : feed)
                if (first.isEmpty() && text(value.toObject().value("codeUser")) != reader)
                    first = value.toObject();
            ASSERT_FALSE(first.isEmpty());
            const QJsonObject row = told.value("feed").toObject();
            for (const char* key : {"feedType", "timestamp", "codeUser", "nameUser", "idCircle", "nameCircle",
                                    "idPost", "idActivity"})
                EXPECT_EQ(text(row.value(QLatin1String(key))), text(first.value(QLatin1String(key)))) << key;
        }
    };
    check("on the demo's campus");
    ASSERT_EQ(envelope(manager, QStringLiteral("/sid/circleService/vid/postJoinCircle"), kHong,
                       {{"action", "exit"}, {"idCircle", "31"}})
                  .value("state")
                  .toInt(),
              1);
    check("after 小红 left 棋艺社");
    const QJsonObject his = data(manager, teaser, kMing).value("feed").toObject();
    const bool joinedChess = text(his.value("codeUser")) == kHong && text(his.value("idCircle")) == "31" &&
                             (his.value("feedType").toInt() == 102 || his.value("feedType").toInt() == 202);
    EXPECT_FALSE(joinedChess) << QJsonDocument(his).toJson().toStdString();
}

// How many rows of that kind by 小红 have the key hold the value.
int hersTold(const QList<QJsonObject>& rows, int type, const char* key, const QString& value) {
    return int(std::count_if(rows.begin(), rows.end(), [&](const QJsonObject& row) {
        return row.value("feedType").toInt() == type && text(row.value("codeUser")) == QLatin1String(kHong) &&
               text(row.value(QLatin1String(key))) == value;
    }));
}

// Rows of one time are each on one page: a page that ends among them takes the rest of them too, as
// the next page begins older than its last row. 小红 writes more comments in one moment than a page
// holds (on the record, as a busy campus would), and each is told once in 小明's 好友动态 and in hers.
TEST(CampusFeedRows, RowsOfOneMomentAreEachToldOnceAcrossPages) {
    campus_record_reads::StateFilePeers peers("feed-one-moment");
    QNetworkAccessManager manager;
    constexpr int kComments = 25;  // more than a page of 20
    peers.run([&](peers::HttpTestServer& http) {
        peers::demo::CampusRecord& record = peers::demo::campusRecord();
        const qint64 at = record.factTime();
        // The state file is not written for each (this campus does not start again).
        record.holdChanges(true);
        for (int i = 0; i < kComments; ++i)
            record.addComment({{}, "1", "p0", kHong, QStringLiteral("同一时刻的第%1条").arg(i), at, {}, {}});
        record.holdChanges(false);
        for (const auto& [reader, type] : {std::pair{kMing, 105}, std::pair{kHong, 205}}) {
            SCOPED_TRACE(reader);
            const QList<QJsonObject> rows = friendsFeedOf(manager, http, reader);
            for (int i = 0; i < kComments; ++i) {
                const QString said = QStringLiteral("同一时刻的第%1条").arg(i);
                EXPECT_EQ(hersTold(rows, type, "shareComments", said), 1) << said.toStdString();
            }
        }
    });
}

// A state file written before the record kept when circles were joined and votes cast (and when
// the seeding ended) loads: what it holds stays (小红 is still in 读书会), counted as before the
// seeding and so not told again, and what she does after it is told.
TEST(CampusFeedRows, AStateFileWithoutTheTimesOfFactsLoadsAndTellsWhatComesAfter) {
    campus_record_reads::StateFilePeers peers("feed-old-state");
    QNetworkAccessManager manager;
    const auto act = [&](peers::HttpTestServer& http, const QString& path, const QUrlQuery& fields) {
        return campus_record_reads::envelopeOf(manager, http, "POST", path, kHong, fields)
            .value("state")
            .toInt();
    };
    peers.run([&](peers::HttpTestServer& http) {
        ASSERT_EQ(act(http, campus_record_reads::kCircles + "/postJoinCircle",
                      {{"action", "join"}, {"idCircle", "34"}}),
                  1);
        ASSERT_EQ(
            act(http, QStringLiteral("/sid/postService/vid/vote"), {{"idPost", "v34"}, {"idVoteItem", "1"}}),
            1);
        const QList<QJsonObject> his = friendsFeedOf(manager, http, kMing);
        EXPECT_EQ(hersTold(his, 102, "idCircle", "34"), 1);
        EXPECT_EQ(hersTold(his, 106, "idPost", "v34"), 1);
    });
    if (HasFatalFailure()) return;
    // The file as the record wrote it before it kept the times.
    QFile file(peers.stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject campus = state.value("campus").toObject();
    ASSERT_TRUE(campus.contains("factTimes"));
    campus.remove("factTimes");
    state["campus"] = campus;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(state).toJson());
    file.close();
    peers.run([&](peers::HttpTestServer& http) {
        EXPECT_FALSE(campus_record_reads::rowWith(
                         campus_record_reads::envelopeOf(manager, http, "POST",
                                                         campus_record_reads::kMyCircles, kHong, {})
                             .value("data"),
                         "idCircle", "34")
                         .isEmpty())
            << "her circle is not hers after the restart";
        QList<QJsonObject> his = friendsFeedOf(manager, http, kMing);
        EXPECT_EQ(hersTold(his, 102, "idCircle", "34"), 0);
        EXPECT_EQ(hersTold(his, 106, "idPost", "v34"), 0);
        ASSERT_EQ(
            act(http, QStringLiteral("/sid/postService/vid/vote"), {{"idPost", "v24"}, {"idVoteItem", "1"}}),
            1);
        his = friendsFeedOf(manager, http, kMing);
        EXPECT_EQ(hersTold(his, 106, "idPost", "v24"), 1);
        ASSERT_FALSE(his.isEmpty());
        EXPECT_EQ(text(his.first().value("idPost")), "v24") << "her vote is not the newest row";
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
