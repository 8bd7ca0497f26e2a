// Who may moderate a post of the demo peers is its circle's standings as they are when asked: the
// post's page tells a student's rights over it (isCircleCreator2, isJoin) and the moderation
// endpoints check them, after each appointment, removal, leaving and black list of theirs. Each
// row does the action through the peers' HTTP interface as one demo student and reads the post's
// page as 小红 and as 小明, who owns 棋艺社. The rows marked "failed before" failed on the peers that
// kept the moderators a post had when they first made it (opened or listed).
#include "CampusRecordReads.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

// Posts of 棋艺社: one the table opens before 小红 is made a vice-owner, and two of its older posts
// nothing opens before she is one (the rows' reads open them first while she is).
const QString kModerated = QStringLiteral("31-commentType-1");
const QString kOpenedAsVice = QStringLiteral("31-commentType-25");
const QString kAlsoOpenedAsVice = QStringLiteral("31-commentType-26");
const QString kManager = QString::fromLatin1(kCircle) + "/postCircleMemManager";
const QString kJoin = QString::fromLatin1(kCircle) + "/postJoinCircle";

Ask asHer(const QString& postId) { return post(kHong, kDetail, {{"idPost", postId}}); }
Ask asHis(const QString& postId) { return post(kMing, kDetail, {{"idPost", postId}}); }
Ask manager(const char* typeMember) {
    return post(kMing, kManager, {{"codeUser", kHong}, {"idCircle", "31"}, {"typeMember", typeMember}});
}
Ask moderation(const char* vid, const QString& postId, const QUrlQuery& more = {}) {
    QUrlQuery fields = more;
    fields.addQueryItem("idPost", postId);
    return post(kHong, QStringLiteral("/sid/postService/vid/") + vid, fields);
}

TEST(CampusRecord, WhoModeratesAPostIsItsCircleAsItIsNow) {
    // On peers of its own from the seeds: 小红 is a member of 棋艺社, 小明 its owner.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager network;
    const auto ask = [&](const Ask& a) {
        return envelopeOf(network, tourPeers()->http, a.method, a.path, a.student, a.fields);
    };

    // 小红's own post in 棋艺社: her rights over it are a vice-owner's while she is one.
    const QString title = QStringLiteral("周日象棋残局");
    ASSERT_EQ(ask(post(kHong, "/sid/postService/vid/topicPostWithCircle",
                       {{"idCircle", "31"}, {"title", title}, {"content", "谁来破解"}}))
                  .value("state")
                  .toInt(),
              1);
    const QString hers =
        text(rowWith(ask(post(kHong, kMyPosts)).value("data"), "titlePost", title).value("idPost"));
    ASSERT_FALSE(hers.isEmpty());
    const Ask circlePosts = post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                                 {{"idCircle", "31"}, {"type", "commentType"}});
    const Ask essence = post(kHong, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                             {{"idCircle", "31"}, {"type", "best"}});
    const auto rights = [](const QString& from, const QString& to, const QString& postId) {
        return turned("isCircleCreator2", from, to, "idPost", postId);
    };

    const Row rows[] = {
        // Failed before: both pages kept telling her a member's rights.
        {"postCircleMemManager (on)",
         manager("2"),
         {{"a post's page of the circle as hers", asHer(kModerated), rights("0", "2", kModerated)},
          {"her own post's page", asHer(hers), rights("0", "2", hers)},
          {"the post's page as his", asHis(kModerated), holds("isCircleCreator2", "1")}}},
        // Failed before: refused ("您没有权限").
        {"setTop (by the new vice-owner)",
         moderation("setTop", kModerated),
         {{"the post's page as his", asHis(kModerated), turned("isTop", "0", "1", "idPost", kModerated)},
          {"the circle's pinned posts as his", circlePosts, among("stickPosts", kModerated, true)}}},
        // Failed before: the posts she first opened as a vice-owner kept her a vice-owner's rights
        // (and the others never gave them).
        {"postCircleMemManager (off)",
         manager("0"),
         {{"a post's page of the circle as hers", asHer(kModerated), rights("2", "0", kModerated)},
          {"a post she first opened as a vice-owner", asHer(kOpenedAsVice), rights("2", "0", kOpenedAsVice)},
          {"another she first opened as one", asHer(kAlsoOpenedAsVice), rights("2", "0", kAlsoOpenedAsVice)},
          {"her own post's page", asHer(hers), rights("2", "0", hers)},
          {"the post's page as his", asHis(kOpenedAsVice), holds("isCircleCreator2", "1")}}},
        // Refused before too (she had never had the rights there); its reads failed with the pin.
        {"cancelTop (refused: no vice-owner now)",
         moderation("cancelTop", kModerated),
         {{"the post's page as his", asHis(kModerated), holds("isTop", "1")},
          {"the circle's pinned posts as his", circlePosts, among("stickPosts", kModerated, true)}},
         true},
        // Failed before: taken, on the post she first opened as a vice-owner.
        {"setEssence (refused: no vice-owner now)",
         moderation("setEssence", kOpenedAsVice),
         {{"the post's page as his", asHis(kOpenedAsVice), holds("isEssence", "0")},
          {"the circle's essence as hers", essence, among("list", kOpenedAsVice, false)}},
         true},
        // Failed before: the post was removed.
        {"deletePost (refused: a moderator's delete, no vice-owner now)",
         moderation("deletePost", kAlsoOpenedAsVice, {{"type", "2"}}),
         {{"the post's page as his", asHis(kAlsoOpenedAsVice), holds("idPost", kAlsoOpenedAsVice)}},
         true},
        // Failed before: she had kept the rights all along.
        {"postCircleMemManager (on again)",
         manager("2"),
         {{"a post she first opened as a vice-owner", asHer(kOpenedAsVice),
           rights("0", "2", kOpenedAsVice)}}},
        // A vice-owner who leaves the circle moderates none of its posts. Failed before: her rights
        // stayed.
        {"postJoinCircle (exit: a vice-owner leaves)",
         post(kHong, kJoin, {{"action", "exit"}, {"idCircle", "31"}}),
         {{"a post's page of the circle as hers", asHer(kOpenedAsVice), rights("2", "0", kOpenedAsVice)},
          {"her place in its circle", asHer(kOpenedAsVice),
           turned("isJoin", "0", "1", "idPost", kOpenedAsVice)}}},
        // Failed before: taken.
        {"setTop (refused: she left the circle)",
         moderation("setTop", kOpenedAsVice),
         {{"the post's page as his", asHis(kOpenedAsVice), holds("isTop", "0")}},
         true},
        // Failed before: back as a member, she had a vice-owner's rights.
        {"postJoinCircle (join again)",
         post(kHong, kJoin, {{"action", "join"}, {"idCircle", "31"}}),
         {{"her place in its circle", asHer(kOpenedAsVice),
           turned("isJoin", "1", "0", "idPost", kOpenedAsVice)},
          {"her rights", asHer(kOpenedAsVice), holds("isCircleCreator2", "0")}}},
        // Failed before: she had kept the rights all along.
        {"postCircleMemManager (on, once she is back)",
         manager("2"),
         {{"a post's page of the circle as hers", asHer(kOpenedAsVice), rights("0", "2", kOpenedAsVice)}}},
        // A vice-owner the owner puts on the black list moderates none of its posts. Failed before:
        // her rights stayed.
        {"postCircleMemberState (black list: a vice-owner removed)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberState",
              {{"codeUser", kHong}, {"idCircle", "31"}, {"state", "1"}}),
         {{"a post's page of the circle as hers", asHer(kOpenedAsVice), rights("2", "0", kOpenedAsVice)},
          {"her place in its circle", asHer(kOpenedAsVice),
           turned("isJoin", "0", "3", "idPost", kOpenedAsVice)}}},
        // Failed before: the post was removed.
        {"deletePost (refused: she is on the black list)",
         moderation("deletePost", kOpenedAsVice, {{"type", "2"}}),
         {{"the post's page as his", asHis(kOpenedAsVice), holds("idPost", kOpenedAsVice)}},
         true},
        // Her own post she still deletes as its author (passed before).
        {"deletePost (her own, as its author)",
         moderation("deletePost", hers, {{"type", "1"}}),
         {{"the circle's posts as his", circlePosts, unlisted("idPost", hers)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.endpoint);
        QList<QJsonValue> before;
        for (const Read& read : row.reads) before.append(ask(read.ask).value("data"));
        const QJsonObject done = ask(row.action);
        EXPECT_EQ(text(done.value("state")), QString::fromLatin1(row.refused ? "0" : "1"))
            << QJsonDocument(done).toJson().toStdString();
        if (row.refused) {
            EXPECT_EQ(done.value("msg").toString(), QStringLiteral("您没有权限"));
        }
        for (qsizetype i = 0; i < row.reads.size(); ++i) {
            SCOPED_TRACE(row.reads.at(i).what);
            EXPECT_EQ(row.reads.at(i).shows(before.at(i), ask(row.reads.at(i).ask).value("data")),
                      std::string());
        }
    }
}

// A student's post its owner marked essence reads as a post (107, with its 精) in each of its
// circle's orders, 只读精华 too. Failed before: the essence list gave it as 105, drawn without 精.
TEST(CampusRecord, AStudentsEssencePostReadsAsAPostInEveryOrder) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager network;
    const auto ask = [&](const Ask& a) {
        return envelopeOf(network, tourPeers()->http, a.method, a.path, a.student, a.fields);
    };
    const QString title = QStringLiteral("让子棋的精华");
    ASSERT_EQ(ask(post(kHong, "/sid/postService/vid/topicPostWithCircle",
                       {{"idCircle", "31"}, {"title", title}, {"content", "让两子"}}))
                  .value("state")
                  .toInt(),
              1);
    const QString hers =
        text(rowWith(ask(post(kHong, kMyPosts)).value("data"), "titlePost", title).value("idPost"));
    ASSERT_FALSE(hers.isEmpty());
    ASSERT_EQ(ask(post(kMing, QStringLiteral("/sid/postService/vid/setEssence"), {{"idPost", hers}}))
                  .value("state")
                  .toInt(),
              1);
    QStringList read;
    for (const char* order : {"commentType", "timeCreate", "best"}) {
        const QJsonObject row =
            rowWith(ask(post(kHong, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                             {{"idCircle", "31"}, {"type", order}}))
                        .value("data"),
                    "idPost", hers);
        read << QStringLiteral("%1: feedType %2, isEssence %3")
                    .arg(QLatin1String(order), text(row.value("feedType")), text(row.value("isEssence")));
    }
    EXPECT_EQ(read.join("; ").toStdString(),
              "commentType: feedType 107, isEssence 1; timeCreate: feedType 107, isEssence 1; best: feedType "
              "107, isEssence 1");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
