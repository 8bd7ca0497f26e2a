// The fans and follows list against the local user-centre peer: the person parser, paging and its
// end, the list's states (refresh, load more, empty, failures, reload), follows and their counts,
// and a screen that goes before its reply.
#include "kit/GXActivity.h"
#include "kit/GXAlertView.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/UserCenterPeer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"
#include "session/GXUserCenterModel.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "userrows/GXUserCenterPersonModel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::UserCenterPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

constexpr char kMe[] = "10001";
constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

QString personCode(int i) { return QString::number(30000 + i); }

TEST(GXUserCenterPersonModelTest, PersonsReadFromReplyEntries) {
    struct Case {
        const char* name;
        const char* json;  // one entry
        bool made;
        QString code, photo, grade, relation, attention;
    };
    const QString none;
    const Case cases[] = {
        {"null entry", "null", false, none, none, none, none, none},
        {"numeric code", R"({"codeUser": 1024})", true, "1024", none, none, none, none},
        {"icon replaces photo", R"({"photoUser": "http://a/p", "iconUser": "http://a/i"})", true, none,
         "http://a/i", none, none, none},
        {"photo alone", R"({"photoUser": "http://a/p"})", true, none, "http://a/p", none, none, none},
        {"grade name wins", R"({"grade": 3, "nameGrade": "大三"})", true, none, none, "大三", none, none},
        {"schoolmate with friends", R"({"sameSchool": "1", "sameFriend": 3})", true, none, none, none,
         "校友,3个共同好友", none},
        {"friends only", R"({"sameFriend": "3"})", true, none, none, none, "3个共同好友", none},
        {"no relation", R"({"sameFriend": 0})", true, none, none, none, none, none},
        {"attention as a number", R"({"isAttention": 1})", true, none, none, none, none, "1"},
        {"attention absent", R"({})", true, none, none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray doc = QByteArray("[") + c.json + "]";
        const QVariant entry = QJsonDocument::fromJson(doc).array().toVariantList().value(0);
        const auto person = GXUserCenterPersonModel::personFromDic(entry);
        ASSERT_EQ(bool(person), c.made);
        if (!person) continue;
        EXPECT_EQ(person->mdlCodeUser, c.code);
        EXPECT_EQ(person->mdlUserPhotoUrl, c.photo);
        EXPECT_EQ(person->mdlGrade, c.grade);
        EXPECT_EQ(person->mdlRelation, c.relation);
        EXPECT_EQ(person->mdlIsAttention, c.attention);
        EXPECT_EQ(person->mdlIsAttention.isNull(), c.attention.isNull());
    }
    // A list with a null entry skips it; a "list" that is no list does not read.
    auto envelope =
        WQJSON::wqjsonFromData(R"({"json": {"state": 1, "status": 1, "data": {"list": [null, {}]}}})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(GXUserCenterPersonModel::personsFromEnvelope(*envelope)->size(), 1);
    envelope = WQJSON::wqjsonFromData(R"({"json": {"state": 1, "status": 1, "data": {"list": "x"}}})");
    EXPECT_FALSE(GXUserCenterPersonModel::personsFromEnvelope(*envelope).has_value());
}

class GXUserCenterPersonsTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // Fresh defaults, session, HTTP queue and cookies for each test, every host on the server.
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kMe)));
        GXUserCenterModel::setCurrentSource([this] { return &me; });
        resetPeer();
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        GXUserCenterModel::setCurrentSource(nullptr);
        closeContext();
    }

    // A fresh peer of 60 people besides the current user, nobody following anybody.
    void resetPeer() {
        peer = std::make_unique<UserCenterPeer>();
        peer->addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        for (int i = 0; i < 60; ++i)
            peer->addPerson({personCode(i), "同学" + QString::number(i), "外国语学院", 2, {}, {}});
        peer->install(server, [](const HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
    }
    // n people follow `to`, the later ones newer.
    void addFans(int first, int n, const QString& to = kMe) {
        for (int i = first; i < first + n; ++i) peer->follow(personCode(i), to, 1000 + i);
    }
    void addFollows(int first, int n) {
        for (int i = first; i < first + n; ++i) peer->follow(kMe, personCode(i), 1000 + i);
    }
    // Opens the list on a navigation stack in the window and waits for its first page.
    GXUserCenterPersonsViewController* open(int type, const QString& codeUser = {}) {
        auto* screen = new GXUserCenterPersonsViewController();
        screen->setPersonType(type);
        screen->setCodeUser(codeUser);
        openNavigation();
        return push(screen);
    }
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (qobject_cast<GXTipView*>(v) || qobject_cast<GXAlertView*>(v)) {
                v->removeFromSuperview();
                v->deleteLater();
            }
        }
        flush();
    }
    // The finger gestures of the list: a pull down past the header, a drag beyond the end.
    static void pullDown(GXUserCenterPersonsViewController* screen) {
        auto* table = screen->list()->table();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, -70));
        table->endDragForTesting(false);
        settle();
    }
    static void scrollBeyondEnd(GXUserCenterPersonsViewController* screen) {
        auto* table = screen->list()->table();
        const double end = table->contentSize().height() - table->bounds().height();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, end + 1));
        table->dragToForTesting(QPointF(0, end + 40));
        table->endDragForTesting(false);
        settle();
    }
    static QStringList codes(const GXUserCenterPersonsViewController* screen) {
        QStringList out;
        for (const auto& p : screen->list()->rows()) out << p->mdlCodeUser;
        return out;
    }
    HttpTestServer::Request lastListRequest() const {
        HttpTestServer::Request last;
        for (const auto& r : server.requests())
            if (r.path == UserCenterPeer::kFanList || r.path == UserCenterPeer::kAttentionList) last = r;
        return last;
    }

    testing_support::ManualClock clock;
    std::unique_ptr<UserCenterPeer> peer;
    GXUserCenterModel me;
};

TEST_F(GXUserCenterPersonsTest, PagingEndsAtTheFirstShortPage) {
    struct Case {
        const char* name;
        int fans;
        int firstRows;
        bool moreAfterFirst;
        int secondRows;  // after one load more, when it was still on
        bool moreAfterSecond;
    };
    const Case cases[] = {
        {"none", 0, 0, false, 0, false},
        {"19: one short page", 19, 19, false, 19, false},
        {"20: a full page goes on", 20, 20, true, 20, false},
        {"25", 25, 20, true, 25, false},
        {"40: two full pages", 40, 20, true, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeer();
        addFans(0, c.fans);
        server.clearRecord();
        auto* screen = open(0);
        const auto first = lastListRequest();
        EXPECT_EQ(first.formFields, (peers::FieldList{{"timestamp", "0"}, {"pageType", "pre"}}));
        EXPECT_EQ(screen->list()->rows().size(), c.firstRows);
        EXPECT_EQ(screen->list()->tableView()->loadMoreEnabled(), c.moreAfterFirst);
        if (c.fans > 0) {
            EXPECT_EQ(screen->list()->rows().first()->mdlCodeUser, personCode(c.fans - 1)) << "newest first";
        }
        scrollBeyondEnd(screen);
        EXPECT_EQ(screen->list()->rows().size(), c.secondRows);
        EXPECT_EQ(screen->list()->tableView()->loadMoreEnabled(), c.moreAfterSecond);
        if (c.moreAfterFirst) {
            EXPECT_EQ(lastListRequest().formFields,
                      (peers::FieldList{{"timestamp", screen->list()->rows().at(19)->mdlTimestamp},
                                        {"pageType", "more"}}));
        }
        EXPECT_EQ(codes(screen).removeDuplicates(), 0);
        nav.reset();
        flush();
    }
}

TEST_F(GXUserCenterPersonsTest, PullDownBringsNewerPeopleOnTopAndNeverEndsPaging) {
    addFans(20, 25, "20002");
    auto* screen = open(0, "20002");
    // Another user's list: its owner on the wire, between the stamp and the page type.
    EXPECT_EQ(lastListRequest().formFields,
              (peers::FieldList{{"timestamp", "0"}, {"codeUser", "20002"}, {"pageType", "pre"}}));
    ASSERT_EQ(screen->list()->rows().size(), 20);
    EXPECT_TRUE(screen->list()->tableView()->loadMoreEnabled());

    // Three newer fans: a pull-down of three (fewer than 20, stamp not 0) leaves paging on.
    for (int i = 0; i < 3; ++i) peer->follow(personCode(55 + i), "20002", 9000 + i);
    pullDown(screen);
    EXPECT_EQ(lastListRequest().formField("timestamp"), "1044");
    EXPECT_EQ(codes(screen).mid(0, 4),
              (QStringList{personCode(57), personCode(56), personCode(55), personCode(44)}));
    EXPECT_TRUE(screen->list()->tableView()->loadMoreEnabled());
    scrollBeyondEnd(screen);
    EXPECT_EQ(lastListRequest().formField("timestamp"), "1025");
    EXPECT_EQ(screen->list()->rows().size(), 28);
    EXPECT_FALSE(screen->list()->tableView()->loadMoreEnabled());
    // Once ended, a pull-down does not switch paging on again.
    pullDown(screen);
    EXPECT_FALSE(screen->list()->tableView()->loadMoreEnabled());
    EXPECT_EQ(codes(screen).removeDuplicates(), 0);
}

// One table of the list's states: each row acts on a list showing 20 of 25 fans, with the peer
// answering normally or failing, and checks rows, empty text, toast, paging and the indicator.
TEST_F(GXUserCenterPersonsTest, ListStates) {
    enum class Act { Open, PullDown, LoadMore };
    struct Case {
        const char* name;
        int fans;
        std::optional<Reply> fault;
        Act act;
        int rows;
        bool blankShown;
        QStringList toasts;
        bool loadMore;
        bool recoverWithPullDown;  // then the fault goes and a pull-down loads the list again
    };
    const QStringList none;
    const QStringList network{kNetworkFail};
    const Case cases[] = {
        {"first page", 25, std::nullopt, Act::Open, 20, false, none, true, false},
        {"refresh, nothing newer", 25, std::nullopt, Act::PullDown, 20, false, none, true, false},
        {"load more", 25, std::nullopt, Act::LoadMore, 25, false, none, false, false},
        {"empty", 0, std::nullopt, Act::Open, 0, true, none, false, false},
        // A transport failure leaves the list as it was, the empty text included.
        {"open: HTTP status", 25, Reply::withStatus(503, "busy"), Act::Open, 0, false, network, true, true},
        {"open: envelope refusal", 25, Reply::envelope(0, 1, "系统繁忙"), Act::Open, 0, true, none, true,
         true},
        {"open: network", 25, Reply::dropped(), Act::Open, 0, false, network, true, true},
        {"refresh: HTTP status", 25, Reply::withStatus(500), Act::PullDown, 20, false, network, true, false},
        {"refresh: envelope refusal", 25, Reply::envelope(0, 1, "系统繁忙"), Act::PullDown, 20, false, none,
         true, false},
        {"load more: network", 25, Reply::dropped(), Act::LoadMore, 20, false, network, true, true},
        {"load more: envelope refusal", 25, Reply::envelope(0, 1, "系统繁忙"), Act::LoadMore, 20, false, none,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeer();
        addFans(0, c.fans);
        if (c.act == Act::Open) peer->setListFault(c.fault);
        auto* screen = open(0);
        if (c.act != Act::Open) {
            clearToasts();
            peer->setListFault(c.fault);
            if (c.act == Act::PullDown) pullDown(screen);
            if (c.act == Act::LoadMore) scrollBeyondEnd(screen);
        }
        EXPECT_EQ(screen->list()->rows().size(), c.rows);
        EXPECT_EQ(!screen->list()->labBlank()->isHidden(), c.blankShown);
        if (c.blankShown) {
            EXPECT_EQ(screen->list()->labBlank()->text(),
                      "还没有任何粉丝，\n主动关注他人更有可能收获粉丝哦！");
        }
        EXPECT_EQ(toasts(), c.toasts);
        // What a list's failure shows: the toast, drawn whole, and never the reload view.
        for (pf::View* v : window->subviews())
            if (qobject_cast<GXTipView*>(v)) {
                EXPECT_EQ(testing_support::pixelsCutFromView(v), 0);
            }
        for (auto* button : screen->view()->findChildren<pf::Button*>())
            EXPECT_NE(button->title(), "点击屏幕 重新加载");
        EXPECT_EQ(screen->list()->tableView()->loadMoreEnabled(), c.loadMore);
        EXPECT_FALSE(screen->list()->tableView()->isLoadingLatest());
        EXPECT_FALSE(screen->list()->tableView()->isLoadingMore());
        EXPECT_EQ(GXActivity::counter(), 0);
        EXPECT_EQ(screen->list()->table()->numberOfRows(0), c.rows);
        if (c.recoverWithPullDown) {
            // Reload: the same gesture loads the list once the peer answers again.
            peer->setListFault(std::nullopt);
            if (c.act == Act::LoadMore) {
                scrollBeyondEnd(screen);
                EXPECT_EQ(screen->list()->rows().size(), 25);
            } else {
                pullDown(screen);
                EXPECT_EQ(screen->list()->rows().size(), 20);
                EXPECT_TRUE(screen->list()->labBlank()->isHidden());
            }
        }
        clearToasts();
        nav.reset();
        flush();
    }
}

// Follow and unfollow from a row: what goes on the wire, the rows, the row's button, the current
// user's follow count and the peer's state. Which people count as followed is one rule for the
// button and the tap: "isAttention" "1", or no "isAttention" in one's own follows list.
TEST_F(GXUserCenterPersonsTest, FollowsChangeRowsAndCounts) {
    enum class Answer { None, Yes, No };
    struct Case {
        const char* name;
        int type;
        QString codeUser;
        std::optional<QString> attention;  // replaces the first row's "isAttention" (null: none)
        bool recommendSwitch;
        Answer answer;
        std::optional<Reply> actionFault;
        const char* path;   // sent
        QString recommend;  // "isRecommend" sent, when a follow
        int rows;
        QString button;  // the first person's button afterwards, when still listed
        int countChange;
        QStringList toasts;
        bool followsAfter;
    };
    const QString none;
    const char* add = UserCenterPeer::kAddAttention;
    const char* remove = UserCenterPeer::kRemoveAttention;
    const Case cases[] = {
        {"own follows: unfollow removes the row",
         1,
         none,
         {},
         false,
         Answer::None,
         {},
         remove,
         none,
         2,
         none,
         -1,
         {},
         false},
        {"fans: unfollow keeps the row",
         0,
         none,
         {"1"},
         false,
         Answer::None,
         {},
         remove,
         none,
         3,
         "关注",
         -1,
         {},
         false},
        {"fans: follow asks, 是 recommends",
         0,
         none,
         {},
         false,
         Answer::Yes,
         {},
         add,
         "1",
         3,
         "取消关注",
         +1,
         {},
         true},
        {"fans: follow asks, 否 still follows",
         0,
         none,
         {},
         false,
         Answer::No,
         {},
         add,
         "0",
         3,
         "取消关注",
         +1,
         {},
         true},
        {"switch on: follows at once",
         0,
         none,
         {},
         true,
         Answer::None,
         {},
         add,
         "1",
         3,
         "取消关注",
         +1,
         {},
         true},
        {"own follows: a follow keeps the row",
         1,
         none,
         {"0"},
         true,
         Answer::None,
         {},
         add,
         "1",
         3,
         "取消关注",
         +1,
         {},
         true},
        {"own follows: no attention counts as followed",
         1,
         none,
         {QString()},
         false,
         Answer::None,
         {},
         remove,
         none,
         2,
         none,
         -1,
         {},
         false},
        {"fans: no attention is not followed",
         0,
         none,
         {QString()},
         true,
         Answer::None,
         {},
         add,
         "1",
         3,
         "取消关注",
         +1,
         {},
         true},
        {"another user's follows: unfollow keeps the row",
         1,
         "20002",
         {"1"},
         false,
         Answer::None,
         {},
         remove,
         none,
         3,
         "关注",
         -1,
         {},
         false},
        {"refused follow shows its message",
         0,
         none,
         {},
         true,
         Answer::None,
         Reply::envelope(0, 1, "关注太频繁"),
         add,
         "1",
         3,
         "关注",
         0,
         {"关注太频繁"},
         false},
        {"follow without an envelope",
         0,
         none,
         {},
         true,
         Answer::None,
         Reply::raw("<html>", "text/html"),
         add,
         "1",
         3,
         "关注",
         0,
         {kNetworkFail},
         false},
        {"follow cut off",
         0,
         none,
         {},
         true,
         Answer::None,
         Reply::dropped(),
         add,
         "1",
         3,
         "关注",
         0,
         {kNetworkFail},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeer();
        const QString owner = c.codeUser.isEmpty() ? QString::fromLatin1(kMe) : c.codeUser;
        for (int i = 0; i < 3; ++i) {
            if (c.type == 0) peer->follow(personCode(i), owner, 1000 + i);
            if (c.type != 0) peer->follow(owner, personCode(i), 1000 + i);
        }
        // The first row (the newest) is person 2; the current user follows it where the row says so.
        if (c.attention == QStringLiteral("1") || (c.type != 0 && owner == kMe))
            peer->follow(kMe, personCode(2), 1);
        if (c.attention == QStringLiteral("0")) peer->follow(kMe, personCode(2), 1);
        if (c.actionFault) server.reply("POST", c.path, *c.actionFault);
        pf::UserDefaults::standardUserDefaults().setBool(c.recommendSwitch, "recommendafterfollow");
        me.numberAttentions = 10;

        auto* screen = open(c.type, c.codeUser);
        ASSERT_EQ(screen->list()->rows().size(), 3);
        const auto person = screen->list()->rows().first();
        ASSERT_EQ(person->mdlCodeUser, personCode(2));
        if (c.attention) {
            person->mdlIsAttention = *c.attention;
            screen->list()->reloadRows();
        }
        const QString before = screen->isFollowed(*person) ? "取消关注" : "关注";
        auto* cell = qobject_cast<CellForUserCenterPersons*>(screen->list()->table()->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->btnOperation()->title(), before) << "the button offers what a tap does";
        server.clearRecord();
        cell->btnOperation()->sendActions(pf::Control::TouchUpInside);
        if (c.answer == Answer::None) {
            EXPECT_EQ(screen->recommendAlert(), nullptr);
        } else {
            ASSERT_TRUE(screen->recommendAlert());
            EXPECT_EQ(screen->recommendAlert()->content(), "是否将ta推荐给我的粉丝?");
            c.answer == Answer::Yes ? screen->recommendAlert()->doneButtonClicked()
                                    : screen->recommendAlert()->cancelButtonClicked();
        }
        settle();

        // A connection cut before any reply may be tried once more by the network stack.
        ASSERT_GE(server.requestCount(), 1);
        const auto sent = server.lastRequest();
        EXPECT_EQ(sent.path, c.path);
        peers::FieldList fields{{"codeUser", personCode(2)}};
        if (!c.recommend.isNull()) fields.append({"isRecommend", c.recommend});
        EXPECT_EQ(sent.formFields, fields);
        EXPECT_EQ(screen->list()->rows().size(), c.rows);
        if (!c.button.isNull()) {
            ASSERT_EQ(screen->list()->rows().first(), person);
            auto* shown =
                qobject_cast<CellForUserCenterPersons*>(screen->list()->table()->cellForRow({0, 0}));
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->btnOperation()->title(), c.button);
        }
        EXPECT_EQ(me.numberAttentions, 10 + c.countChange);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(peer->follows(kMe, personCode(2)), c.followsAfter);
        clearToasts();
        nav.reset();
        flush();
    }
}

TEST_F(GXUserCenterPersonsTest, OwnRowHasNoFollowButton) {
    peer->follow(kMe, "20002", 1000);
    peer->follow(personCode(0), "20002", 1001);
    auto* screen = open(0, "20002");
    ASSERT_EQ(codes(screen), (QStringList{personCode(0), kMe}));
    auto* other = qobject_cast<CellForUserCenterPersons*>(screen->list()->table()->cellForRow({0, 0}));
    auto* own = qobject_cast<CellForUserCenterPersons*>(screen->list()->table()->cellForRow({0, 1}));
    ASSERT_TRUE(other && own);
    EXPECT_FALSE(other->btnOperation()->isHidden());
    EXPECT_TRUE(own->btnOperation()->isHidden());
    EXPECT_EQ(screen->title(), "Ta的粉丝");
}

// A row's avatar: downloaded into the avatar cache and kept in the person, shown from the cache for
// the next row with the same address, and never the previous person's once the row moved on.
TEST_F(GXUserCenterPersonsTest, RowAvatarsComeFromThePersonTheCacheOrADownload) {
    QImage red(8, 8, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    auto png = [](const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    server.reply("GET", "/avatars/red.png", Reply::raw(png(red), "image/png"));
    server.reply("GET", "/avatars/slow.png", Reply::raw(png(blue), "image/png").delay(300));
    auto person = [&](const QString& code, const QString& path) {
        auto p = std::make_shared<GXUserCenterPersonModel>();
        p->mdlCodeUser = code;
        p->mdlGender = "2";
        if (!path.isEmpty()) p->mdlUserPhotoUrl = server.baseUrl() + path;
        return p;
    };
    auto shows = [](CellForUserCenterPersons& cell, QRgb colour) {
        const QImage pixels = cell.imgvIcon()->image().pixels();  // a copy: image() is a temporary
        return !pixels.isNull() && pixels.pixel(0, 0) == colour;
    };
    CellForUserCenterPersons cell(QStringLiteral("personsCell"));

    // Downloaded: the girl's default avatar first, then the picture, kept in the person.
    const auto first = person("1", "/avatars/red.png");
    cell.loadPerson(first, false);
    EXPECT_FALSE(shows(cell, qRgb(255, 0, 0)));
    ASSERT_TRUE(spinUntil([&] { return !first->mdlUserPhotoData.isNull(); }));
    EXPECT_TRUE(shows(cell, qRgb(255, 0, 0)));
    // Another person with the same address: from the cache, at once, without a request.
    const int requests = server.requestCount();
    const auto second = person("2", "/avatars/red.png");
    cell.loadPerson(second, false);
    EXPECT_TRUE(shows(cell, qRgb(255, 0, 0)));
    EXPECT_FALSE(second->mdlUserPhotoData.isNull());
    EXPECT_EQ(server.requestCount(), requests);

    // A row that moves on while a download runs never shows the earlier person's picture.
    const auto slow = person("3", "/avatars/slow.png");
    cell.loadPerson(slow, false);
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/avatars/slow.png") > 0; }));
    const auto without = person("4", {});
    cell.loadPerson(without, false);
    const QImage placeholder = cell.imgvIcon()->image().pixels();
    // A second fetch of the same address, started after the row's, ends after it.
    QObject probe;
    bool probed = false;
    GXFileManager::loadImage(QUrl(slow->mdlUserPhotoUrl), GXFileManager::Folder::FileCache, &probe,
                             [&](const QImage&) { probed = true; });
    ASSERT_TRUE(spinUntil([&] { return probed; }));
    flush();
    EXPECT_EQ(cell.imgvIcon()->image().pixels(), placeholder);
    EXPECT_FALSE(shows(cell, qRgb(0, 0, 255)));
}

// A screen that goes while its page or its follow is on the way: the request is cancelled on the
// wire, nothing reaches the screen and the progress indicator goes with it.
TEST_F(GXUserCenterPersonsTest, ScreenGoneBeforeTheReplyGetsNothing) {
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {{"page", UserCenterPeer::kFanList}, {"follow", UserCenterPeer::kAddAttention}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeer();
        addFans(0, 3);
        pf::UserDefaults::standardUserDefaults().setBool(true, "recommendafterfollow");
        me.numberAttentions = 10;
        auto* screen = open(0);
        ASSERT_EQ(screen->list()->rows().size(), 3);
        server.reply("POST", c.path, Reply::ok(QJsonObject{{"list", QJsonArray{}}}).delay(3000));
        server.clearRecord();
        if (c.path == QLatin1String(UserCenterPeer::kFanList)) {
            auto* table = screen->list()->table();
            table->beginDragForTesting();
            table->dragToForTesting(QPointF(0, -70));
            table->endDragForTesting(false);
        } else {
            auto* cell = qobject_cast<CellForUserCenterPersons*>(screen->list()->table()->cellForRow({0, 0}));
            ASSERT_TRUE(cell);
            cell->btnOperation()->sendActions(pf::Control::TouchUpInside);
        }
        ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
        EXPECT_EQ(GXActivity::counter(), 1);
        QPointer<GXUserCenterPersonsViewController> watched(screen);
        nav.reset();
        flush();
        EXPECT_FALSE(watched);
        EXPECT_EQ(GXActivity::counter(), 0) << "the indicator goes with the screen";
        EXPECT_TRUE(spinUntil([&] { return server.droppedRequests().size() == 1; }))
            << "cancelled on the wire";
        EXPECT_EQ(me.numberAttentions, 10);
        EXPECT_EQ(toasts(), QStringList());
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
