// The subject page against a local community server: what it asks, the order switch, comment
// paging, the review rows, body links, favourites, deleting a comment and sharing.
#include "HomeTestSupport.h"

#include "platform/Render.h"

#include "home/GXCullingSubjectController.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "postmodels/CommentView.h"
#include "posts/sendCommentController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "router/ObjectLink.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"

#include "peers/PostComposerPeer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Request counts are kept per path, so the first load and each later reload of the comments add to
// the same kDetails count. That is why the tests wait for a second, third or fourth kDetails
// request.
const QString kDetails = "/sid/subjectService/vid/details";
const QString kMore = "/sid/subjectService/vid/moreComments";

// Ids and timestamps follow the index, not the position in the list: comments(7, 15) gives c15 to
// c21 with timestamps 1015 to 1021, so it continues comments(15) without a gap or a repeat. Only
// index 0 is written by "me"; a list that starts later holds no comment of that user.
QJsonArray comments(int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"idComment", QString("c%1").arg(i)},
                                {"codeUser", i == 0 ? "me" : "u"},
                                {"nameUser", "u"},
                                {"commContent", "hi"},
                                {"timestamp", QString::number(1000 + i)}});
    return list;
}

// The total and the list come from the same number, so the heading and the rows can be checked
// against each other. nextPage and moreContentList are left out entirely unless asked for, so a
// plain subjectJson(n) describes a subject with one page of comments and nothing behind the "more"
// button.
QJsonObject subjectJson(int commentCount, bool more = false, const QString& nextPage = {}) {
    QJsonObject comment{{"numComment", commentCount}, {"commentList", comments(commentCount)}};
    if (!nextPage.isEmpty()) comment.insert("nextPage", nextPage);
    QJsonObject s{
        {"subjectTitle", "校园专题"},
        {"contentList", QJsonArray{QJsonObject{{"contentType", 1}, {"contentValue", "<p>body</p>"}}}},
        {"wonderfulList", QJsonArray{QJsonObject{{"titleSubject", "往期"}, {"idSubject", "7"}}}},
        {"comment", comment}};
    if (more)
        s.insert("moreContentList",
                 QJsonArray{QJsonObject{{"contentType", 1}, {"contentValue", "<p>more</p>"}}});
    return s;
}

// Each test scripts the server's replies, opens a page with open(), acts on its controls and then
// reads three records: the server's requests, the toasts and the screens in opened. A reply set
// later for the same path takes the place of the earlier one, which is how a test changes the
// server's mind midway.
class GXCullingSubjectControllerTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        ShareSheet::resetForTesting();
        // The registered screens are stubs: each notes its name and values in opened and returns a
        // bare controller. A test can therefore tell a screen opened through the registry from a
        // real controller pushed directly. The name is copied into the lambda because the loop
        // variable is gone by the time a screen opens.
        for (const char* name : {"DynamicDetailController", "GXCullingSubjectController"}) {
            const QString screen = name;
            GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
                opened.append({screen, values});
                return new pf::ViewController();
            });
        }
        nav = new pf::NavigationController(new pf::ViewController());
        window->setRootViewController(nav);
    }
    // The window lets go of nav before nav is deleted, so it never holds a deleted root. The
    // registry is emptied because its lambdas capture this fixture, which does not outlive the
    // test.
    void TearDown() override {
        window->setRootViewController(nullptr);
        delete nav;
        GXScreenRegistry::resetForTesting();
        HomeServerTest::TearDown();
    }
    // Source and object id are set before view() is called, because asking for the view starts the
    // first load and the request carries them. The wait needs both a recorded request and an
    // activity counter back at 0. It is an EXPECT since ASSERT macros only work in functions
    // returning void.
    GXCullingSubjectController* open(const QString& source = {}, const QString& objectid = {}) {
        page = new GXCullingSubjectController();
        page->setSubjectid("42");
        page->setSource(source);
        page->setObjectid(objectid);
        nav->pushViewController(page, false);
        page->view();
        EXPECT_TRUE(testing_support::spinUntil(
            [&] { return server.requestCount(kDetails) >= 1 && GXActivity::counter() == 0; }));
        return page;
    }
    // The count is the total since the record was last cleared, not the number of new requests,
    // and more than count also passes. Where exactly that many are allowed, the test checks
    // requestCount() again afterwards. Waiting for the activity counter as well keeps the test
    // from reading the page while a load is still running.
    bool waitFor(const QString& path, int count) {
        return testing_support::spinUntil(
            [&] { return server.requestCount(path) >= count && GXActivity::counter() == 0; });
    }

    pf::NavigationController* nav = nullptr;
    // The page opened last. Nothing resets it when the page is popped, so a test that needs to
    // know whether the page still exists holds a QPointer of its own.
    GXCullingSubjectController* page = nullptr;
    // Screens opened through the registry, oldest first, with the values they were given. Stubs
    // added inside a test write here too.
    QList<QPair<QString, QVariantMap>> opened;
};

TEST_F(GXCullingSubjectControllerTest, FirstLoadAsksInReverseOrderAndTheSwitchReloadsOnlyComments) {
    struct Case {
        QString source;
        QString objectid;
        peers::FieldList fields;
    };
    // The second case expects neither source nor idObject among the fields: an empty value has to
    // be left out of the request, not sent as an empty string.
    const Case cases[] = {
        {"1",
         "p9",
         {{"idSubject", "42"}, {"source", "1"}, {"idObject", "p9"}, {"modeView", "0"}, {"forwardFlag", "1"}}},
        {"", "", {{"idSubject", "42"}, {"modeView", "0"}, {"forwardFlag", "1"}}},
    };
    server.reply("POST", kDetails, Reply::ok(subjectJson(3)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // With the record cleared, open() waits for this case's own request and lastRequest()
        // cannot be the previous case's.
        server.clearRecord();
        open(c.source, c.objectid);
        EXPECT_EQ(server.lastRequest().formFields, c.fields);
        nav->popToRootViewController(false);
    }
    QJsonObject withAuthors = subjectJson(3);
    // The middle author has no name. The expected text shows that such an entry is skipped whole,
    // without a stray "@", and that each name shown brings its own "; ", including the last.
    withAuthors.insert("authorList", QJsonArray{QJsonObject{{"nameUser", "甲"}}, QJsonObject{},
                                                QJsonObject{{"nameUser", "乙"}}});
    server.reply("POST", kDetails, Reply::ok(withAuthors));
    open();
    EXPECT_EQ(page->subjectView()->labAuthor()->text(), "作者: @甲; @乙; ");
    // The title names the order a tap would switch to, not the one in use: the page has loaded
    // with modeView 0 and offers the forward order. After the tap modeView is 1 and the title
    // offers the reverse order.
    EXPECT_EQ(page->btnSorted()->title(), "正序查看");
    EXPECT_FALSE(page->bottomBar()->isHidden());
    EXPECT_EQ(page->subjectView()->labCmtTitle()->text(), "评论(3)");
    {
        const QImage shot = pf::Render::toImage(page->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "subject");
    }
    // The reply changes both the title and the number of comments. Only the number may show up on
    // the page, which proves that the switch takes the comments from a full details reply and
    // ignores the rest.
    QJsonObject changed = subjectJson(5);
    changed.insert("subjectTitle", "another title");
    server.reply("POST", kDetails, Reply::ok(changed));
    page->btnSorted()->sendActions(pf::Control::TouchUpInside);
    // The third request since the last clearRecord(): one from the second case, one from the
    // open() after the loop and one from this tap.
    ASSERT_TRUE(waitFor(kDetails, 3));
    EXPECT_EQ(server.lastRequest().formField("modeView"), "1");
    EXPECT_EQ(page->btnSorted()->title(), "倒序查看");
    EXPECT_EQ(page->subjectView()->labTitle()->text(), "校园专题");  // the body stays
    EXPECT_EQ(page->subjectView()->labCmtTitle()->text(), "评论(5)");

    // Without comments the order cannot be switched.
    server.reply("POST", kDetails, Reply::ok(subjectJson(0)));
    // This tap is still allowed, since five comments are showing; it is the empty reply to it that
    // disables the button and hides the heading.
    page->btnSorted()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitFor(kDetails, 4));
    EXPECT_FALSE(page->btnSorted()->isEnabled());
    EXPECT_TRUE(page->subjectView()->labCmtTitle()->isHidden());
}

// The body is shown as text; its pictures (web addresses only) come through the file cache, once
// each, and make the body as tall as they are.
TEST_F(GXCullingSubjectControllerTest, BodyPicturesLoadAndTheBodyGrowsWithThem) {
    server.reply("GET", "/pics/body.png", home_test::pngReply(300, 400, Qt::red));
    server.reply("GET", "/pics/other.png", home_test::pngReply(10, 10, Qt::blue));
    // insert() replaces the contentList that subjectJson() put in. In the entries below, type 1
    // carries markup and type 2 the address of a picture.
    QJsonObject s = subjectJson(0);
    s.insert(
        "contentList",
        QJsonArray{QJsonObject{{"contentType", 1}, {"contentValue", "<p>body</p>"}},
                   QJsonObject{{"contentType", 2}, {"contentValue", server.baseUrl() + "/pics/body.png"}},
                   QJsonObject{{"contentType", 2}, {"contentValue", "ftp://127.0.0.1/pics/other.png"}}});
    server.reply("POST", kDetails, Reply::ok(s));
    open();
    pf::WebView* body = page->subjectView()->webview();
    // The picture's arrival and the new layout are separate steps, so the height gets a wait of
    // its own. The limit of 300 lies well under the picture's height, which leaves room for
    // narrowing, yet far above what one line of text needs.
    ASSERT_TRUE(waitFor("/pics/body.png", 1));
    // 300 x 400 points narrowed to the body's width: some 400 points taller than the text alone.
    ASSERT_TRUE(testing_support::spinUntil([&] { return body->frame().height() > 300; }))
        << "body height " << body->frame().height();
    // An unwanted second request could only show up later, so the event loop runs once more before
    // the exact counts are checked.
    testing_support::spin();
    EXPECT_EQ(server.requestCount("/pics/body.png"), 1);
    EXPECT_EQ(server.requestCount("/pics/other.png"), 0);
}

TEST_F(GXCullingSubjectControllerTest, NextCommentPagesFollowThePageOrder) {
    // Fifteen comments, c0 to c14, and the address of the next page. The server is scripted for
    // the bare path kMore, and the part after "?" is checked separately as the request's query.
    server.reply("POST", kDetails,
                 Reply::ok(subjectJson(15, false, "/sid/subjectService/vid/moreComments?p=2")));
    server.reply("POST", kMore, Reply::ok(QJsonObject{{"commentList", comments(7, 15)}}));
    open();
    CullingSubjectView* view = page->subjectView();
    ASSERT_EQ(view->commentRows().size(), 15);
    EXPECT_FALSE(view->reachedLastCommentPage());
    // Content height less frame height is the furthest offset at which the list still fills the
    // frame; 5 more pulls it past the end, which asks for the next page.
    auto pastTheEnd = [&] {
        pf::ScrollView* scroll = view->scroll();
        scroll->setContentOffset(QPointF(0, scroll->contentSize().height() - scroll->frame().height() + 5));
    };
    pastTheEnd();
    ASSERT_TRUE(waitFor(kMore, 1));
    // The request must keep the query from nextPage and the current order, and name the last
    // comment held: c14, whose timestamp is 1000 + 14 = 1014.
    const auto request = server.requests(kMore).first();
    EXPECT_EQ(request.query, "p=2");
    EXPECT_EQ(request.formFields,
              (peers::FieldList{{"idSubject", "42"}, {"modeView", "0"}, {"timestamp", "1014"}}));
    ASSERT_EQ(view->commentRows().size(), 22);
    // The next page's comments came as models, after the first page's.
    const auto& rows = view->comments()->rows();
    ASSERT_EQ(rows.size(), 22);
    // Models and rows are two lists that must stay in step: index i has to be the same comment in
    // both, or an action on a row would reach another comment. 15 + 7 gives the 22 entries, c0 to
    // c21.
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(rows.at(i)->cmtid, QString("c%1").arg(i));
        EXPECT_EQ(view->commentRows().at(i)->comment()->cmtid, QString("c%1").arg(i));
    }
    EXPECT_EQ(rows.last()->content, "hi");
    EXPECT_TRUE(view->reachedLastCommentPage());  // 7 entries and no next page
    // The same pull that loaded a page before must now send nothing, so there is no request to
    // wait for; the test lets events run and checks that the count is still 1.
    pastTheEnd();
    testing_support::spin();
    EXPECT_EQ(server.requestCount(kMore), 1);
}

// The page scrolls as the comment list's table. A next page that fails says so once (a refusal
// says nothing) and leaves the rows and the paging; a comment deleted meanwhile stays gone once
// the next page comes, which follows the comments left.
TEST_F(GXCullingSubjectControllerTest, AFailedNextPageKeepsThePagingAndADeletedCommentStaysGone) {
    server.reply("POST", kDetails,
                 Reply::ok(subjectJson(15, false, "/sid/subjectService/vid/moreComments?p=2")));
    server.reply("POST", "/sid/subjectService/vid/delComment", Reply::ok());
    open();
    CullingSubjectView* view = page->subjectView();
    EXPECT_EQ(view->scroll(), view->comments()->table());
    // Pulled past the end, then back at the end as the finger lets go.
    auto pastTheEnd = [&] {
        pf::ScrollView* scroll = view->scroll();
        const double end = scroll->contentSize().height() - scroll->frame().height();
        scroll->setContentOffset(QPointF(0, end + 5));
        scroll->setContentOffset(QPointF(0, end));
    };
    struct Case {
        Reply reply;
        QStringList toasts;
    };
    // A dropped connection and a status 500 share one network message. The third reply arrives in
    // order but refuses, and its text must not be shown.
    const Case cases[] = {{Reply::dropped(), {"网络异常, 请稍后再试"}},
                          {Reply::withStatus(500), {"网络异常, 请稍后再试"}},
                          {Reply::envelope(0, 1, "拒绝"), {}}};
    // The count after each case becomes the base for the next, because the number of requests a
    // case makes is not fixed.
    int asked = 0;
    // Toasts pile up during the test, so mid(shown) picks out those added by the current case.
    int shown = static_cast<int>(toasts().size());
    for (const Case& c : cases) {
        server.reply("POST", kMore, c.reply);
        pastTheEnd();
        // (A dropped connection may be asked twice by the network layer: one load all the same.)
        ASSERT_TRUE(testing_support::spinUntil([&] {
            // A new request alone is not enough: until isLoadingMore() is false again the next
            // pull could be taken for part of this load, and the toast might not be there yet.
            return server.requestCount(kMore) > asked && !view->isLoadingMore() && GXActivity::counter() == 0;
        }));
        asked = server.requestCount(kMore);
        EXPECT_EQ(toasts().mid(shown), c.toasts);
        shown = static_cast<int>(toasts().size());
        EXPECT_EQ(view->commentRows().size(), 15);
        EXPECT_FALSE(view->reachedLastCommentPage());
        EXPECT_FALSE(view->isLoadingMore());
    }
    // Deletes c0, the first row, so 14 remain. The last one is still c14, which is why the next
    // page is again asked with 1014, and 14 + 7 gives 21. Had the page kept an old copy of the
    // list, c0 would come back here and the total would be 22.
    page->deleteComment(0);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/delComment", 1));
    ASSERT_EQ(view->commentRows().size(), 14);
    server.reply("POST", kMore, Reply::ok(QJsonObject{{"commentList", comments(7, 15)}}));
    pastTheEnd();
    ASSERT_TRUE(waitFor(kMore, asked + 1));
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "1014");
    ASSERT_EQ(view->commentRows().size(), 21);
    // The subject's own list has to grow and shrink with the rows, since both are changed by
    // deleting and by paging.
    EXPECT_EQ(page->subject()->arrComment.size(), 21);
    EXPECT_NE(view->commentRows()[0]->comment()->cmtid, "c0");
    EXPECT_TRUE(view->reachedLastCommentPage());
}

TEST_F(GXCullingSubjectControllerTest, ReviewRowsShowOnceTheWholeBodyDoes) {
    // No comments, but a moreContentList, so the body starts cut short. The review entry from
    // wonderfulList has to stay hidden until the rest of the body is shown.
    server.reply("POST", kDetails, Reply::ok(subjectJson(0, true)));
    open();
    CullingSubjectView* view = page->subjectView();
    EXPECT_FALSE(view->btnShowMore()->isHidden());
    EXPECT_TRUE(view->reviewRows().isEmpty());
    EXPECT_FALSE(view->webview()->plainText().contains("more"));
    view->btnShowMore()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(view->btnShowMore()->isHidden());
    ASSERT_EQ(view->reviewRows().size(), 1);
    EXPECT_FALSE(view->labWonderful()->isHidden());
    // The rows are there at once after the tap, but the body's text may change later, so it is
    // waited for.
    EXPECT_TRUE(testing_support::spinUntil([&] { return view->webview()->plainText().contains("more"); }));
    // A review row opens that subject.
    view->reviewRows().first()->sendActions(pf::Control::TouchUpInside);
    // The cast only succeeds on a real subject page. The registry's stub of the same name would
    // give a bare controller, so the row must build the next page itself.
    auto* next = qobject_cast<GXCullingSubjectController*>(nav->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->subjectid(), "7");
    // Leaving a page while it loads takes its progress indicator down with it.
    next->view();
    EXPECT_EQ(GXActivity::counter(), 1);
    nav->popViewController(false);
    delete next;
    EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }, 3000));
}

TEST_F(GXCullingSubjectControllerTest, BodyLinksOpenTheirObject) {
    const QString prefix = ObjectLink::linkPrefix();
    EXPECT_EQ(prefix, "sns://campus/");
    struct Case {
        QString url;
        int type;
        QString id;
    };
    // A link with the prefix is read as id, slash, type: "12345/3" is object 12345 of type 3.
    // Addresses starting with http or https become type 9 with the whole address as id. Other
    // schemes give type 0 and an empty id.
    const Case cases[] = {
        {prefix + "12345/3", 3, "12345"},
        {prefix + "77/1", 1, "77"},
        {"http://www.example.edu/a", 9, "http://www.example.edu/a"},
        {"https://www.example.edu/a", 9, "https://www.example.edu/a"},
        {"mailto:someone@example.edu", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const ObjectLink link = GXCullingSubjectController::objectLinkForURL(c.url);
        EXPECT_EQ(link.linkedObjtype(), c.type);
        EXPECT_EQ(link.linkedObjid(), c.id);
    }
    server.reply("POST", kDetails, Reply::ok(subjectJson(0)));
    open();
    // The same "77/1" now goes through the web view, to check that the parsed link leads
    // somewhere: type 1 opens the detail screen with 77 as its post id.
    page->subjectView()->webview()->followLinkForTesting(QUrl(prefix + "77/1"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, "DynamicDetailController");
    EXPECT_EQ(opened[0].second.value("initpostid").toString(), "77");
    page->subjectView()->webview()->followLinkForTesting(QUrl("https://www.example.edu/a"));
    auto* web = qobject_cast<GXWebviewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), "https://www.example.edu/a");
}

TEST_F(GXCullingSubjectControllerTest, FavouritesDeletingAndSharing) {
    server.reply("POST", kDetails, Reply::ok(subjectJson(2)));
    server.reply("POST", "/sid/subjectService/vid/favorite", Reply::ok());
    server.reply("POST", "/sid/subjectService/vid/delComment", Reply::ok());
    open();
    page->btnCollect()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/favorite", 1));
    EXPECT_EQ(server.lastRequest().formFields, (peers::FieldList{{"idSubject", "42"}, {"action", "1"}}));
    EXPECT_EQ(toasts().last(), "收藏成功");
    EXPECT_EQ(page->btnCollect()->title(), "取消收藏");
    EXPECT_TRUE(page->hasChange());

    // Removing asks first: "取消" sends nothing, "确认" removes.
    for (int answer : {1, 0}) {
        page->btnCollect()->sendActions(pf::Control::TouchUpInside);
        pf::AlertView* alert = nullptr;
        // The alert is looked up among the window's subviews, and the last match wins, so an
        // earlier alert that is still there does not get the answer.
        for (pf::View* v : window->subviews())
            if (auto* a = qobject_cast<pf::AlertView*>(v)) alert = a;
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "确定要取消收藏吗?");
        alert->tapButtonForTesting(answer);
        testing_support::spin();
    }
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/favorite", 2));
    // One request for adding and one for the confirmed removal. The wait above would also accept a
    // third, sent by "取消", so the exact number is checked here.
    EXPECT_EQ(server.requestCount("/sid/subjectService/vid/favorite"), 2);
    EXPECT_EQ(server.lastRequest().formField("action"), "0");
    EXPECT_EQ(toasts().last(), "已从您的收藏中取消");

    // The argument is the row's index, while the request carries the comment's id: row 1 is c1.
    // The total, the rows and the heading all drop from 2 to 1.
    page->deleteComment(1);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/delComment", 1));
    EXPECT_EQ(server.lastRequest().formFields, (peers::FieldList{{"idSubjectcomment", "c1"}}));
    EXPECT_EQ(page->subject()->numOfComment, 1);
    EXPECT_EQ(page->subjectView()->commentRows().size(), 1);
    EXPECT_EQ(page->subjectView()->labCmtTitle()->text(), "评论(1)");

    // A refused favourite shows the server's message.
    server.reply("POST", "/sid/subjectService/vid/favorite", Reply::envelope(0, 1, "操作太频繁"));
    // The favourite was removed just before, so this tap adds again and sends at once, without an
    // alert. It is the third favourite request.
    page->btnCollect()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/favorite", 3));
    EXPECT_EQ(toasts().last(), "操作太频繁");

    page->btnShare()->sendActions(pf::Control::TouchUpInside);
    ASSERT_EQ(ShareSheet::presented().size(), 1);
    const ShareObj share = ShareSheet::presented().first();
    EXPECT_EQ(share.type, ShareObj::Subject);
    EXPECT_EQ(share.owner, "42");
    EXPECT_EQ(share.title, "校园专题");
    EXPECT_TRUE(share.imgUrl.isEmpty());
    EXPECT_TRUE(share.shareLink.endsWith("/campus-test/subject/42"));
}

// The comment rows are the post's: a reply opens the composer on that comment, a finished comment
// reloads the comments and closes the composer, a confirmed deletion removes the row; users and
// links open their screens; favourites and deletions move the user centre's counters. The bar's
// titles are grey.
TEST_F(GXCullingSubjectControllerTest, CommentRowsDoWhatAPostsDoAndTheCountersFollow) {
    GXUserCenterModel me;
    me.numberComments = 5;
    me.numberFavorites = 2;
    GXUserCenterModel::setCurrentSource([&me] { return &me; });
    // The stored name makes "me" the signed-in user. It matches the author of c0 and the code
    // given to own below, which decides between the user's own centre and another user's details.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("me"), QStringLiteral("username"));
    // The real composer is registered here, not a stub, because the test types into it and sends.
    GXScreenRegistry::registerScreens<sendCommentController>();
    for (const char* name : {"GXUserCenterRootViewController", "GXUserDetailsViewController"}) {
        const QString screen = name;
        GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
            opened.append({screen, values});
            return new pf::ViewController();
        });
    }
    // isComment is what the composer later reports as everCommented().
    QJsonObject json = subjectJson(2);
    json.insert("isComment", 1);
    server.reply("POST", kDetails, Reply::ok(json));
    server.reply("POST", "/sid/subjectService/vid/delComment", Reply::ok());
    server.reply("POST", "/sid/subjectService/vid/favorite", Reply::ok());
    server.reply("POST", peers::PostComposerPeer::kCommentSubject, Reply::ok());
    server.reply("GET", peers::PostComposerPeer::kRecordInfo,
                 Reply::ok(QJsonObject{{"grade", 4}, {"seconds", 30}}));
    open();
    EXPECT_EQ(page->btnComment()->titleColor(pf::Control::Normal), QColor::fromRgbF(0.8, 0.8, 0.8));

    const QList<CommentView*> rows = page->subjectView()->commentRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->delegate(), page);
    EXPECT_EQ(rows[0]->type(), CommentView::SubjectComments);
    EXPECT_FALSE(rows[0]->showsSplit() && rows[1]->showsSplit());

    // A reply: the composer on the comment, told the user commented before.
    rows[1]->replyButton()->sendActions(pf::Control::TouchUpInside);
    auto* composer = qobject_cast<sendCommentController*>(nav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->postID(), "42");
    EXPECT_EQ(composer->commentID(), "c1");
    EXPECT_TRUE(composer->everCommented());
    composer->view();
    composer->textView()->typeForTesting(QStringLiteral("同意"));
    // The new reply has to be in place before the comment is sent, since finishing it makes the
    // page ask for the details again. Three comments in place of two show that the rows come from
    // that reload.
    server.reply("POST", kDetails, Reply::ok(subjectJson(3)));
    composer->sendAudioAndImage();
    ASSERT_TRUE(waitFor(kDetails, 2));
    EXPECT_TRUE(testing_support::spinUntil([&] { return nav->topViewController() == page; }));
    EXPECT_EQ(page->subjectView()->commentRows().size(), 3);
    EXPECT_EQ(page->subjectView()->labCmtTitle()->text(), "评论(3)");
    EXPECT_EQ(me.numberComments, 6);

    // The user's own comment is deleted from its row.
    page->didSelectDeleteComment(page->subjectView()->commentRows()[0]);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/delComment", 1));
    EXPECT_EQ(server.lastRequest().formFields, (peers::FieldList{{"idSubjectcomment", "c0"}}));
    EXPECT_EQ(page->subjectView()->commentRows().size(), 2);
    EXPECT_EQ(me.numberComments, 5);

    // Favourites move the favourite counter both ways.
    page->btnCollect()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/favorite", 1));
    EXPECT_EQ(me.numberFavorites, 3);
    page->btnCollect()->sendActions(pf::Control::TouchUpInside);
    // Button 0 confirms the removal, which takes the favourite counter from 3 back to 2.
    for (pf::View* v : window->subviews())
        if (auto* a = qobject_cast<pf::AlertView*>(v)) a->tapButtonForTesting(0);
    ASSERT_TRUE(waitFor("/sid/subjectService/vid/favorite", 2));
    EXPECT_EQ(me.numberFavorites, 2);

    // Users and links.
    GXUser own, other;
    own.setCode("me");
    other.setCode("u");
    page->didClickUser(own);
    page->didClickUser(other);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, "GXUserCenterRootViewController");
    EXPECT_EQ(opened[1].first, "GXUserDetailsViewController");
    EXPECT_EQ(opened[1].second.value("userCode").toString(), "u");
    // The source returns the address of the local me, so it is taken away before me goes out of
    // scope.
    GXUserCenterModel::setCurrentSource(nullptr);
}

TEST_F(GXCullingSubjectControllerTest, RefusedAndFailedLoads) {
    server.reply("POST", kDetails, Reply::envelope(0, 1, "专题不存在"));
    // After a refusal no subject view is built at all, so subjectView() is null and code using it
    // must allow for that.
    open();
    EXPECT_EQ(toasts(), QStringList{"专题不存在"});
    EXPECT_TRUE(page->bottomBar()->isHidden());
    EXPECT_EQ(page->subjectView(), nullptr);
    nav->popToRootViewController(false);
    // The next check compares the whole list of toasts, so the first message has to be gone by
    // then. nav is made the root again after the window is cleared.
    clearWindow();
    window->setRootViewController(nav);
    server.reply("POST", kDetails, Reply::dropped());
    open();
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_TRUE(page->bottomBar()->isHidden());
}

namespace {

TEST_F(GXCullingSubjectControllerTest, BoundPlatformsAndAuthorisationsBindTheAccount) {
    const QString boundList = "/sid/postService/vid/boundList";
    const QString addBound = "/sid/userCenterService/vid/addBound";
    server.reply("POST", kDetails, Reply::ok(subjectJson(1)));
    // One platform is given as a number and the other as a boolean; both forms have to be
    // understood.
    server.reply("GET", boundList, Reply::ok(QJsonObject{{"sina", 0}, {"renren", true}}));
    server.reply("POST", addBound, Reply::ok());
    open();
    ASSERT_TRUE(testing_support::spinUntil([&] { return page->isRenRenBinded(); }));
    EXPECT_FALSE(page->isSinaBinded());

    struct Case {
        const char* name;
        int type;
        // Empty means the authorisation succeeded and brought a credential. A value is the error's
        // code: 0 stands for a cancelled authorisation, which gets a toast naming the platform,
        // while 7 is a failure that shows nothing.
        std::optional<int> errorCode;
        QString toast;
        QString boundSource;  // empty: no binding sent
    };
    const Case cases[] = {
        {"cancelled Weibo", 5, 0, "已取消微博授权", ""},
        {"cancelled QQ", 4, 0, "已取消QQ授权", ""},
        {"cancelled Renren", 0, 0, "已取消人人授权", ""},
        {"failed, not cancelled", 5, 7, "", ""},
        {"QQ credential", 3, std::nullopt, "绑定成功", "07"},
        {"Renren credential", 0, std::nullopt, "绑定成功", "03"},
        {"unknown platform", 1, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // toasts() reads the tips on screen, so those of the previous case are removed.
        // deleteLater() only takes effect when events are handled, hence the flush() that follows.
        for (GXTipView* tip : shown<GXTipView>()) {
            tip->removeFromSuperview();
            tip->deleteLater();
        }
        flush();
        server.clearRecord();
        CredentialObj credential;
        credential.type = c.type;
        credential.userID = "u77";
        credential.accessToken = "token-abc";
        credential.expirationDate = QDateTime::fromSecsSinceEpoch(1790000000);
        if (c.errorCode) credential.err = CredentialObj::Error{QStringLiteral("ShareSDK"), *c.errorCode};
        page->shareManagerAuthorizeResp(credential);
        // A binding is answered later, so its toast is waited for. The other cases have nothing to
        // wait for; the flush() gives a wrong request or toast the chance to appear.
        if (!c.boundSource.isEmpty()) {
            ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
        }
        flush();
        EXPECT_EQ(server.requestCount(addBound), c.boundSource.isEmpty() ? 0 : 1);
        if (!c.boundSource.isEmpty()) {
            // The refresh token and the secret were never set, yet both are sent as empty fields,
            // unlike the empty source of a first load. The expiry goes out as seconds since the
            // epoch.
            EXPECT_EQ(server.lastRequest().formFields, (peers::FieldList{{"source", c.boundSource},
                                                                         {"accountId", "u77"},
                                                                         {"accessToken", "token-abc"},
                                                                         {"reAccessToken", ""},
                                                                         {"tokenSecret", ""},
                                                                         {"expiresIn", "1790000000"}}));
        }
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
    }
    // A refused binding shows nothing and binds nothing; a later accepted one shows its toast once.
    server.reply("POST", addBound, Reply::envelope(0, 0, "已绑定其他账号"));
    for (GXTipView* tip : shown<GXTipView>()) {
        tip->removeFromSuperview();
        tip->deleteLater();
    }
    flush();
    server.clearRecord();
    CredentialObj weibo;
    weibo.type = 5;
    page->shareManagerAuthorizeResp(weibo);
    // The refused request must have been answered before the reply is changed, or the Weibo
    // binding could be accepted after all and its toast mixed up with that of QQ.
    ASSERT_TRUE(waitFor(addBound, 1));
    server.reply("POST", addBound, Reply::ok());
    CredentialObj qq;
    qq.type = 4;
    page->shareManagerAuthorizeResp(qq);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
    flush();
    EXPECT_EQ(toasts(), QStringList{"绑定成功"});
    EXPECT_FALSE(page->isSinaBinded());
}

}  // namespace

namespace {

TEST_F(GXCullingSubjectControllerTest, AuthorisationsOfTheShareModuleReachThePageWhileItLives) {
    const QString addBound = "/sid/userCenterService/vid/addBound";
    server.reply("POST", kDetails, Reply::ok(subjectJson(1)));
    server.reply("POST", addBound, Reply::ok());
    // The share manager is a single shared object, so what other tests scripted is dropped first,
    // and this test's script is dropped again at its end.
    ShareManager::instance().resetForTesting();
    ShareManager::registerShareServiceWithDelegate(&ShareHandler::sharedInstance());
    CredentialObj qq;
    qq.userID = "q1";
    qq.accessToken = "token-q";
    ShareManager::instance().scriptAuthorisation(3, qq);
    open();
    ASSERT_TRUE(ShareHandler::sharedInstance().hasListener(page));
    // An authorisation asked elsewhere (the share picker, a composer) binds the account here too.
    ShareManager::instance().loginTo(3, {});
    ASSERT_TRUE(waitFor(addBound, 1));
    EXPECT_EQ(server.lastRequest().formField("source"), "07");
    EXPECT_EQ(server.lastRequest().formField("accountId"), "q1");
    // Popped and gone, the page hears nothing more.
    const QPointer<GXCullingSubjectController> gone = page;
    nav->popToRootViewController(false);
    flush();
    ASSERT_FALSE(gone);
    EXPECT_FALSE(ShareHandler::sharedInstance().hasListener(page));
    // The script still answers this second login. With the page gone nobody may bind the account,
    // so the count has to stay at the 1 from before.
    ShareManager::instance().loginTo(3, {});
    testing_support::spin();
    flush();
    EXPECT_EQ(server.requestCount(addBound), 1);
    ShareManager::instance().resetForTesting();
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
