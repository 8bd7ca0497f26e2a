// Member lists without widgets: mode to request and title, the owner on top, who may act, loads
// that a newer load overtook, and operations in flight that find their member by user code.
#include "RosterChatStore.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleMemberChat.h"
#include "circles/GXCircleMemberRoster.h"
#include "peers/HttpTestServer.h"
#include "services/GXBuildManager.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using circles_testing::RosterChatStore;
using testing_support::spinUntil;

namespace {

// The role is written as a number in every row: 0 a plain member, 1 the owner, 2 a vice-owner.
QJsonObject memberRow(const QString& code, int role = 0) {
    return QJsonObject{{"codeUser", code}, {"nameUser", "n" + code}, {"isCircleCreator2", role}};
}

// A null next becomes a JSON null under the key, while an empty string stays an empty string. The
// roster has to read both as no next page, so callers can pass either.
GXCircleMemberPage rosterPage(const QJsonArray& rows, const QString& next = {}, int num = 45) {
    return GXCircleMemberPage::fromData(QJsonObject{
        {"list", rows},
        {"nextPage", next.isNull() ? QJsonValue() : QJsonValue(next)},
        {"numMember", num}}.toVariantMap());
}

// Lists the codes in roster order, so the owner's place is checked along with the membership.
QStringList rosterCodes(const GXCircleMemberRoster& roster) {
    QStringList codes;
    for (const auto& m : roster.members()) codes << m->mdlCode;
    return codes;
}

}  // namespace

TEST(GXCircleMemberRosterTest, ModeGivesRequestAndTitle) {
    struct Row {
        int mode;
        bool online;
        QString url;
        const char* title;
        const char* counted;
    };
    // The third row is the odd one: mode 1 with online false asks for all members and counts them
    // as "成员 45 人", yet its plain title is "在线成员". So the plain title heeds the mode, while the
    // request and the counted title go by the flag. Mode 2 shows no count, and mode 3 gives an
    // empty address and empty titles.
    const Row rows[] = {
        {0, false, GXServiceURLs::circleMembers(), "成员", "成员 45 人"},
        {0, true, GXServiceURLs::circleOnlieMembers(), "在线成员", "在线成员 45 人"},
        {1, false, GXServiceURLs::circleMembers(), "在线成员", "成员 45 人"},
        {1, true, GXServiceURLs::circleOnlieMembers(), "在线成员", "在线成员 45 人"},
        {2, false, GXServiceURLs::circleBlackList(), "圈子黑名单", "圈子黑名单"},
        {3, false, QString(), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mode << "/" << row.online);
        EXPECT_EQ(GXCircleMemberRoster::firstPageURL(row.mode, row.online), row.url);
        EXPECT_EQ(GXCircleMemberRoster::title(row.mode, row.online), QString::fromUtf8(row.title));
        EXPECT_EQ(GXCircleMemberRoster::titleWithCount(row.mode, row.online, 45),
                  QString::fromUtf8(row.counted));
    }
}

// The last argument of applyPage() is true to append a next page and false for a first page, the
// reverse of the flag in GXCircleManageLists::apply().
TEST(GXCircleMemberRosterTest, OwnerFirstAcrossPagesAndEmptyPageKeepsRows) {
    GXCircleMemberRoster roster;
    ASSERT_TRUE(
        roster.applyPage(roster.beginLoad(), rosterPage({memberRow("1"), memberRow("2")}, "/p2"), false));
    EXPECT_EQ(roster.nextPageURL("http://h"), "http://h/p2");
    // The owner comes on page 2 and still goes to the top.
    ASSERT_TRUE(
        roster.applyPage(roster.beginLoad(), rosterPage({memberRow("3"), memberRow("9", 1)}, ""), true));
    // Page 2 brought 3 and then 9. The owner 9 moves to the front, and the others stay in the
    // order they arrived.
    EXPECT_EQ(rosterCodes(roster), QStringList({"9", "1", "2", "3"}));
    // Page 2 gave an empty next page, which must end the paging and not leave "/p2" to be asked
    // for again.
    EXPECT_TRUE(roster.nextPageURL("http://h").isEmpty());
    // An empty first page keeps the rows but takes the count and the next page.
    ASSERT_TRUE(roster.applyPage(roster.beginLoad(), rosterPage({}, "/p9", 50), false));
    EXPECT_EQ(rosterCodes(roster), QStringList({"9", "1", "2", "3"}));
    // The count went from the default 45 to 50 although no row changed, so count and rows are
    // taken independently.
    EXPECT_EQ(roster.numberOfMember(), 50);
    EXPECT_EQ(roster.nextPageURL("http://h"), "http://h/p9");
    // A null next page is none.
    ASSERT_TRUE(roster.applyPage(roster.beginLoad(), rosterPage({memberRow("4")}, QString()), false));
    // "/p9" was stored by the load before, so an empty result shows that a null next page clears
    // it.
    EXPECT_TRUE(roster.nextPageURL("http://h").isEmpty());
}

// The owner's row, role 1, is closed to everyone. A vice-owner may act only on plain members,
// while a viewer who is not one may also act on vice-owners.
TEST(GXCircleMemberRosterTest, WhoMayAct) {
    const struct {
        bool vice;
        int role;
        bool may;
    } rows[] = {{false, 0, true}, {false, 2, true}, {false, 1, false},
                {true, 0, true},  {true, 2, false}, {true, 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.vice << "/" << row.role);
        // The member is parsed from a row, so the test also covers the way isCircleCreator2
        // becomes the role that mayAct() reads.
        const auto member = GXCircleMemberModel::modelFromDic(memberRow("5", row.role).toVariantMap());
        EXPECT_EQ(GXCircleMemberRoster::mayAct(row.vice, member), row.may);
    }
}

// Two loads are open at once, as when the list is switched from online members to all before the
// first answer. beginLoad() makes its token the current one, so the earlier token is refused even
// though its page comes last.
TEST(GXCircleMemberRosterTest, OvertakenLoadIsDropped) {
    GXCircleMemberRoster roster;
    const int online = roster.beginLoad();
    const int all = roster.beginLoad();
    EXPECT_TRUE(roster.applyPage(all, rosterPage({memberRow("1"), memberRow("2")}), false));
    EXPECT_FALSE(roster.applyPage(online, rosterPage({memberRow("7")}), false));
    EXPECT_EQ(rosterCodes(roster), QStringList({"1", "2"}));
}

// Runs the service calls against a loopback server. Tests register replies by method and path,
// start a call with owner, and turn the event loop until its callback has run.
class CircleMemberOperationsTest : public ::testing::Test {
protected:
    // The server has to be listening first, because the configuration is built from its base
    // address.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        owner = std::make_unique<QObject>();
    }
    // Undoes SetUp in reverse: owner goes first, then the event loop turns while the context still
    // exists, and the context goes last. Resetting the context before spin() would let leftover
    // events run without it.
    void TearDown() override {
        owner.reset();
        testing_support::spin();
        context.reset();
    }
    // Declared first and so destroyed last, which keeps the server alive until the other two
    // members are gone.
    HttpTestServer server;
    // Optional because it can only be built once the server's address is known, in SetUp.
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<QObject> owner;
};

TEST_F(CircleMemberOperationsTest, PagesOverTheWireAndNextPageByGet) {
    // Replies are registered by path alone, so the host is cut off the full address.
    const QString first = QUrl(GXServiceURLs::circleMembers()).path();
    server.reply("POST", first,
                 Reply::ok(QJsonObject{{"list", QJsonArray{memberRow("1"), memberRow("2")}},
                                       {"nextPage", "/sid/circleService/vid/hostelCircleMemberList/p2"},
                                       {"numMember", 4}}));
    // Registered for GET, unlike the first page; the owner, member 4, is on this page.
    server.reply(
        "GET", "/sid/circleService/vid/hostelCircleMemberList/p2",
        Reply::ok(QJsonObject{{"list", QJsonArray{memberRow("3"), memberRow("4", 1)}}, {"numMember", 4}}));
    GXCircleMemberRoster roster;
    bool ran = false;
    CirclesService::memberPage(
        owner.get(), GXCircleMemberRoster::firstPageURL(0, false), "31",
        [&, token = roster.beginLoad()](GXCircleMemberPage page, const ServiceFailure& f) {
            EXPECT_FALSE(f);
            roster.applyPage(token, page, false);
            ran = true;
        });
    ASSERT_TRUE(spinUntil([&] { return ran; }));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().formField("idCircle"), "31");
    // Without this reset the next wait would see the first call's flag and end at once.
    ran = false;
    // The circle id is left empty here: the address comes from the answer to the first page,
    // joined to the main host.
    CirclesService::memberPage(
        owner.get(), roster.nextPageURL(GXBuildManager::mainHost()), QString(),
        [&, token = roster.beginLoad()](GXCircleMemberPage page, const ServiceFailure& f) {
            EXPECT_FALSE(f);
            roster.applyPage(token, page, true);
            ran = true;
        });
    ASSERT_TRUE(spinUntil([&] { return ran; }));
    // The first page went out as a POST with a form, the next one as a GET of the address the
    // service named.
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_EQ(rosterCodes(roster), QStringList({"4", "1", "2", "3"}));
}

// Two operations overlap and the one sent first answers last. Both callbacks find their member by
// the code they captured, so a list that changed in between cannot lead them to the wrong row.
TEST_F(CircleMemberOperationsTest, OverlappingOperationsHitTheRightMember) {
    GXCircleMemberRoster roster;
    roster.applyPage(roster.beginLoad(), rosterPage({memberRow("1"), memberRow("2"), memberRow("3")}), false);
    const QString blackPath = QUrl(GXServiceURLs::circleMemberBlacking()).path();
    const QString mutePath = QUrl(GXServiceURLs::circleMemberShutup()).path();
    // The delay makes the mute return after the blacklisting, which is answered at once.
    server.reply("POST", mutePath, Reply::envelope(1, 1).delay(300));
    server.reply("POST", blackPath, Reply::envelope(1, 1));

    // Mute member 3 (slow), then blacklist member 1, which leaves the list before the mute returns.
    int finished = 0;
    QStringList toasts;
    // The code is copied out before the call. Index 2 means member 3 only now: once member 1
    // leaves, two rows remain and index 2 is past the end.
    const QString muted = roster.members().at(2)->mdlCode;
    CirclesService::shutupMember(owner.get(), "31", muted, true,
                                 [&, muted](CirclesService::Operation r, const ServiceFailure&) {
                                     // The member may have left the list while the call was under
                                     // way, so the look-up is checked for null before the mark is
                                     // set. The toast is added either way.
                                     if (auto m = roster.memberWithCode(muted); m && r.done)
                                         m->mdlIsShutup = true;
                                     toasts << CirclesService::operationText(r, "禁言成功", "禁言失败");
                                     ++finished;
                                 });
    const QString blacked = roster.members().at(0)->mdlCode;
    CirclesService::blackMember(owner.get(), "31", blacked, true,
                                [&, blacked](CirclesService::Operation r, const ServiceFailure&) {
                                    // The row goes only when the service has done the operation; a
                                    // refusal leaves it in place.
                                    if (r.done) roster.removeMember(blacked);
                                    toasts << CirclesService::operationText(r, "拉黑成功", "拉黑失败");
                                    ++finished;
                                });
    ASSERT_TRUE(spinUntil([&] { return finished == 2; }));
    // The toasts stand in order of arrival, which proves that the blacklisting really overtook the
    // mute.
    EXPECT_EQ(toasts, QStringList({"拉黑成功", "禁言成功"}));
    EXPECT_EQ(rosterCodes(roster), QStringList({"2", "3"}));
    EXPECT_FALSE(roster.memberWithCode("2")->mdlIsShutup) << "the row now at the muted member's old place";
    EXPECT_TRUE(roster.memberWithCode("3")->mdlIsShutup);
    // Requests are told apart by path, and the code sent in the form must be the one chosen before
    // the list changed.
    for (const auto& r : server.requests()) {
        if (r.path == mutePath) {
            EXPECT_EQ(r.formField("codeUser"), "3");
        }
        if (r.path == blackPath) {
            EXPECT_EQ(r.formField("codeUser"), "1");
        }
    }
}

// Covers the five ways an operation can end and the text shown for it: the success text when done,
// the service's own words when it refuses with a message, and the failure text otherwise.
TEST_F(CircleMemberOperationsTest, OperationTexts) {
    const QString blackPath = QUrl(GXServiceURLs::circleMemberBlacking()).path();
    struct Row {
        const char* name;
        Reply reply;
        bool failed;
        const char* text;
    };
    const Row rows[] = {
        {"done", Reply::envelope(1, 1), false, "拉黑成功"},
        {"refused with msg", Reply::envelope(0, 1, QStringLiteral("不可以")), false, "不可以"},
        {"refused without msg", Reply::envelope(0, 1), false, "拉黑失败"},
        {"no body", Reply::raw("", "text/plain"), false, "拉黑失败"},
        {"dropped", Reply::dropped(), true, "拉黑失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Registered anew for each row on the same path, so the answer changes while the call
        // stays the same.
        server.reply("POST", blackPath, row.reply);
        bool ran = false;
        CirclesService::Operation result;
        ServiceFailure failure;
        CirclesService::blackMember(owner.get(), "31", "7", true,
                                    [&](CirclesService::Operation r, const ServiceFailure& f) {
                                        result = r;
                                        failure = f;
                                        ran = true;
                                    });
        ASSERT_TRUE(spinUntil([&] { return ran; }));
        // Only the dropped connection counts as a failure of the call. A refusal and an empty body
        // are answers, so failure stays unset for them although the operation was not done.
        EXPECT_EQ(bool(failure), row.failed);
        // The text is made from the result alone. After a dropped connection that result still has
        // to read as not done, which gives "拉黑失败".
        EXPECT_EQ(CirclesService::operationText(result, "拉黑成功", "拉黑失败"), QString::fromUtf8(row.text));
    }
}

// A chat partner is identified by the member's code together with the user it belongs to, so two
// users of one device each have their own partner for member 7.
TEST(GXCircleMemberChatTest, OnePartnerReusedOrInsertedOnce) {
    RosterChatStore store;
    const auto member = GXCircleMemberModel::modelFromDic(QJsonObject{
        {"codeUser", "7"},
        {"nameUser", "Li"},
        {"imageUser", "http://h/l.png"},
        {"codeSex", 2}}.toVariantMap());
    // Another user of this device already talks to the member: not this user's partner.
    store.insertChatter()->setFId("7");
    // Same fId but another receiver. A look-up by fId alone would find this partner for user 10001
    // and insert nothing.
    store.partners.last()->setReceiverId("10002");
    const auto first = GXCircleMemberChat::chatterForMember(&store, member, "10001");
    ASSERT_TRUE(first.chatter);
    EXPECT_TRUE(first.inserted);
    EXPECT_EQ(first.chatter->fId(), "7");
    EXPECT_EQ(first.chatter->name(), "Li");
    EXPECT_EQ(first.chatter->iconUrl(), "http://h/l.png");
    // The row has codeSex as the number 2; the partner keeps it as text.
    EXPECT_EQ(first.chatter->gender(), "2");
    EXPECT_EQ(first.chatter->receiverId(), "10001");
    // The new partner is saved once. The one inserted directly above added no save to the count.
    EXPECT_EQ(store.saves, 1);

    const auto again = GXCircleMemberChat::chatterForMember(&store, member, "10001");
    EXPECT_FALSE(again.inserted);
    // The second call must return the same object, not an equal copy.
    EXPECT_EQ(again.chatter, first.chatter);
    // One partner is for user 10002 and one for 10001; the repeated call added none.
    EXPECT_EQ(store.partners.size(), 2);

    // A look-up that fails is not the same as one that finds nothing. Inserting here could add a
    // second partner for a member who already has one.
    store.failFetch = true;
    EXPECT_FALSE(GXCircleMemberChat::chatterForMember(&store, member, "10001").chatter);
    EXPECT_EQ(store.partners.size(), 2) << "a failed look-up inserts nothing";
    // A null store gives an empty result and no crash.
    EXPECT_FALSE(GXCircleMemberChat::chatterForMember(nullptr, member, "10001").chatter);
}

// The pending count drops by one for a handled application but stops at zero: 5 gives 4, 1 gives
// 0, and 0 or -2 gives 0. Rows are removed by user code, so the order in which the answers return
// does not matter.
TEST(GXCircleApplyListTest, PendingCountNeverBelowZeroAndRowsByCode) {
    const struct {
        int current;
        int after;
    } counts[] = {{5, 4}, {1, 0}, {0, 0}, {-2, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(GXCircleApplyList::pendingAfterHandled(c.current), c.after) << c.current;

    GXCircleApplyList list;
    list.setApplications(GXCircleApplyList::applicationsFromData(QJsonObject{
        {"list", QJsonArray{QJsonObject{{"codeUser", "a"}}, QJsonObject{{"codeUser", "b"}},
                            QJsonObject{{"codeUser", "c"}}}}}.toVariantMap()));
    ASSERT_EQ(list.applications().size(), 3);
    // Offered with three applications waiting and no longer with one left, as checked below.
    EXPECT_TRUE(list.offersAgreeAll());
    // Two handlings in flight: "b" returns after "a" was removed and still removes "b".
    EXPECT_TRUE(list.removeCode("a"));
    EXPECT_TRUE(list.removeCode("b"));
    ASSERT_EQ(list.applications().size(), 1);
    EXPECT_EQ(list.applications().first()->mdlCodeUser, "c");
    EXPECT_FALSE(list.offersAgreeAll());
    // A code already removed gives false and changes nothing, so a repeated answer does no harm.
    EXPECT_FALSE(list.removeCode("b"));
}

// Starts three calls without waiting in between, so their answers may come in any order. The test
// therefore counts callbacks up to 3 and sorts the texts before comparing them.
TEST_F(CircleMemberOperationsTest, ApplicationRequests) {
    server.reply(
        "POST", QUrl(GXServiceURLs::circleApplications()).path(),
        Reply::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"codeUser", "8"}, {"message", "hi"}}}}}));
    server.reply("POST", QUrl(GXServiceURLs::circleApplicationAgree()).path(),
                 Reply::envelope(1, 1, "已同意"));
    server.reply("POST", QUrl(GXServiceURLs::circleApplicationRefuse()).path(),
                 Reply::envelope(0, 1, "已处理"));
    int ran = 0;
    QList<std::shared_ptr<GXCircleApplyModel>> got;
    CirclesService::applications(owner.get(), "31", [&](auto list, const ServiceFailure&) {
        // Keeps the shared models beyond the callback so that they can be checked after the wait.
        got = list;
        ++ran;
    });
    QStringList texts;
    CirclesService::agreeApplications(
        owner.get(), "31", "", [&](CirclesService::Operation r, const ServiceFailure&) {
            // With the last argument true, the message in a done answer is shown in place of
            // "同意成功"; the agreement here succeeds and still reads "已同意".
            texts << "agree:" + CirclesService::operationText(r, "同意成功", "同意失败", true);
            ++ran;
        });
    CirclesService::refuseApplication(
        owner.get(), "31", "8", [&](CirclesService::Operation r, const ServiceFailure&) {
            // This one is refused, and again the service's words are shown and not "忽略失败". The
            // prefix tells which call a text came from once they are sorted.
            texts << "refuse:" + CirclesService::operationText(r, "忽略成功", "忽略失败", true);
            ++ran;
        });
    ASSERT_TRUE(spinUntil([&] { return ran == 3; }));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first()->mdlMessage, "hi");
    texts.sort();
    EXPECT_EQ(texts, QStringList({"agree:已同意", "refuse:已处理"}));
    for (const auto& r : server.requests()) {
        if (r.path == QUrl(GXServiceURLs::circleApplicationAgree()).path()) {
            // The exact number of fields is part of the check, so an additional form field would
            // fail here. The empty list of codes must go out as an empty value.
            EXPECT_EQ(r.formFields.size(), 2);
            EXPECT_EQ(r.formField("codeUsers"), "");
        }
        if (r.path == QUrl(GXServiceURLs::circleApplicationRefuse()).path()) {
            // Refusing names a single user in codeUser, where agreeing uses codeUsers.
            EXPECT_EQ(r.formField("codeUser"), "8");
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
