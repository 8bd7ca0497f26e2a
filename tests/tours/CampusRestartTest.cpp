// The demo peers' one campus outlives a restart of the peers with a state file: what the students
// did is there after the peers start again from the file, and stays each student's own.
#include "CampusRecordReads.h"
#include "demo/DemoShoppers.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
// The campus outlives a restart of the peers with a state file: a favourite, a signature, a
// circle joined, a follow, a published post, an activity joined and kept, a comment on one, a
// vote in a live event and its circle joined are there after the peers start again from the
// file; the post in every list that shows it and on its page.
TEST(CampusRecord, OutlivesARestartOfThePeersWithAStateFile) {
    StateFilePeers peersOnFile("campus-record");
    QNetworkAccessManager manager;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        for (const auto& [path, fields] :
             {std::pair{QStringLiteral("/sid/postService/vid/setFavorite"), QUrlQuery{{"idPost", "p2"}}},
              std::pair{QStringLiteral("/sid/userCenterService/vid/saveUserInfo"),
                        QUrlQuery{{"introduction", "重启以后还在"}}},
              std::pair{QString::fromLatin1(kCircle) + "/postJoinCircle",
                        QUrlQuery{{"action", "join"}, {"idCircle", "34"}}},
              std::pair{QStringLiteral("/sid/userCenterService/vid/addAttention"),
                        QUrlQuery{{"codeUser", "20004"}}},
              std::pair{QStringLiteral("/sid/postService/vid/topicPostWithCircle"),
                        QUrlQuery{{"idCircle", "31"}, {"title", "重启以后的帖子"}, {"content", "还在吗"}}},
              std::pair{QString::fromLatin1(kActivities) + "/postJoinActivity",
                        QUrlQuery{{"idActivity", "a7"}}},
              std::pair{QString::fromLatin1(kActivities) + "/setFavorite", QUrlQuery{{"idActivity", "s1"}}},
              std::pair{QString::fromLatin1(kActivities) + "/postActivityComment",
                        QUrlQuery{{"idActivity", "s2"}, {"comments", "重启以后的评论"}}},
              std::pair{QStringLiteral("/sid/liveService/vid/vote"),
                        QUrlQuery{{"idLive", "5"}, {"idLiveCell", "v2"}}},
              std::pair{QString::fromLatin1(kCircle) + "/postJoinCircle",
                        QUrlQuery{{"action", "join"}, {"idCircle", "32"}, {"message", "想参加直播互动"}}}})
            EXPECT_EQ(envelopeOf(manager, http, "POST", path, kHong, fields).value("state").toInt(), 1);
        // The live events' circle (摄影协会) takes members by application: its vice-owner lets her in.
        EXPECT_EQ(envelopeOf(manager, http, "POST", QString::fromLatin1(kCircle) + "/postCircleMemberAgree",
                             kMing, {{"idCircle", "32"}, {"codeUsers", kHong}})
                      .value("state")
                      .toInt(),
                  1);
        // 棋艺社's owner pins one of its posts and removes another.
        EXPECT_EQ(envelopeOf(manager, http, "POST", kDetail.section('/', 0, -2) + "/setTop", kMing,
                             {{"idPost", "31-commentType-3"}})
                      .value("state")
                      .toInt(),
                  1);
        EXPECT_EQ(envelopeOf(manager, http, "POST", kDetail.section('/', 0, -2) + "/deletePost", kMing,
                             {{"idPost", "31-commentType-4"}, {"type", "0"}})
                      .value("state")
                      .toInt(),
                  1);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kFavorites, kHong, {}).value("data"), "idPost", "p2")
                .isEmpty());
        EXPECT_EQ(text(envelopeOf(manager, http, "GET", kIndex, kHong, {})
                           .value("data")
                           .toObject()
                           .value("introduction")),
                  QStringLiteral("重启以后还在"));
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kMyCircles, kHong, {}).value("data"), "idCircle", "34")
                .isEmpty());
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST",
                               QStringLiteral("/sid/userCenterService/vid/getMyAttentionList"), kHong, {})
                        .value("data"),
                    "codeUser", "20004")
                .isEmpty());
        // Her post, as 小明 sees it in 刚刚发生 and the circle and as she sees it in 我的帖子, opens.
        const QString title = QStringLiteral("重启以后的帖子");
        const QString postId = text(
            rowWith(envelopeOf(manager, http, "POST", kMyPosts, kHong, {}).value("data"), "titlePost", title)
                .value("idPost"));
        ASSERT_FALSE(postId.isEmpty()) << "not in her 我的帖子";
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", kRecent, kMing, {}).value("data"), "idPost", postId)
                .isEmpty())
            << "not in 刚刚发生";
        EXPECT_FALSE(
            rowWith(envelopeOf(manager, http, "POST", QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                               kMing, {{"idCircle", "31"}, {"type", "commentType"}})
                        .value("data"),
                    "idPost", postId)
                .isEmpty())
            << "not on the circle's page";
        EXPECT_EQ(text(envelopeOf(manager, http, "POST", kDetail, kMing, {{"idPost", postId}})
                           .value("data")
                           .toObject()
                           .value("titlePost")),
                  title);
        // Her activity joined and kept, her comment on one, her vote in a live event.
        const auto listedAs = [&](const QString& path, const QUrlQuery& fields, const QString& key,
                                  const QString& value) {
            return !rowWith(envelopeOf(manager, http, "POST", path, kHong, fields).value("data"), key, value)
                        .isEmpty();
        };
        EXPECT_TRUE(listedAs(kMyActivities, {}, "idActivity", "a7")) << "not in her 我的活动";
        EXPECT_EQ(text(envelopeOf(manager, http, "POST", kActivityPage, kHong, {{"idActivity", "a7"}})
                           .value("data")
                           .toObject()
                           .value("isJoin")),
                  QStringLiteral("1"));
        EXPECT_TRUE(listedAs(kFavouriteActivities, {}, "idActivity", "s1")) << "not in her 我的收藏";
        EXPECT_TRUE(listedAs(kActivityComments, {{"idActivity", "s2"}}, "commContent",
                             QStringLiteral("重启以后的评论")));
        const QJsonObject voted =
            rowWith(envelopeOf(manager, http, "POST", kLiveVotes, kHong, {{"idLive", "5"}}).value("data"),
                    "idLiveCell", "v2");
        EXPECT_EQ(number(voted, "numPull"), 1);
        EXPECT_EQ(text(voted.value("isPull")), QStringLiteral("2"));
        // A member of the live event's circle, as she joined it from the event's page and was let in.
        EXPECT_EQ(number(envelopeOf(manager, http, "POST", QStringLiteral("/sid/liveService/vid/details"),
                                    kHong, {{"idLive", "5"}})
                             .value("data"),
                         "memberState"),
                  2);
        // The pinned post is pinned and the removed one gone, for her too.
        const QJsonValue chess =
            envelopeOf(manager, http, "POST", QString::fromLatin1(kCircle) + "/getCirclePostList4New", kHong,
                       {{"idCircle", "31"}, {"type", "commentType"}})
                .value("data");
        EXPECT_EQ(text(rowWith(chess, "idPost", "31-commentType-3").value("isTop")), "1");
        EXPECT_TRUE(rowWith(chess, "idPost", "31-commentType-4").isEmpty());
        EXPECT_NE(envelopeOf(manager, http, "POST", kDetail, kHong, {{"idPost", "31-commentType-4"}})
                      .value("state")
                      .toInt(),
                  1);
        // What the demo starts with is there too, once: 小明's favourites were not seeded again.
        EXPECT_EQ(
            number(envelopeOf(manager, http, "POST", kFavorites, kMing, {}).value("data"), "numFavoritePost"),
            23);
    });
}

// A student's takeaway cart, order and address outlive a restart of the peers with a state file,
// and stay hers: 小明's are his as the demo gave them. Failed before: her cart, address and order
// were gone after the restart. What she ordered of a goods item stays hers, and its pieces sold
// and buyers the shop's (failed before: the order moved neither, and no restart kept them); her
// goods comment stays signed with her name, department and head.
TEST(CampusRecord, ATakeawayCartOrderAndAddressOutliveARestartAndStayTheirs) {
    StateFilePeers peersOnFile("campus-takeaway");
    Takeaway takeaway;
    const std::string words = "重启以后还是小红的点评";
    QJsonObject hisGoods, hersBefore;
    peersOnFile.run([&](peers::HttpTestServer&, peers::ThriftTestServer& thrift) {
        const Platform hers{thrift, platformSession(thrift, kHong)};
        const Platform his{thrift, platformSession(thrift, kMing)};
        hisGoods = Takeaway::goods(3004)(his).value("data").toObject();
        hersBefore = Takeaway::goods(3004)(hers).value("data").toObject();
        for (const PlatformAsk& action :
             {Takeaway::addItem(3005, 2), takeaway.saveAddress("樱园3栋226"),
              takeaway.submit(2002, 3004, "小红"), Takeaway::comment(3001, words)})
            EXPECT_EQ(action(hers).value("state").toInt(), 1);
    });
    const QString order = takeaway.made().value("{order}");
    ASSERT_FALSE(order.isEmpty());
    peersOnFile.run([&](peers::HttpTestServer&, peers::ThriftTestServer& thrift) {
        const Platform hers{thrift, platformSession(thrift, kHong)};
        const Platform his{thrift, platformSession(thrift, kMing)};
        const auto data = [](const PlatformAsk& read, const Platform& as) { return read(as).value("data"); };
        EXPECT_EQ(text(rowWith(data(Takeaway::cart(), hers), "productId", "3005").value("quantity")), "2");
        EXPECT_FALSE(rowWith(data(Takeaway::addresses(), hers), "address", "樱园3栋226").isEmpty());
        EXPECT_FALSE(rowWith(data(Takeaway::orders(Takeaway::openTab()), hers), "id", order).isEmpty());
        EXPECT_EQ(text(data(takeaway.orderPage(), hers).toObject().value("status")), "2");
        // What she adds now is numbered apart from everything she kept.
        const QStringList kept{
            text(rowWith(data(Takeaway::cart(), hers), "productId", "3005").value("itemId")),
            text(rowWith(data(Takeaway::addresses(), hers), "address", "樱园3栋226").value("id")), order};
        EXPECT_EQ(Takeaway().saveAddress("桂园4栋305")(hers).value("state").toInt(), 1);
        const QString added =
            text(rowWith(data(Takeaway::addresses(), hers), "address", "桂园4栋305").value("id"));
        EXPECT_FALSE(added.isEmpty());
        EXPECT_FALSE(kept.contains(added)) << added.toStdString() << " was kept already";
        // His are the demo's: his cart's first line, none of hers.
        EXPECT_FALSE(rowWith(data(Takeaway::cart(), his), "productId", "3001").isEmpty());
        EXPECT_TRUE(rowWith(data(Takeaway::cart(), his), "productId", "3005").isEmpty());
        EXPECT_TRUE(rowWith(data(Takeaway::addresses(), his), "address", "樱园3栋226").isEmpty());
        EXPECT_TRUE(rowWith(data(Takeaway::orders(Takeaway::openTab()), his), "id", order).isEmpty());
        // Her order counts against her limit, not his; the shop sold one more, to one more buyer.
        const QJsonValue herGoods = data(Takeaway::goods(3004), hers);
        EXPECT_EQ(number(herGoods, "orderCount"), number(hersBefore, "orderCount") + 1);
        EXPECT_EQ(number(data(Takeaway::goods(3004), his), "orderCount"), number(hisGoods, "orderCount"));
        for (const char* sold : {"soldCount", "soldOrderCount"})
            EXPECT_EQ(number(data(Takeaway::goods(3004), his), sold), number(hisGoods, sold) + 1) << sold;
        // Her goods comment is signed by her, with her head.
        const auto author = peers::demo::shopperOf(QString::fromLatin1(kHong).toLongLong());
        ASSERT_TRUE(author);
        const QJsonObject signedBy =
            rowWith(data(Takeaway::comments(3001), his), "comment", QString::fromStdString(words));
        EXPECT_EQ(text(signedBy.value("userId")), QString::fromLatin1(kHong));
        EXPECT_EQ(text(signedBy.value("nickname")), QString::fromStdString(author->nickname));
        EXPECT_EQ(text(signedBy.value("departmentName")), QString::fromStdString(author->departmentName));
        EXPECT_EQ(text(signedBy.value("avatar")), QString::number(author->avatar));
    });
}

// People's own facts outlive a restart of the peers with a state file: the head she chose (its
// picture too), a bound account, a reminder switched off, a remark and a greeting (to 王子涵, a
// schoolmate with a chat account: the chat server carries it).
TEST(CampusRecord, PeoplesOwnFactsOutliveARestart) {
    StateFilePeers peersOnFile("campus-people", StateFilePeers::Chat::Running);
    QNetworkAccessManager manager;
    const auto data = [&](peers::HttpTestServer& http, const QByteArray& method, const QString& path,
                          const QByteArray& student, const QUrlQuery& fields = {}) {
        return envelopeOf(manager, http, method, path, student, fields).value("data").toObject();
    };
    QString head;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const QString file = uploadPicture(manager, http, kHong, kAvatarUpload);
        for (const auto& [student, path, fields] :
             {std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/updateUserPhoto"),
                         QUrlQuery{{"fileId", file}}},
              std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/addBound"),
                         QUrlQuery{{"source", "01"}, {"accessToken", "t"}}},
              std::tuple{kHong, QStringLiteral("/sid/userCenterService/vid/saveNotifyrecSet"),
                         QUrlQuery{{"flagAt", "0"}}},
              std::tuple{kMing, QStringLiteral("/sid/userDetailService/vid/modifyAlias"),
                         QUrlQuery{{"codeUser", kHong}, {"aliasAttention", "同桌"}}},
              std::tuple{kMing, QStringLiteral("/sid/userDetailService/vid/sayHello"),
                         QUrlQuery{{"codeUser", "20001"}}}})
            EXPECT_EQ(envelopeOf(manager, http, "POST", path, student, fields).value("state").toInt(), 1)
                << path.toStdString();
        head = text(data(http, "GET", kIndex, kHong).value("photoUser"));
    });
    EXPECT_TRUE(head.contains(kChosenPictures)) << head.toStdString();
    const QString headPath = QUrl(head).path();
    // The state file holds them (the modules' own memory does not outlive a process).
    QFile file(peersOnFile.stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject campus = QJsonDocument::fromJson(file.readAll()).object().value("campus").toObject();
    const QJsonObject hong = campus.value("people").toObject().value(kHong).toObject();
    const QJsonObject ming = campus.value("people").toObject().value(kMing).toObject();
    const struct {
        const char* what;
        bool kept;
    } kept[] = {
        {"her head", !hong.value("head").toString().isEmpty() && hong.value("head").toString() == headPath},
        {"its picture", campus.value("pictures").toObject().contains(headPath.section('/', -1))},
        {"her bound account", campus.value("bound").toObject().value(kHong).toArray().contains("sina")},
        {"her reminder", hong.value("settings").toObject().value("flagAt").toString() == "0"},
        {"his remark", ming.value("aliases").toObject().value(kHong).toString() == QStringLiteral("同桌")},
        {"his greeting", ming.value("greeted").toArray().contains("20001")},
    };
    for (const auto& fact : kept) EXPECT_TRUE(fact.kept) << fact.what << " is not in the state file";
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(QUrl(text(data(http, "GET", kIndex, kHong).value("photoUser"))).path(), headPath);
        EXPECT_EQ(QUrl(text(data(http, "POST", kPersonPage, kMing, {{"codeUser", kHong}}).value("photoUser")))
                      .path(),
                  headPath);
        QNetworkReply* picture = manager.get(QNetworkRequest(http.url(headPath)));
        EXPECT_TRUE(testing_support::spinUntil([picture] { return picture->isFinished(); }));
        EXPECT_EQ(picture->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_FALSE(QImage::fromData(picture->readAll()).isNull());
        picture->deleteLater();
        EXPECT_EQ(text(data(http, "GET", kAccountInfo, kHong).value("sinaBound")), "1");
        EXPECT_EQ(
            text(data(http, "GET", "/sid/userCenterService/vid/getNotifyrecInfo", kHong).value("flagAt")),
            "0");
        const QJsonObject page = data(http, "POST", kPersonPage, kMing, {{"codeUser", kHong}});
        EXPECT_EQ(text(page.value("aliasAttention")), QStringLiteral("同桌"));
        EXPECT_EQ(text(data(http, "POST", kPersonPage, kMing, {{"codeUser", "20001"}}).value("canSayHello")),
                  "0");
        EXPECT_NE(envelopeOf(manager, http, "POST", "/sid/userDetailService/vid/sayHello", kMing,
                             {{"codeUser", "20001"}})
                      .value("state")
                      .toInt(),
                  1)
            << "greeted twice";
    });
}

// A restart of peers of their own leaves the process's tour peers as it found them: they answer
// from their own server (the demo's modules serve from the servers of their last install), with
// the campus the students made on them, and keep writing it to their state file; the restarted
// peers start from the seeds, without the tour peers' campus.
TEST(CampusRestart, LeavesTheTourPeersAsItFoundThem) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto envelope = [&](const QString& path, const QUrlQuery& fields = {}) {
        return campus_record_reads::envelope(manager, path, kHong, fields);
    };
    const auto kept = [&](const char* post) {
        return !rowWith(envelope(kFavorites).value("data"), "idPost", post).isEmpty();
    };
    const QString favourite = QStringLiteral("/sid/postService/vid/setFavorite");
    ASSERT_FALSE(kept("p2"));
    ASSERT_FALSE(kept("p3"));
    ASSERT_EQ(envelope(favourite, {{"idPost", "p2"}}).value("state").toInt(), 1);
    // She greets a schoolmate (once only: a tour before may have).
    const QString hello = QStringLiteral("/sid/userDetailService/vid/sayHello");
    envelope(hello, {{"codeUser", "20001"}});
    {
        StateFilePeers peersOnFile("campus-aside", StateFilePeers::Chat::Running);
        peersOnFile.run([&](peers::HttpTestServer& http) {
            EXPECT_TRUE(rowWith(envelopeOf(manager, http, "POST", kFavorites, kHong, {}).value("data"),
                                "idPost", "p2")
                            .isEmpty())
                << "the tour peers' campus in the restarted peers";
            EXPECT_EQ(envelopeOf(manager, http, "POST", hello, kHong, {{"codeUser", "20001"}})
                          .value("state")
                          .toInt(),
                      1)
                << "the tour peers' greeting in the restarted peers";
        });
    }
    ASSERT_TRUE(tourPeers());
    EXPECT_TRUE(kept("p2"));
    // A circle's page: the heads of its posts' authors are the tour peers' files.
    const QString base = tourPeers()->http.baseUrl();
    const QJsonArray posts =
        envelope(kCircleInfo, {{"idCircle", "31"}}).value("data").toObject().value("post").toArray();
    ASSERT_FALSE(posts.isEmpty());
    for (const QJsonValue& post : posts) {
        const QString head = text(post.toObject().value("iconCreator"));
        if (!head.isEmpty()) {
            EXPECT_TRUE(head.startsWith(base)) << head.toStdString();
        }
    }
    // What she does now outlives a restart of the tour peers too.
    ASSERT_EQ(envelope(favourite, {{"idPost", "p3"}}).value("state").toInt(), 1);
    ASSERT_TRUE(testing_support::restartTourPeers());
    EXPECT_TRUE(kept("p2"));
    EXPECT_TRUE(kept("p3"));
}

// The pictures of a published post are the post's own after a restart of the peers: its page
// still shows them, and a picture a later run takes (its file id counted from the start again)
// is another picture. Failed before: the post's picture was "not found" after the restart.
TEST(CampusRecord, APublishedPostsPictureOutlivesARestartAndStaysItsOwn) {
    StateFilePeers peersOnFile("published-pictures");
    QNetworkAccessManager manager;
    const QByteArray first = pngOf(Qt::darkCyan);
    const QByteArray second = pngOf(Qt::darkMagenta);
    const QString upload = QStringLiteral("/file/sid/post/flagTemp/0/");
    const QString publish = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
    // The post she publishes with the picture; its id, found in her 我的帖子.
    const auto publishWith = [&](peers::HttpTestServer& http, const QByteArray& png, const QString& title) {
        const QString file = uploadPng(manager, http, kHong, upload, QStringLiteral("posters"),
                                       QStringLiteral("picture.png"), png);
        EXPECT_FALSE(file.isEmpty());
        EXPECT_EQ(envelopeOf(manager, http, "POST", publish, kHong,
                             {{"idCircle", "31"}, {"title", title}, {"content", "配图"}, {"posters", file}})
                      .value("state")
                      .toInt(),
                  1);
        return text(
            rowWith(envelopeOf(manager, http, "POST", kMyPosts, kHong, {}).value("data"), "titlePost", title)
                .value("idPost"));
    };
    // The bytes of the first picture of a post's page, as another student opens it.
    const auto pictureOf = [&](peers::HttpTestServer& http, const QString& postId) {
        const QJsonArray posters = envelopeOf(manager, http, "POST", kDetail, kMing, {{"idPost", postId}})
                                       .value("data")
                                       .toObject()
                                       .value("posters")
                                       .toArray();
        if (posters.isEmpty()) return QByteArray("no picture on the page");
        return bytesAt(manager, text(posters.first().toObject().value("posterMaxURI")));
    };
    QString firstPost;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        firstPost = publishWith(http, first, QStringLiteral("重启前的配图"));
        ASSERT_FALSE(firstPost.isEmpty());
        EXPECT_EQ(pictureOf(http, firstPost), first);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(pictureOf(http, firstPost), first) << "the picture after the restart";
        const QString secondPost = publishWith(http, second, QStringLiteral("重启后的配图"));
        ASSERT_FALSE(secondPost.isEmpty());
        EXPECT_EQ(pictureOf(http, secondPost), second);
        EXPECT_EQ(pictureOf(http, firstPost), first) << "the first post's picture after another was taken";
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
