// Notices from the notice account: what each type does, the banner on editing screens, the
// banner's tap, the latest notice and the count-down timer; a click on a chat message's desktop
// notification.
#include "ShellTestSupport.h"

#include "app/GXTabBar.h"
#include "chat/ChatingViewController.h"
#include "chat/Chatter.h"
#include "chat/FriendViewController.h"
#include "kit/GXIMMessage.h"
#include "kit/GXPostNoticeView.h"
#include "kit/GXTipView.h"
#include "platform/LocalNotification.h"
#include "platform/NavigationController.h"
#include "session/GXUserCenterModel.h"

namespace {
namespace CAMPUS_TEST_FILE {

// A screen on which the user writes a post: banners must not interrupt it.
class PostController final : public pf::ViewController {
    Q_OBJECT
};

// Goes through the same dictionary parser as a received message, so type and url arrive as strings
// here. The fixed nameUser is what the presented desktop notification is compared with later. The
// default url "42" matters only to tests that open a screen, and they pass their own.
std::shared_ptr<GXIMMessage> notice(const QString& type, const QString& message, const QString& url = "42") {
    return GXIMMessage::imMessageFromDic(
        QVariantMap{{"type", type}, {"message", message}, {"url", url}, {"nameUser", "小明"}});
}

// Launches the shell as far as the tabs, then records in posted the names of the three
// notifications a notice can cause. A test that checks posted per step has to clear it itself.
class AppDelegateNoticesTest : public ShellTest {
protected:
    // The observers are added after the launch, so whatever the launch itself posts does not end
    // up in posted.
    void SetUp() override {
        ShellTest::SetUp();
        launchToTabs();
        for (const char* name : {"newnotice", "cannotsendmsg", "mainnewnotification"}) {
            pf::NotificationCenter::defaultCenter().addObserver(
                static_cast<const void*>(this), name,
                [this](const pf::Notification& n) { posted << n.name; });
        }
    }
    // Reads the window's direct subviews afresh on each call, so the result follows banners as
    // they come and go. A banner nested deeper would not be found.
    QList<GXPostNoticeView*> banners() const {
        QList<GXPostNoticeView*> found;
        for (pf::View* v : delegate->window()->subviews())
            if (auto* b = qobject_cast<GXPostNoticeView*>(v)) found.append(b);
        return found;
    }
    // Loops over the list banners() returned, not over the live subviews, so a banner leaving the
    // window while it is hidden does not disturb the loop.
    void clearBanners() {
        for (GXPostNoticeView* b : banners()) b->hideAnimated(false);
        flush();
    }
    // A running total that nothing in this fixture sets back. A test with several notices has to
    // compare it with an earlier reading.
    int sounds() const { return pf::SystemSound::shared().requests().size(); }

    QStringList posted;
};

TEST_F(AppDelegateNoticesTest, EachNoticeTypeGivesItsFlagsSoundBannerAndNotification) {
    struct Case {
        const char* type;
        const char* message;
        bool postNotice;
        bool newFan;
        bool sound;
        bool banner;
        const char* notification;  // "" for none
    };
    // Type 1 appears twice because its text decides: with an empty message nothing happens at all.
    // Type 15 also has an empty message, yet it sets the flag and is stored. The message of type 2
    // is a number, the new count of fans.
    const Case cases[] = {
        {"1", "评论了你", true, false, true, true, "newnotice"},
        {"1", "", false, false, false, false, ""},
        {"2", "12", false, true, false, false, "newnotice"},
        {"3", "x", false, false, false, false, ""},
        {"4", "x", false, false, false, false, ""},
        {"5", "x", false, false, true, true, ""},
        {"6", "x", false, false, true, true, ""},
        {"7", "x", false, false, true, true, ""},
        {"8", "x", false, false, false, false, ""},
        {"9", "x", false, false, true, true, ""},
        {"10", "x", false, false, true, true, ""},
        {"11", "x", false, false, true, true, ""},
        {"12", "x", false, false, true, true, ""},
        {"13", "x", false, false, false, false, ""},
        {"14", "x", false, false, true, true, ""},
        {"15", "", true, false, false, false, "newnotice"},
        {"16", "x", false, false, false, false, "cannotsendmsg"},
        {"17", "x", false, false, false, false, "mainnewnotification"},
        {"18", "x", false, false, false, false, "mainnewnotification"},
        {"19", "x", false, false, false, false, ""},
    };
    // Type 2 writes its count into this model, so it has to be in place before the loop. The count
    // is read back after the loop.
    delegate->setModelUser(std::make_unique<GXUserCenterModel>());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.message + "'");
        // A banner left from the previous case would be counted again, or reused by the next
        // notice instead of a new one being made.
        clearBanners();
        delegate->setHasNewPostNotice(false);
        delegate->setHasNewFan(false);
        // Without this, the text stored by the first case would still be found in the type 2 case,
        // which must store nothing.
        defaults().removeObjectForKey("MyLatestNotice");
        posted.clear();
        const int soundsBefore = sounds();
        pf::LocalNotificationCenter::resetForTesting();
        delegate->handleNotice(notice(c.type, c.message));
        EXPECT_EQ(delegate->isHasNewPostNotice(), c.postNotice);
        EXPECT_EQ(delegate->hasNewFan(), c.newFan);
        EXPECT_EQ(sounds() - soundsBefore, c.sound ? 1 : 0);
        // What sounds is shown outside the window too, by its sender.
        const auto shown = pf::LocalNotificationCenter::shared().presented();
        EXPECT_EQ(shown.size(), c.sound ? 1 : 0);
        if (c.sound && !shown.isEmpty()) {
            EXPECT_EQ(shown.front().notification, (pf::LocalNotification{"小明", c.message, {}}));
        }
        EXPECT_EQ(banners().size(), c.banner ? 1 : 0);
        // The first character tells "" from a name. Whole lists are compared, so a notification
        // posted twice fails as well as a missing one.
        EXPECT_EQ(posted, *c.notification ? QStringList{c.notification} : QStringList{});
        // Presence is checked apart from the text: type 15 stores an empty string, which reading
        // the text alone could not tell from no entry.
        EXPECT_EQ(defaults().objectForKey("MyLatestNotice").isValid(), c.postNotice);
        if (c.postNotice) {
            EXPECT_EQ(defaults().stringForKey("MyLatestNotice"), c.message);
        }
    }
    // The 12 comes from the type 2 case and must survive the 17 cases after it. The badge is still
    // shown although both flags were set back to false before each of those cases.
    EXPECT_EQ(delegate->modelUser()->numberFans, 12);
    EXPECT_FALSE(delegate->tabbar()->itemMe()->btnBadge()->isHidden());
}

TEST_F(AppDelegateNoticesTest, BannersStayAwayFromEditingScreensAndASecondNoticeReusesTheShownOne) {
    pf::NavigationController* nav = delegate->currentNavController();
    nav->pushViewController(new PostController, false);
    delegate->handleNotice(notice("5", "x"));
    // The editing screen holds back only the banner; the notice still sounds.
    EXPECT_EQ(sounds(), 1);
    EXPECT_TRUE(banners().isEmpty());
    nav->popViewController(false);

    delegate->handleNotice(notice("5", "first"));
    ASSERT_EQ(banners().size(), 1);
    GXPostNoticeView* banner = banners().front();
    clock.advance(1000);  // slid in: shown and counting down
    ASSERT_EQ(banner->state(), GXPostNoticeView::Shown);
    // A different type is used on purpose: the pointer taken before must now carry the new
    // message, which shows that the banner was updated and not replaced by another one.
    delegate->handleNotice(notice("9", "second"));
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(banner->message()->message(), "second");
    EXPECT_TRUE(banner->isCountingDown());
}

TEST_F(AppDelegateNoticesTest, TappingABannerOpensTheScreenOfItsType) {
    struct Case {
        const char* type;
        const char* screen;  // "" for none
        const char* property;
    };
    // Type 12 raises a banner like the others, but a tap on it opens no screen.
    const Case cases[] = {
        {"1", "DynamicDetailController", "initpostid"},
        {"5", "DynamicDetailController", "initpostid"},
        {"6", "GXActivityDetailsViewController", "activityId"},
        {"7", "GXCullingSubjectController", "subjectid"},
        {"11", "GXCircleDetailsViewController", "circleId"},
        {"14", "GXUserDetailsViewController", "userCode"},
        {"12", "", ""},
    };
    pf::NavigationController* nav = delegate->currentNavController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Back to the root each time, so that a stack of two means this tap pushed exactly one
        // screen.
        nav->popToRootViewController(false);
        flush();
        // Set by hand because most of these types do not set it themselves. The tap must clear it
        // for each type, including the one that opens nothing.
        delegate->setHasNewPostNotice(true);
        // Built directly and never put in the window by the test, which therefore deletes it after
        // the tap. The url "77" differs from the helper's default, so the value read from the
        // opened screen must come from this notice.
        GXPostNoticeView* banner =
            GXPostNoticeView::noticeViewWithMessage(notice(c.type, "x", "77"), delegate);
        delegate->didClickPostNoticeView(banner);
        delete banner;
        EXPECT_FALSE(delegate->isHasNewPostNotice());
        if (!*c.screen) {
            EXPECT_EQ(nav->viewControllers().size(), 1);
            continue;
        }
        ASSERT_EQ(nav->viewControllers().size(), 2);
        pf::ViewController* top = nav->topViewController();
        EXPECT_STREQ(top->metaObject()->className(), c.screen);
        EXPECT_EQ(top->property(c.property).toString(), "77");
    }
}

// A click on a chat message's desktop notification brings the window forward with the
// conversation open; a click while it is open leaves it as it is.
TEST_F(AppDelegateNoticesTest, AClickOnAChatNotificationBringsTheWindowForwardWithTheConversation) {
    delegate->managedObjectContext();  // the chat store the conversation is kept in
    pf::NavigationController* nav = delegate->currentNavController();
    ASSERT_TRUE(nav);
    delegate->window()->showMinimized();
    flush();
    // The first click starts from a minimized window and the tab's root and pushes the
    // conversation. The second finds it on top, and the stack must stay at two.
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        pf::LocalNotificationCenter::shared().activate(QStringLiteral("20001"));
        flush();
        EXPECT_FALSE(delegate->window()->isMinimized());
        EXPECT_TRUE(delegate->window()->isVisible());
        ASSERT_EQ(nav->viewControllers().size(), 2);
        auto* chat = qobject_cast<ChatingViewController*>(nav->topViewController());
        ASSERT_TRUE(chat && chat->user());
        EXPECT_EQ(chat->user()->f_id, "20001");
    }
}

// The chat stream taken over by a login elsewhere: the student reads why the chat went offline.
TEST_F(AppDelegateNoticesTest, AChatStreamTakenOverElsewhereSaysSo) {
    // Calls the delegate directly, as no real chat stream is needed to see the words.
    delegate->chatSessionReplaced();
    bool told = false;
    for (pf::View* v : delegate->window()->subviews()) {
        if (auto* tip = qobject_cast<GXTipView*>(v)) told = told || tip->title() == "账号在其他地方登录";
    }
    EXPECT_TRUE(told);
}

TEST_F(AppDelegateNoticesTest, LatestNoticeIsRestoredAfterALogin) {
    delegate->handleNotice(notice("15", "新动态"));
    // Ends the first run and launches again, so the text can only come from what was stored, not
    // from the old delegate's memory.
    application.reset();
    flush();
    launchToTabs();
    EXPECT_FALSE(delegate->isHasNewPostNotice());
    delegate->loadMyLatestNotice();
    EXPECT_EQ(delegate->feedDesc(), "新动态");
    EXPECT_FALSE(delegate->isHasNewPostNotice());  // "HasLatestNotice" is never written
}

TEST_F(AppDelegateNoticesTest, CountDownTicksEveryHalfSecondAndStoppingItKeepsOtherDelayedWork) {
    int ticks = 0;
    pf::NotificationCenter::defaultCenter().addObserver(static_cast<const void*>(this),
                                                        AppDelegate::kCountDownNotification,
                                                        [&](const pf::Notification&) { ++ticks; });
    // A push opened from outside schedules the messages tab's work for 0.2 s later.
    application->moveToBackground();
    delegate->didReceiveRemoteNotification(application.get(), {{"type", "101"}});
    // Taken after the push, so its delayed work is part of the baseline and the later differences
    // belong to the timer alone.
    const int pendingBefore = pf::Clock::shared().pendingCount(delegate);

    delegate->startCountDownTimer();
    // The second start ticks at once like the first, but takes the place of the first one's
    // pending tick: two ticks counted, one call pending. Otherwise the timers would pile up and
    // tick too often.
    delegate->startCountDownTimer();
    EXPECT_EQ(ticks, 2);  // once at each start
    EXPECT_EQ(pf::Clock::shared().pendingCount(delegate), pendingBefore + 1);
    delegate->stopCountDownTimer();
    EXPECT_EQ(pf::Clock::shared().pendingCount(delegate), pendingBefore);

    delegate->startCountDownTimer();
    // Reset after the start, whose immediate tick would otherwise count. The 1000 ms then hold two
    // ticks, at 500 and at 1000.
    ticks = 0;
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
    delegate->stopCountDownTimer();
    // Another second without a tick shows that the stop also took away the tick already scheduled.
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
    // The push's delayed work was not cancelled with the timer.
    EXPECT_EQ(delegate->friendController()->openedConversations(), QStringList{"100"});
}

#include "AppDelegateNoticesTest.moc"

}  // namespace CAMPUS_TEST_FILE
}  // namespace
