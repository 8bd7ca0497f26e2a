// Every link the router understands, through the screens the feature folders register: which
// screen class opens and what it is given.
#include "kit/NoticesTestSupport.h"

#include "app/GXFeatureScreens.h"
#include "home/GXCullingAlbumController.h"
#include "kit/SideDrawerController.h"
#include "platform/NavigationController.h"
#include "router/GXObjectJumpController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/GoodsRecommendSideController.h"
#include "takeaway/shop/ShopCategoryController.h"

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using Open = std::function<void(GXObjectJumpController&)>;

// Passed as the source by every link the three helpers below open. A row that expects this value
// checks that it reached the screen, and a row that expects an empty source checks that the router
// left it out.
const QString kSource = "home";

// The arguments are captured by value because the returned function runs later, from the test's
// loop, when the strings passed in may be gone. A name left out reaches the router as a null
// string.
Open link(const QString& url, const QString& name = QString()) {
    return [url, name](GXObjectJumpController& r) { r.jumpWithURL(url, name, kSource); };
}
// The code is the same for every typed link while the id differs, so a mix-up of the two shows:
// object(2, "a2") must give the screen activityId "a2" and objectid "code-1".
Open object(qint32 type, const QString& id) {
    return [type, id](GXObjectJumpController& r) {
        r.jumpWithObject(ObjectLink::objectWithCode("code-1", type, id), kSource);
    };
}
// Unlike a plain link, a shortcut also carries an app id, which the announcement list must receive
// in full 64-bit width.
Open shortcut(const QString& url, const QString& name, qint64 appid) {
    return [=](GXObjectJumpController& r) { r.jumpWithShortcut(GXShortcutLink{url, name, appid}, kSource); };
}

// A value of the opened screen: source and objectid from the statistic base class when it is
// one, the album's id from its curated item, anything else from the screen's properties.
QVariant valueOf(pf::ViewController* screen, const QString& key) {
    // The album comes first because its id is read through its curated item. For a key other than
    // "cullingid" it goes on to the checks below like the other screens.
    if (auto* album = qobject_cast<GXCullingAlbumController*>(screen); album && key == "cullingid") {
        return album->cullingItem().cullingid();
    }
    // Only the two statistic keys are answered here. Another key of such a screen, for example
    // activityId, falls through to the property lookup.
    if (auto* statistic = qobject_cast<GXStatisticController*>(screen)) {
        if (key == "source") return statistic->source();
        if (key == "objectid") return statistic->objectid();
    }
    // QObject::property gives an invalid QVariant for a name the screen does not have, which the
    // caller tells apart from a value that is merely empty.
    return screen->property(key.toUtf8().constData());
}

// Puts the router at the bottom of a navigation stack in the test's window. A screen it opens then
// becomes the stack's top, and popping to the root leads back to the router for the next link.
class GXFeatureScreensTest : public NoticesTest {
protected:
    void SetUp() override {
        NoticesTest::SetUp();
        // The registry is shared by the whole process, so it is reset before the features register
        // and again in TearDown. Otherwise an action that one test replaces could still be in
        // place for the next.
        GXScreenRegistry::resetForTesting();
        GXFeatureScreens::registerAll();
        router = new GXObjectJumpController();
        // The router is itself the root screen, so "nothing was opened" can be seen as the router
        // still being on top.
        nav = new pf::NavigationController(router);
        window->setRootViewController(nav);
        // Makes "u-me" the current user. The type 6 link with that id must open the user's own
        // centre, while "u6" opens the details of another user.
        pf::UserDefaults::standardUserDefaults().setObject("u-me", "username");
    }
    void TearDown() override {
        GXScreenRegistry::resetForTesting();
        NoticesTest::TearDown();
    }

    // Both pointers are made anew for each test by SetUp; the fixture itself deletes neither.
    GXObjectJumpController* router = nullptr;
    pf::NavigationController* nav = nullptr;
};

// Runs the whole table on one router and one stack. Each row opens its link, compares the class of
// the top screen, then the listed values, and pops back to the router.
TEST_F(GXFeatureScreensTest, EveryLinkOpensItsScreen) {
    // A null string equals an empty one when QStrings are compared, so a row with this value
    // accepts both.
    const QString none;  // a value that is not set
    // The screen is given by class name, so the test needs no header for most of them. An empty
    // values map means that only the class is checked.
    struct Case {
        const char* name;
        Open open;
        const char* screen;
        QVariantMap values;
    };
    // Numeric ids take the leading digits: "8x" gives 8 and "abc" gives 0. The large ids are
    // chosen to expose narrowing: 8589934593 is 2^33 + 1 and 4294967297 is 2^32 + 1, so both would
    // become 1 in 32 bits, and 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992. Where a row expects an empty source or objectid, the screen has that value
    // but must not be given it.
    const Case cases[] = {
        // In-app links: head://domain/module/id.
        // The takeaway home inside its drawer container (TakeawayHomeComesWithItsDrawer).
        {"ecom", link("campus://sns/ecom"), "SideDrawerController", {}},
        {"running", link("campus://sns/running"), "GXHeraldController", {}},
        {"circle",
         link("campus://sns/circle/9"),
         "GXCircleDetailsViewController",
         {{"circleId", "9"}, {"source", none}, {"objectid", none}}},
        {"circle without head", link("sns/circle/9"), "GXCircleDetailsViewController", {{"circleId", "9"}}},
        {"topUser", link("campus://sns/topUser"), "GXDarenController", {}},
        {"hotCircle", link("campus://sns/hotCircle"), "GXHotCircleController", {}},
        {"findPerson", link("campus://sns/findPerson"), "FriendSearch3Controller", {}},
        {"activity list",
         link("campus://sns/activity"),
         "GXActivityListController",
         {{"currentAcType", none}, {"currentAcTypeName", none}}},
        {"activity list, trailing slash", link("campus://sns/activity/"), "GXActivityListController", {}},
        {"activity",
         link("campus://sns/activity/55"),
         "GXActivityDetailsViewController",
         {{"activityId", "55"}, {"source", kSource}, {"objectid", none}}},
        {"activity_product",
         link("campus://sns/activity_product/x", QString::fromUtf8("讲座")),
         "GXActivityListController",
         {{"currentAcType", "00"}, {"currentAcTypeName", QString::fromUtf8("讲座")}}},
        {"album",
         link("campus://sns/album/31"),
         "GXCullingAlbumController",
         {{"cullingid", "31"}, {"source", kSource}, {"objectid", none}}},
        {"shop", link("campus://sns/shop/12"), "ShopDetailController", {{"shopId", 12}}},
        {"shop, not a number", link("campus://sns/shop/abc"), "ShopDetailController", {{"shopId", 0}}},
        {"product", link("campus://sns/product/8x"), "GoodsDetaillController", {{"productId", 8}}},
        // Ids are 64-bit from the link to the screen.
        {"shop above 2^32",
         link("campus://sns/shop/8589934593"),
         "ShopDetailController",
         {{"shopId", 8589934593LL}}},
        {"product above 2^32",
         link("campus://sns/product/9007199254740993"),
         "GoodsDetaillController",
         {{"productId", 9007199254740993LL}}},
        {"post, trailing slash",
         link("campus://sns/post/123/"),
         "DynamicDetailController",
         {{"initpostid", "123"}, {"source", kSource}, {"objectid", none}}},
        {"post without id", link("campus://sns/post"), "DynamicDetailController", {{"initpostid", none}}},
        {"live",
         link("campus://sns/live/5"),
         "GXDirectDetailController",
         {{"idLive", "5"}, {"source", kSource}, {"objectid", none}}},
        {"subject",
         link("campus://sns/subject/3"),
         "GXCullingSubjectController",
         {{"subjectid", "3"}, {"source", kSource}}},
        {"news", link("campus://sns/news"), "GXNewsController", {}},
        {"web link",
         link("http://news.example/a"),
         "GXWebviewController",
         {{"url", "http://news.example/a"}}},
        {"secure web link",
         link("https://news.example/a"),
         "GXWebviewController",
         {{"url", "https://news.example/a"}}},
        // Home shortcuts.
        {"announcement list",
         shortcut("campus://home/announcement/list/", QString::fromUtf8("通知公告"), 77),
         "GXAnnounceController",
         {{"appid", 77}, {"navtitle", QString::fromUtf8("通知公告")}}},
        {"announcement",
         shortcut("campus://home/announcement/list/901", "x", 77),
         "GXAnnounceDetailController",
         {{"announceid", 901}}},
        {"announcement above 2^32",
         shortcut("campus://home/announcement/list/4294967297", "x", 6000000000LL),
         "GXAnnounceDetailController",
         {{"announceid", 4294967297LL}}},
        {"announcement list of an app above 2^32",
         shortcut("campus://home/announcement/list/", "x", 6000000000LL),
         "GXAnnounceController",
         {{"appid", 6000000000LL}}},
        {"other shortcut",
         shortcut("campus://home/activity_product/x", QString::fromUtf8("讲座"), 0),
         "GXActivityListController",
         {{"currentAcTypeName", QString::fromUtf8("讲座")}}},
        // Typed object links.
        {"type 1",
         object(1, "p1"),
         "DynamicDetailController",
         {{"initpostid", "p1"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 2",
         object(2, "a2"),
         "GXActivityDetailsViewController",
         {{"activityId", "a2"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 3",
         object(3, "s3"),
         "GXCullingSubjectController",
         {{"subjectid", "s3"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 4",
         object(4, "al4"),
         "GXCullingAlbumController",
         {{"cullingid", "al4"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 5",
         object(5, "c5"),
         "GXCircleDetailsViewController",
         {{"circleId", "c5"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 6",
         object(6, "u6"),
         "GXUserDetailsViewController",
         {{"userCode", "u6"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 6, current user", object(6, "u-me"), "GXUserCenterRootViewController", {}},
        {"type 7",
         object(7, "l7"),
         "GXDirectDetailController",
         {{"idLive", "l7"}, {"source", kSource}, {"objectid", "code-1"}}},
        {"type 9",
         object(9, "news.example/x"),
         "GXWebviewController",
         {{"url", "news.example/x"}, {"source", none}, {"objectid", none}}},
        // Operations without a link of their own.
        {"news detail",
         [](GXObjectJumpController& r) { r.jumpToNewsDetailWithURL({}, {}, 1234567890123LL); },
         "GXNewsDetailController",
         {{"newsid", 1234567890123LL}}},
    };
    // The rows share the stack, so each must leave it as it found it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*router);
        pf::ViewController* top = nav->topViewController();
        // If the router is still on top, the link opened nothing. The assertion ends the whole
        // test here, since the values could not be read from the right screen.
        ASSERT_NE(top, router);
        // The meta object names the object's actual class, not the base class of the pointer, so a
        // screen of a derived class with its own meta object would not match.
        EXPECT_EQ(QString(top->metaObject()->className()), c.screen);
        for (auto it = c.values.constBegin(); it != c.values.constEnd(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const QVariant actual = valueOf(top, it.key());
            // This must come before the comparison: an invalid QVariant converts to an empty
            // string, so a misspelled or removed property would otherwise pass in each row that
            // expects an empty value.
            ASSERT_TRUE(actual.isValid());
            // Both sides are compared as text, so the integer type in the table need not match
            // that of the property: an int 12 and a 64-bit 12 both read "12", and large ids are
            // compared digit by digit.
            EXPECT_EQ(actual.toString(), it.value().toString());
        }
        // Popped without animation so the router is on top again before the next row. A screen
        // left behind would let a link that opens nothing get past the check against the router.
        nav->popToRootViewController(false);
    }
}

// Checks how the takeaway home is put together: the recommendations in the centre, the categories
// in the right drawer, and the references between the three controllers.
TEST_F(GXFeatureScreensTest, TakeawayHomeComesWithItsDrawer) {
    router->jumpToZuzOra();
    // qobject_cast gives null for another class, so the assertions on the three casts keep the
    // lines that follow from using a null pointer.
    auto* container = qobject_cast<SideDrawerController*>(nav->topViewController());
    ASSERT_NE(container, nullptr);
    auto* home = qobject_cast<GoodsRecommendController*>(container->centerViewController());
    auto* categories = qobject_cast<GoodsRecommendSideController*>(container->rightDrawerViewController());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(categories, nullptr);
    // Both inner screens must point to the same container, and the categories also to the home
    // beside them; a container with the right children but without these references would fail
    // here.
    EXPECT_EQ(home->drawerController(), container);
    EXPECT_EQ(categories->drawerController(), container);
    EXPECT_EQ(categories->mainController(), home);
    EXPECT_EQ(container->maximumRightDrawerWidth(), 117);
    // As bits, 14 is 2 + 4 + 8 and 126 is 2 + 4 + 8 + 16 + 32 + 64, so every bit of the opening
    // mask is also set in the closing one.
    EXPECT_EQ(container->openDrawerGestureMask().toInt(), 14);
    EXPECT_EQ(container->closeDrawerGestureMask().toInt(), 126);
}

// A score link runs a registered action instead of opening a screen, so the test puts a recorder
// in the action's place.
TEST_F(GXFeatureScreensTest, GradeQueryStartsFromTheRouter) {
    QList<pf::ViewController*> from;
    // Registered after SetUp has registered the features, so the recorder has to take the place of
    // an action already under this name. It holds a reference to the local list and must not be
    // run once the test body has ended.
    GXScreenRegistry::registerAction("GradeManager::enterGradeQueryFromController",
                                     [&](pf::ViewController* screen, const QVariantMap&) { from << screen; });
    router->jumpWithURL("campus://sns/score", kSource);
    // The one-element list proves both that the action ran exactly once and that it was handed the
    // router as its screen.
    EXPECT_EQ(from, QList<pf::ViewController*>{router});
    EXPECT_EQ(nav->topViewController(), router);
}

// What the messages tab opens by name is there: the feed in its two list types, the chat-partner
// picker, and the points tip.
TEST_F(GXFeatureScreensTest, TheMessagesTabsTargetsAreRegistered) {
    for (const int listType : {1, 2}) {
        // The values in the map must arrive as properties of the new screen, which is read back
        // below for both list types.
        pf::ViewController* feed =
            GXScreenRegistry::createScreen("DynamicController", {{"listType", listType}});
        ASSERT_TRUE(feed);
        EXPECT_EQ(feed->property("listType").toInt(), listType);
        // The screen was never put on a navigation stack, so the test deletes it itself.
        delete feed;
    }
    pf::ViewController* picker = GXScreenRegistry::createScreen("GXSelectChatterController");
    // A failed expectation lets the test go on, which is harmless here because deleting a null
    // pointer does nothing.
    EXPECT_TRUE(picker);
    delete picker;
    // The tip is asked for without a screen, so its action has to cope with a null one.
    EXPECT_TRUE(GXScreenRegistry::performAction("GXGradeTipView::show", nullptr, {{"content", "x"}}));
    // The web page a system card, a chat link or a subject's link opens by name.
    pf::ViewController* web = GXScreenRegistry::createScreen(
        "GXWebviewController", {{"url", "http://127.0.0.1/page"}, {"navtitle", "网页"}});
    // The page's properties are read next, so a missing registration must end the test here.
    ASSERT_TRUE(web);
    EXPECT_EQ(web->property("url").toString(), "http://127.0.0.1/page");
    EXPECT_EQ(web->property("navtitle").toString(), "网页");
    delete web;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
