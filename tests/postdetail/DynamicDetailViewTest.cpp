// The post detail body: the layout rules of its sections on models made here (mirrored own
// posts, empty title and text, pictures not yet loaded, GIF badges, participants, circle row,
// comment header, voted text), and its own requests against the local post peer: option checks
// and voting, the join button by relation and range with the refusal texts, comment paging
// beyond the bottom and deleting a comment down to a hidden header.
#include "emoji/GXEmojiLabel.h"
#include "feeditems/GXImgView.h"
#include "feeditems/GXVoteItemView.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"
#include "postmodels/CmtHeader.h"
#include "postmodels/CommentView.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::PostDetailPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// The signed-in user of these tests: SetUp puts this code in the session and the peer takes
// requests as coming from it. A post created by it is therefore the user's own and gets the
// mirrored header, and a comment written by it can be deleted.
constexpr char kBodyUser[] = "10001";

GXUser user(const QString& code, const QString& name) {
    GXUser u;
    u.setCode(code);
    u.setName(name);
    return u;
}

// Builds a post without the peer, carrying no title, text, pictures, circle or vote, so each test
// adds just the sections it checks. The name is made from the creator code: "20002" gives
// "同学20002", which the header test expects back for somebody else's post.
std::shared_ptr<GXDynamicDetail> model(const QString& creator) {
    auto detail = std::make_shared<GXDynamicDetail>();
    detail->postid = "p9";
    detail->creator.setCode(creator);
    detail->creator.setName("同学" + creator);
    detail->nameDepartment = "计算机学院";
    return detail;
}

// Two ways lead to a body. show() gives a hand-made model straight to a view in the window, for
// layout rules; open() pushes the real screen, which loads its post from the peer, for voting,
// joining and comments. Tests of the second kind wait with idle() after an action before they read
// the view or the server's record.
class DynamicDetailViewTest : public ::testing::Test {
protected:
    // The order matters: the server must be running before its base URL can go into the
    // configuration. If the start fails, the ASSERT skips the test body but TearDown still runs,
    // so it has to cope with members that were not set.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(kBodyUser);
        // The callback ignores the request and names the same user each time, so the peer's view
        // of who is asking does not depend on what the client sends.
        peer.install(server, [](const HttpTestServer::Request&) { return QString(kBodyUser); });
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    // Goes from the inside out: the screens, then the body, then the window that holds it, then
    // the application. The flush comes before the context is reset, so that late events and
    // deferred deletions still run while the context exists.
    void TearDown() override {
        nav.reset();
        delete body;
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
    }
    // Objects given to deleteLater() wait for a running event loop to come round, and spinning by
    // hand may leave them alive. Sending the DeferredDelete events explicitly makes the deletions
    // happen here, at a known point.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every request answered and its completion run.
    // A picture of the body for a look, when CAMPUS_SHOTS_DIR names a folder.
    static void saveShot(DynamicDetailView* view, const char* name) {
        const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
        if (folder.isEmpty()) return;
        // Pending layout is settled first, or the picture could show sections at their old places.
        view->layoutIfNeeded();
        // Saving does not create the folder, so a wrong path shows up as a test failure. With the
        // name "vote-single" the picture is written to vote-single.png in that folder.
        EXPECT_TRUE(pf::Render::toImage(view, 1).save(
            QStringLiteral("%1/%2.png").arg(folder, QString::fromLatin1(name))));
    }

    // A finger put down and lifted at a point of view (in its coordinates): the press and release
    // go to the part of view drawn there that takes touches, as on the screen. Returns that part.
    static QWidget* fingerOn(pf::View* view, const QPointF& local) {
        // childAt gives the deepest visible child under the point and passes over widgets that are
        // transparent for mouse events. That is how a label lying on a button can let the button
        // be found. With no child there, the view itself gets the touch.
        const QPoint at = local.toPoint();
        QWidget* target = view->childAt(at);
        if (!target) target = view;
        // The events carry positions in the coordinates of the widget that receives them, so the
        // point is converted from the view to the target.
        const QPoint p = target->mapFrom(view, at);
        QMouseEvent press(QEvent::MouseButtonPress, p, target->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          {});
        QCoreApplication::sendEvent(target, &press);
        // In a release event the set of buttons describes the state afterwards, hence NoButton
        // here, while the press has the left button in both places.
        QMouseEvent release(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), Qt::LeftButton,
                            Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &release);
        return target;
    }

    // Comment rows actually on the scroll view, whatever the view's own list says.
    static int commentRowsOnScreen(DynamicDetailView* view) {
        // Counted from the scroll view's children on purpose: a row removed from arrCmtView() but
        // left on the scroll view would go unnoticed if only the list were checked.
        int n = 0;
        for (pf::View* v : view->scrollView()->subviews())
            if (qobject_cast<CommentView*>(v)) ++n;
        return n;
    }

    // Waits until the HTTP queue has nothing running, nothing waiting and the activity counter is
    // back at zero; one of the three alone could be zero while work remains. The flush afterwards
    // carries out deletions that the completions asked for. A timeout is recorded as a failure,
    // but the test goes on.
    static void idle() {
        EXPECT_TRUE(spinUntil([] {
            return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0 &&
                   GXActivity::counter() == 0;
        }));
        flush();
    }
    // Replaces the previous body, so a pointer returned by an earlier call is dead after the next
    // one; tests assign the result anew. The body is 320 wide, from which the expected frames
    // follow. A null model is allowed and leaves the scroll view hidden.
    DynamicDetailView* show(const std::shared_ptr<GXDynamicDetail>& detail) {
        delete body;
        body = new DynamicDetailView(QRectF(0, 0, 320, 460));
        window->addSubview(body);
        body->setDynamicDetail(detail);
        return body;
    }
    // The body of the screen opened on a post of the peer.
    DynamicDetailView* open(const QString& postid) {
        auto* screen = new DynamicDetailController();
        // The post id has to be in place before view() is called below, as that is what brings the
        // screen up and lets it ask the peer for the post.
        screen->setInitpostid(postid);
        // A second open() in one test destroys the navigation controller of the first, so views
        // taken from the earlier screen should not be used any more.
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(screen, false);
        screen->view();
        idle();
        return screen->body();
    }
    // Reads the tips on the window and takes them off, so each call reports only those shown since
    // the last one. A test that expects a single toast relies on earlier ones having been
    // collected.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) {
                titles << tip->title();
                v->removeFromSuperview();
            }
        return titles;
    }
    // The least a post of the peer needs here. Options, circle and comments stay at their defaults
    // until a test sets them.
    static PostDetailPeer::Post post(const QString& creator) {
        PostDetailPeer::Post p;
        p.fields = QJsonObject{{"codeCreator", creator}, {"nameCreator", "同学"}, {"contentPost", "正文"}};
        return p;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testing_support::ManualClock clock;
    HttpTestServer server;
    PostDetailPeer peer;
    // Optional because it cannot be built with the fixture: its configuration needs the address of
    // a server that SetUp has yet to start.
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    // Clears itself when the view is destroyed by someone else, such as its parent window, so the
    // deletes in show() and TearDown then act on null.
    QPointer<DynamicDetailView> body;
};

// For somebody else's post the avatar is at the left, 10 from the edge, and the name starts at 10
// + 40 + 10 = 60. For an own post this is mirrored in the width of 320: the avatar is at 320 - 10
// - 40 = 270 and the name ends at 270 - 10 = 260.
TEST_F(DynamicDetailViewTest, OwnPostsMirrorTheHeader) {
    struct Case {
        const char* creator;
        // Also tells the two layouts apart in the checks below: a value above 10 means the
        // mirrored one.
        double avatarX;
        QString name;
        pf::TextAlignment department;
        pf::TextAlignment time;
    };
    const Case cases[] = {
        {"20002", 10, "同学20002", pf::TextAlignment::Left, pf::TextAlignment::Right},
        {kBodyUser, 270, "我", pf::TextAlignment::Right, pf::TextAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creator);
        DynamicDetailView* view = show(model(c.creator));
        EXPECT_EQ(view->avatarView()->frame(), QRectF(c.avatarX, 10, 40, 40));
        EXPECT_EQ(view->nameLabel()->text(), c.name);
        EXPECT_EQ(view->departmentLabel()->textAlignment(), c.department);
        EXPECT_EQ(view->timeLabel()->textAlignment(), c.time);
        const QRectF name = view->nameLabel()->frame();
        if (c.avatarX > 10) {
            EXPECT_DOUBLE_EQ(name.right(), 260);
            // The split line keeps clear of the avatar's side: it starts at 10 when the avatar is
            // on the right and at 60, past the avatar, when it is on the left.
            EXPECT_EQ(view->topSplitLine()->frame().left(), 10);
        } else {
            EXPECT_DOUBLE_EQ(name.left(), 60);
            EXPECT_EQ(view->topSplitLine()->frame().left(), 60);
        }
        EXPECT_EQ(view->topSplitLine()->frame().top(), 49);
    }
    // Without a model there is nothing to lay out, and the whole scroll view is hidden.
    EXPECT_EQ(show(nullptr)->scrollView()->isHidden(), true);
}

// Runs three layouts: a post with hardly anything in it, a full one, and the full one again with
// only its type changed, so the last difference can come from nothing but the type.
TEST_F(DynamicDetailViewTest, SectionsFollowEachOtherByTheirRules) {
    // No title or text: the first picture 10 below the avatar, laid out 90 x 70 until it loads;
    // an upper-case ".GIF" gets the badge; a picture without an address gets neither badge nor
    // download.
    auto detail = model("20002");
    // An empty string leaves urlMed unset, which makes a picture without an address.
    auto poster = [](const QString& url) {
        auto image = std::make_shared<GXNetImage>();
        if (!url.isEmpty()) image->urlMed = QUrl(url);
        return image;
    };
    detail->arrPoster = {poster(server.baseUrl() + "/fs/slow.GIF"), poster({})};
    // The download fails, so the picture has no size of its own to take and the placeholder frames
    // stay valid.
    server.reply("GET", "/fs/slow.GIF", Reply::withStatus(404));
    detail->countComments = 0;
    DynamicDetailView* view = show(detail);
    ASSERT_EQ(view->pictureViews().size(), 2);
    // The avatar ends at 50, so the first picture starts at 60. It is 70 high, and another gap of
    // 10 puts the second at 60 + 70 + 10 = 140.
    EXPECT_EQ(view->pictureViews()[0]->frame(), QRectF(10, 60, 90, 70));
    EXPECT_EQ(view->pictureViews()[1]->frame(), QRectF(10, 140, 90, 70));
    EXPECT_EQ(view->gifBadges().size(), 1);
    EXPECT_EQ(view->gifBadges()[0]->superview(), view->pictureViews()[0]);
    // Checked before the event loop runs again, while the one picture with an address is still
    // being fetched.
    EXPECT_EQ(view->runningDownloads(), 1);
    EXPECT_TRUE(view->commentHeader()->isHidden());
    // No circle: no row, no join button; the empty participants box 10 below the source badge.
    EXPECT_TRUE(view->joinButton()->isHidden());
    EXPECT_EQ(view->participantsStrip()->frame().top(), view->sourceBadge()->frame().bottom() + 10);
    EXPECT_FALSE(view->emptyParticipants()->isHidden());
    EXPECT_EQ(view->emptyParticipantsLabel()->text(), "还没有人留下足迹");
    // Lets the failing download finish before the next show() deletes the body that started it.
    idle();

    // A post people join: four avatars of six and the more button in the fifth place; a circle;
    // a vote already answered; three comments under their header.
    auto full = model("20002");
    full->titlePost = "标题";
    full->contentPost = "正文";
    full->typePost = "2";
    // More people than there is room for. Places are 45 apart starting at 10, so the fourth avatar
    // is at 10 + 3 * 45 = 145 and the more button takes the fifth place at 10 + 4 * 45 = 190.
    for (int i = 0; i < 6; ++i) full->arrJoined.append(user(QString::number(30000 + i), "参与者"));
    full->urlMoreJoin = QUrl(server.baseUrl() + "/more");
    GXCircle circle;
    circle.circleid = "c1";
    circle.name = "摄影爱好者";
    full->circle = circle;
    // "0" stands for joined, contrary to what one might expect from the name: the join button is
    // expected to be selected below.
    full->isJoin = "0";
    full->voteType = 2;
    for (const auto& [id, desc] : {std::pair{"v1", "爬山"}, {"v2", "看电影"}, {"v3", "自习"}}) {
        GXVoteItem option;
        option.setVoteItemid(id);
        option.setDesc(desc);
        full->arrVoteItem.append(option);
    }
    // The voted text follows the order of this list and not that of the options, and leaves out
    // ids without an option. So v3, v9, v1 becomes "自习,爬山": v3 first, v9 dropped, v1 last.
    full->arrItemVoted = {GXVoteItem::withId("v3"), GXVoteItem::withId("v9"), GXVoteItem::withId("v1")};
    full->countComments = 3;
    for (int i = 0; i < 3; ++i) {
        auto comment = std::make_shared<GXComment>();
        comment->cmtid = QString("c%1").arg(i);
        comment->content = "评论";
        full->arrComment.append(comment);
    }
    view = show(full);
    EXPECT_EQ(view->titleLabel()->frame().top(), 60);
    EXPECT_EQ(view->textLabel()->frame().top(), view->titleLabel()->frame().bottom() + 10);
    ASSERT_EQ(view->participantViews().size(), 4);
    EXPECT_EQ(view->participantViews()[3]->frame().left(), 10 + 45 * 3);
    EXPECT_FALSE(view->moreParticipantsButton()->isHidden());
    EXPECT_EQ(view->moreParticipantsButton()->frame().left(), 190);
    EXPECT_TRUE(view->emptyParticipants()->isHidden());
    EXPECT_FALSE(view->joinButton()->isHidden());
    EXPECT_TRUE(view->joinButton()->isSelected());
    // Right-aligned in the row of the circle: 320 - 10 - 40 = 270, with the same top as the
    // circle's background.
    EXPECT_EQ(view->joinButton()->frame(), QRectF(270, view->circleBackground()->frame().top(), 40, 40));
    EXPECT_EQ(view->circleBackground()->frame().top(), view->sourceBadge()->frame().bottom() + 10);
    // An answered vote shows the voted text in place of the button, and its options have no checks
    // to touch.
    EXPECT_TRUE(view->voteButton()->isHidden());
    EXPECT_FALSE(view->votedLabel()->isHidden());
    EXPECT_EQ(view->votedLabel()->text(), "您已投票: \"自习,爬山\"");
    EXPECT_TRUE(view->voteChecks().isEmpty());
    EXPECT_EQ(view->commentHeaderLabel()->text(), "评论(3)");
    ASSERT_EQ(view->arrCmtView().size(), 3);
    EXPECT_EQ(view->arrCmtView()[0]->frame().top(), view->commentHeader()->frame().bottom());
    EXPECT_FALSE(view->arrCmtView()[1]->ivSplit()->isHidden());
    // The split line separates rows, so the last row has none; the middle one keeps it.
    EXPECT_TRUE(view->arrCmtView()[2]->ivSplit()->isHidden());
    EXPECT_EQ(view->scrollView()->contentSize().height(), view->arrCmtView()[2]->frame().bottom());

    // Participants of a post of another type take no room at all.
    full->typePost = "1";
    // The six joined people and the address for more are still in the model, so the strip is empty
    // because of the type alone.
    view = show(full);
    EXPECT_EQ(view->participantsStrip()->frame().height(), 0);
    EXPECT_TRUE(view->participantViews().isEmpty());
    EXPECT_TRUE(view->moreParticipantsButton()->isHidden());
}

TEST_F(DynamicDetailViewTest, PicturesTakeTheirSizeOnceDownloaded) {
    // Wider than the content, so it must shrink: 300 / 640 = 0.46875, and 480 * 0.46875 = 225, the
    // height expected once it has loaded.
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    server.reply("GET", "/fs/big.png", Reply::raw(bytes, "image/png"));
    auto detail = model("20002");
    auto poster = std::make_shared<GXNetImage>();
    poster->urlMed = server.url("/fs/big.png");
    detail->arrPoster = {poster};
    DynamicDetailView* view = show(detail);
    // Nothing has spun the event loop since show(), so the picture cannot have arrived and the
    // placeholder size must still be there.
    EXPECT_EQ(view->pictureViews()[0]->frame().size(), QSizeF(90, 70));
    EXPECT_TRUE(spinUntil([view] { return view->runningDownloads() == 0; }));
    // The download count may reach zero before the new layout has been done; the flush gives it
    // the chance to run.
    flush();
    // Scaled down by one factor to the content width (300), never enlarged.
    EXPECT_EQ(view->pictureViews()[0]->frame(), QRectF(10, 60, 300, 225));
    EXPECT_EQ(server.requestCount("/fs/big.png"), 1);
    // A second body finds it in the file cache.
    view = show(detail);
    // The full size is there at once, without spinning and with no download running, so the
    // picture did not come over the network this time.
    EXPECT_EQ(view->pictureViews()[0]->frame().size(), QSizeF(300, 225));
    EXPECT_EQ(view->runningDownloads(), 0);
}

// Follows two votes from the first touch to what the peer has stored. With type 1 a new choice
// replaces the old one; with type 2 choices add up.
TEST_F(DynamicDetailViewTest, VotesCheckByTheRuleAndSendIdsInOrder) {
    PostDetailPeer::Post single = post("20003");
    single.voteType = 1;
    single.voteOptions = {{"v11", "一食堂"}, {"v12", "二食堂"}};
    peer.addPost("single", single);
    PostDetailPeer::Post multiple = post("20004");
    multiple.voteType = 2;
    multiple.voteOptions = {{"v21", "爬山"}, {"v22", "看电影"}};
    peer.addPost("multiple", multiple);

    DynamicDetailView* view = open("single");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->voteChecks().size(), 2);
    // Each option's own button covers the whole option: radio buttons for a single choice.
    for (int i = 0; i < 2; ++i) {
        GXVoteItemView* option = view->voteViews()[i];
        EXPECT_EQ(view->voteChecks()[i], option->btnVote());
        EXPECT_EQ(option->btnVote()->frame(), option->bounds());
        EXPECT_FALSE(option->btnVote()->isHidden());
        // Compared by pixels, as the button offers the image itself and not the name it was loaded
        // under.
        EXPECT_EQ(option->btnVote()->image().pixels(),
                  pf::Image::named(QStringLiteral("com_radiobox_normal")).pixels());
        EXPECT_EQ(option->labStatistic()->textColor(), QColor(0x54, 0x5b, 0x5e));
    }
    // With nothing checked the button only shows a toast, and the record proves that no vote was
    // sent. Reading the toast here also keeps it out of the check after the real vote.
    view->voteButton()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(toasts(), QStringList{"请选择一项!"});
    EXPECT_EQ(server.requestCount(PostDetailPeer::kVote), 0);
    // A finger anywhere on an option takes it: on its words, on its figures.
    GXVoteItemView* first = view->voteViews()[0];
    GXVoteItemView* second = view->voteViews()[1];
    // The point is in the middle of a label, yet the widget that gets the touch must be the
    // option's button; if the label caught it, the returned widget would differ.
    EXPECT_EQ(fingerOn(first, first->labDesc()->frame().center()), first->btnVote());
    EXPECT_TRUE(view->isVoteItemChecked(0));
    EXPECT_EQ(fingerOn(second, second->labStatistic()->frame().center()), second->btnVote());
    // Taking the second option has released the first, which is the single-choice rule.
    EXPECT_FALSE(view->isVoteItemChecked(0));
    EXPECT_TRUE(view->voteChecks()[1]->isSelected());
    view->voteChecks()[1]->sendActions(pf::Control::TouchUpInside);  // the only checked one stays
    EXPECT_TRUE(view->isVoteItemChecked(1));
    saveShot(view, "vote-single");
    view->voteButton()->sendActions(pf::Control::TouchUpInside);
    idle();
    // value(0) gives an empty request when none was recorded, so a vote that was not sent fails
    // this comparison instead of reading past the end of the list.
    EXPECT_EQ(server.requests(PostDetailPeer::kVote).value(0).formField("idVoteItem"), "v12");
    EXPECT_EQ(toasts(), QStringList{"投票成功"});
    EXPECT_EQ(view->votedLabel()->text(), "您已投票: \"二食堂\"");
    EXPECT_TRUE(view->voteButton()->isHidden());
    EXPECT_TRUE(view->voteChecks().isEmpty());

    view = open("multiple");
    ASSERT_EQ(view->voteChecks().size(), 2);
    EXPECT_EQ(view->voteViews()[0]->btnVote()->image().pixels(),
              pf::Image::named(QStringLiteral("com_checkbox_normal")).pixels());
    // Checked in reverse, second option first. The ids must still go out as "v21,v22", in the
    // order of the options and not of the touches.
    view->voteChecks()[1]->sendActions(pf::Control::TouchUpInside);
    view->voteChecks()[0]->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(view->voteChecks()[0]->isSelected());
    EXPECT_TRUE(view->voteChecks()[1]->isSelected());
    saveShot(view, "vote-multiple");
    view->voteButton()->sendActions(pf::Control::TouchUpInside);
    idle();
    // Index 1, because the record was not cleared and the single-choice vote above is at index 0.
    EXPECT_EQ(server.requests(PostDetailPeer::kVote).value(1).formField("idVoteItem"), "v21,v22");
    EXPECT_EQ(peer.votesOf("multiple", kBodyUser), (QStringList{"v21", "v22"}));
}

// Each row of the table sets up one circle, opens the post afresh, touches the button if it takes
// touches, and compares four results: the toasts, the number of join requests, the button's title
// and the notification.
TEST_F(DynamicDetailViewTest, TheJoinButtonByRelationAndRange) {
    struct Case {
        const char* name;
        int range;
        QStringList members;
        QStringList blacklisted;
        // What the peer answers to a join: a type and optional words. With empty words the toast
        // comes from the type; with words, such as type 4 and "满了", the words are shown instead.
        std::optional<std::pair<int, QString>> refusal;
        QStringList toasts;
        // Join requests that reach the server. Being blacklisted or a range of 2 is dealt with
        // before sending and gives 0, while a refusal is the peer's answer and so still counts 1.
        int joins;
        QString title;
        QString notified;  // relation carried by "joinquitcircle"; empty: none
    };
    const Case cases[] = {
        {"public: joined", 1, {}, {}, std::nullopt, {"加入圈子成功"}, 1, "已加入", "0"},
        {"by application: nothing sent", 2, {}, {}, std::nullopt, {}, 0, {}, {}},
        {"blacklisted", 1, {}, {kBodyUser}, std::nullopt, {"您已经被圈主拉黑, 不能加入圈子"}, 0, {}, {}},
        {"member: ignores touches", 1, {kBodyUser}, {}, std::nullopt, {}, 0, "已加入", {}},
        {"refused, type 1", 1, {}, {}, std::pair{1, QString()}, {"该圈子已被删除，无法加入"}, 1, {}, {}},
        {"refused, type 2", 1, {}, {}, std::pair{2, QString()}, {"只有学校认证用户才能加入"}, 1, {}, {}},
        {"refused, type 3",
         1,
         {},
         {},
         std::pair{3, QString()},
         {"只有圈主的互粉好友才能加入该圈子"},
         1,
         {},
         {}},
        {"refused, type 4",
         1,
         {},
         {},
         std::pair{4, QString()},
         {"该圈子已超出人数限制，无法加入"},
         1,
         {},
         {}},
        {"refused, type 4 with words", 1, {}, {}, std::pair{4, QString("满了")}, {"满了"}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostDetailPeer::Post p = post("20002");
        p.circleId = "c1";
        p.rangeCircle = c.range;
        // The creator runs the circle, so the signed-in user is a plain outsider unless the case
        // lists them as a member or as blacklisted.
        p.moderators = {"20002"};
        p.members = c.members;
        p.blacklisted = c.blacklisted;
        p.joinRefusal = c.refusal;
        peer.addPost("circle", p);
        // The server is shared by the cases of this loop; without clearing, the request counts
        // would add up from one case to the next.
        server.clearRecord();
        QStringList notified;
        // The callback writes to a variable local to this round of the loop, so the observer is
        // removed below before that variable goes away. It also keeps later rounds from notifying
        // twice.
        pf::NotificationCenter::defaultCenter().addObserver(
            window.get(), QStringLiteral("joinquitcircle"), nullptr, [&](const pf::Notification& n) {
                notified << n.userInfo.value("relation").toString() + "/" +
                                n.userInfo.value("circleid").toString();
            });
        DynamicDetailView* view = open("circle");
        ASSERT_TRUE(view);
        // sendActions fires the button directly, so the test itself has to respect a button that
        // does not take touches, as for a member.
        if (view->joinButton()->isUserInteractionEnabled())
            view->joinButton()->sendActions(pf::Control::TouchUpInside);
        idle();
        pf::NotificationCenter::defaultCenter().removeObserver(window.get());
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(server.requestCount(PostDetailPeer::kJoinCircle), c.joins);
        EXPECT_EQ(view->joinButton()->title(), c.title);
        // Relation and circle id are joined by a slash, so a successful join must give exactly one
        // "0/c1"; other cases must post nothing.
        EXPECT_EQ(notified, c.notified.isEmpty() ? QStringList() : QStringList{c.notified + "/c1"});
    }
}

// The 45 comments arrive as 20 with the post, 20 more on the first pull and the last 5 on the
// second. Comment 45 has the latest time and is the user's own, which puts it in the first row,
// ready to be deleted.
TEST_F(DynamicDetailViewTest, CommentsPageBeyondTheBottomAndDeletionLowersTheCount) {
    PostDetailPeer::Post p = post("20002");
    for (int i = 1; i <= 45; ++i)
        p.comments.append({QString("c%1").arg(i),
                           i == 45 ? QString(kBodyUser) : "20003",
                           "n",
                           QString("评论%1").arg(i),
                           1000 + i,
                           {},
                           {},
                           {}});
    peer.addPost("long", p);
    DynamicDetailView* view = open("long");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->arrCmtView().size(), 20);
    EXPECT_EQ(view->commentHeaderLabel()->text(), "评论(45)");
    // Rows make their parts only when they come within a screen of the shown part.
    EXPECT_TRUE(view->arrCmtView().first()->isBuilt());
    EXPECT_FALSE(view->arrCmtView().last()->isBuilt());
    const auto pullBeyond = [view] {
        pf::ScrollView* scroll = view->scrollView();
        // The furthest offset at which the content still fills the view. Dragging 30 past it is
        // what asks for the next page.
        const double end = scroll->contentSize().height() - scroll->bounds().height();
        scroll->beginDragForTesting();
        scroll->dragToForTesting(QPointF(0, end + 30));
        scroll->endDragForTesting(false);
        idle();
    };
    pullBeyond();
    EXPECT_TRUE(view->arrCmtView()[19]->isBuilt());
    EXPECT_EQ(view->arrCmtView().size(), 40);
    EXPECT_EQ(view->dynamicDetail()->arrComment.size(), 40);
    // With 40 of 45 loaded the end is not yet known; only the page with the last five sets the
    // flag.
    EXPECT_FALSE(view->hasNoMoreComments());
    pullBeyond();
    EXPECT_EQ(view->arrCmtView().size(), 45);
    EXPECT_TRUE(view->hasNoMoreComments());
    EXPECT_FALSE(view->isLoadingMore());
    EXPECT_EQ(view->commentHeaderLabel()->text(), "评论(45)");  // paging leaves the count
    // With the end reached, another pull must send nothing: the count stays at the two requests of
    // the earlier pulls, the first 20 having come with the post.
    pullBeyond();
    EXPECT_EQ(server.requestCount(PostDetailPeer::kMoreComments), 2);

    // The newest comment is the user's own (first row, newest first).
    CommentView* own = view->arrCmtView()[0];
    ASSERT_TRUE(own->comment()->isMine());
    // Calls the handler directly, without going through a menu on the row.
    view->didSelectDeleteComment(own);
    idle();
    EXPECT_EQ(toasts(), QStringList{"评论已删除"});
    // The deletion has to show in several places that could drift apart: the view's list, the rows
    // on the scroll view, the model's count, the header text and the peer's own store.
    EXPECT_EQ(view->arrCmtView().size(), 44);
    EXPECT_EQ(commentRowsOnScreen(view), 44);
    EXPECT_EQ(view->dynamicDetail()->countComments, 44);
    EXPECT_EQ(view->commentHeaderLabel()->text(), "评论(44)");
    EXPECT_EQ(peer.commentCount("long"), 44);
}

TEST_F(DynamicDetailViewTest, DeletingTheLastCommentHidesTheHeader) {
    PostDetailPeer::Post p = post("20002");
    p.comments.append({"c1", kBodyUser, "我", "唯一的评论", 1001, {}, {}, {}});
    peer.addPost("one", p);
    DynamicDetailView* view = open("one");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->arrCmtView().size(), 1);
    EXPECT_FALSE(view->commentHeader()->isHidden());
    // Taken before the deletion, which empties the list. As a QPointer it turns null if the row is
    // destroyed, so the check below accepts either a destroyed row or one merely taken off its
    // parent.
    QPointer<CommentView> deleted = view->arrCmtView()[0];
    view->didSelectDeleteComment(deleted);
    idle();
    EXPECT_TRUE(view->arrCmtView().isEmpty());
    // The deleted row leaves the screen too: no row is left to tap or to offer "删除评论" again.
    EXPECT_EQ(commentRowsOnScreen(view), 0);
    EXPECT_TRUE(deleted.isNull() || !deleted->superview());
    EXPECT_TRUE(view->commentHeader()->isHidden());
    EXPECT_TRUE(view->commentHeaderLabel()->isHidden());
    // Though hidden, the header still marks where the content ends; no height is left over from
    // the removed row.
    EXPECT_EQ(view->scrollView()->contentSize().height(), view->commentHeader()->frame().bottom());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
