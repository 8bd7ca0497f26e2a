// Notices from the notice account: flags, badges, the sound, the banner and its tap; the latest
// notice text; the live-event count-down.
#include "app/AppDelegate.h"
#include "app/ShellDefaults.h"

#include "chat/ChatingViewController.h"
#include "chat/Chatter.h"
#include "chat/FriendViewController.h"
#include "kit/GXIMMessage.h"
#include "kit/KitWindows.h"
#include "platform/Application.h"
#include "platform/LocalNotification.h"
#include "platform/NSStringExtend.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// Carries no payload. The callers post it last, once the flag, the text and the badge are up to
// date, so an observer that reads them back finds the new state.
void postNewNotice() {
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("newnotice"));
}

// Screens on which the user is writing something: a banner would interrupt them.
constexpr const char* kEditingScreens[] = {
    "PostController",
    "ChatingViewController",
    "GXCircleChatroomController",
    "GXCircleCreateViewController",
    "GXActivityConfirmViewController",
    "GXMyAcountController",
    "GXUserCenterEditViewController",
    "sendCommentController",
};

// One row of the tap table: the notice type, the screen's registered name and the property that
// receives the notice's url. A new tappable type needs a row here as well as a branch in
// handleNotice.
struct NoticeTarget {
    const char* type;
    const char* screen;
    const char* idProperty;
};

// The screen a tapped banner opens, by notice type, with the notice's "url" as the object id.
constexpr NoticeTarget kNoticeTargets[] = {
    {"1", "DynamicDetailController", "initpostid"},
    {"5", "DynamicDetailController", "initpostid"},
    {"9", "DynamicDetailController", "initpostid"},
    {"6", "GXActivityDetailsViewController", "activityId"},
    {"7", "GXCullingSubjectController", "subjectid"},
    {"10", "GXCircleDetailsViewController", "circleId"},
    {"11", "GXCircleDetailsViewController", "circleId"},
    {"14", "GXUserDetailsViewController", "userCode"},
};

}  // namespace

// Routes by the type string; a type that matches no branch is dropped silently. Type 12 is
// announced like its neighbours but has no row in kNoticeTargets, so tapping its banner opens no
// screen.
void AppDelegate::handleNotice(const std::shared_ptr<GXIMMessage>& notice) {
    if (!notice) return;
    static const QSet<QString> kCommon{"5", "6", "7", "9", "10", "11", "12", "14"};
    const QString type = notice->type();
    if (type == QLatin1String("1")) {
        processNewCommentNotice(notice);
    } else if (type == QLatin1String("2")) {
        processNewFanNotice(notice);
    } else if (kCommon.contains(type)) {
        commonProcessForNotice(notice);
    } else if (type == QLatin1String("15")) {
        processNewDynamic(notice);
    } else if (type == QLatin1String("16") || type == QLatin1String("17") || type == QLatin1String("18")) {
        // These three types touch no flag, badge or sound here: the whole notice is handed to the
        // observers under "msg". 16 goes out as cannotsendmsg, 17 and 18 as mainnewnotification.
        const QString name = type == QLatin1String("16") ? QStringLiteral("cannotsendmsg")
                                                         : QStringLiteral("mainnewnotification");
        pf::NotificationCenter::defaultCenter().postNotificationName(name, nullptr,
                                                                     {{"msg", QVariant::fromValue(notice)}});
    }
}

void AppDelegate::handleNoticeBody(const QVariantMap& body) {
    handleNotice(GXIMMessage::imMessageFromDic(body));
}

// The sound plays even while the user is writing; only the banner is held back then.
void AppDelegate::commonProcessForNotice(const std::shared_ptr<GXIMMessage>& notice) {
    soundRemindForNotice();
    if (!isInEditingPages()) showPostNoticeViewWithMsg(notice);
    // Outside the window too, where the desktop shows notifications (while the window is not in
    // front).
    if (notice && !notice->message().isEmpty()) {
        const QString title = notice->username().isEmpty() ? QStringLiteral("通知") : notice->username();
        pf::LocalNotificationCenter::shared().presentLocalNotificationNow(
            {.alertTitle = title, .alertBody = notice->message(), .thread = {}});
    }
}

void AppDelegate::soundRemindForNotice() {
    pf::SystemSound::shared().playSound(kNoticeSound, QStringLiteral("wav"));
}

// The flag and text are set and stored before anything is announced, so the badge refresh and the
// observers work from the new values. A notice without text is dropped whole and leaves the
// previous teaser standing.
void AppDelegate::processNewCommentNotice(const std::shared_ptr<GXIMMessage>& notice) {
    if (!notice || notice->message().isEmpty()) return;
    setHasNewPostNotice(true);
    _feedDesc = notice->message();
    saveMyLatestNotice();
    commonProcessForNotice(notice);
    if (FriendViewController* friends = friendController()) friends->refreshBadge();
    postNewNotice();
}

void AppDelegate::processNewFanNotice(const std::shared_ptr<GXIMMessage>& notice) {
    if (!notice) return;
    // The message text is the new total, not an increment: "12" sets the count to 12. With no user
    // loaded the count is skipped, but the flag and the badge still follow.
    if (_modelUser) _modelUser->numberFans = NSStringExtend::intValue(notice->message());
    _hasNewFan = true;
    if (GXUserCenterRootViewController* me = userCenterRootController()) me->refreshBadge();
    postNewNotice();
}

// Quieter than a comment notice: no sound, no banner and no desktop notification. An empty text is
// accepted too and replaces the teaser.
void AppDelegate::processNewDynamic(const std::shared_ptr<GXIMMessage>& notice) {
    if (!notice) return;
    setHasNewPostNotice(true);
    _feedDesc = notice->message().isNull() ? QString("") : notice->message();
    saveMyLatestNotice();
    if (FriendViewController* friends = friendController()) friends->refreshBadge();
    postNewNotice();
}

// Matches by class name, subclasses included, so renaming a listed screen means changing its
// string in kEditingScreens. With no visible screen the answer is false and the banner may show.
bool AppDelegate::isInEditingPages() const {
    pf::NavigationController* nav = currentNavController();
    pf::ViewController* visible = nav ? nav->visibleViewController() : nullptr;
    if (!visible) return false;
    return std::any_of(std::begin(kEditingScreens), std::end(kEditingScreens),
                       [visible](const char* screen) { return visible->inherits(screen); });
}

// Reuses a banner that is already up, so notices in quick succession replace its text instead of
// stacking.
void AppDelegate::showPostNoticeViewWithMsg(const std::shared_ptr<GXIMMessage>& notice) {
    if (pf::Window* key = KitWindows::keyWindow()) {
        for (pf::View* view : key->subviews()) {
            auto* banner = qobject_cast<GXPostNoticeView*>(view);
            if (!banner) continue;
            if (banner->state() == GXPostNoticeView::SlidingIn) {
                banner->setMessage(notice);
                return;
            }
            // The count-down starts over, so the new message does not inherit the little time the
            // old one had left.
            if (banner->state() == GXPostNoticeView::Shown) {
                banner->startCountingDown();
                banner->setMessage(notice);
                return;
            }
            // A banner in any other state is not reused; the search ends here and a new one is
            // made below.
            break;
        }
    }
    GXPostNoticeView* banner = GXPostNoticeView::noticeViewWithMessage(notice, this);
    banner->show();
    if (!banner->superview()) delete banner;  // no window to show it on
}

// The new-notice flag is cleared first, even when the banner holds no message or its type has no
// screen. Then the first matching row decides: type "6" with url "42" opens
// GXActivityDetailsViewController with activityId "42".
void AppDelegate::didClickPostNoticeView(GXPostNoticeView* view) {
    clearMyLatestNotice();
    const std::shared_ptr<GXIMMessage> notice = view ? view->message() : nullptr;
    if (!notice) return;
    for (const NoticeTarget& target : kNoticeTargets) {
        if (notice->type() != QLatin1String(target.type)) continue;
        if (!GXScreenRegistry::pushScreen(currentNavController(), QString::fromLatin1(target.screen),
                                          {{QString::fromLatin1(target.idProperty), notice->strurl()}}))
            return;
        // The badge is refreshed only after the post screen was really pushed; a failed push has
        // already returned.
        if (QLatin1String(target.screen) == QLatin1String("DynamicDetailController")) {
            if (FriendViewController* friends = friendController()) friends->refreshBadge();
        }
        return;
    }
}

// Stores the text only; the flag is read back from its own key, HasLatestNotice.
void AppDelegate::saveMyLatestNotice() {
    defaults().setObject(_feedDesc.isNull() ? QString("") : _feedDesc, "MyLatestNotice");
    defaults().synchronize();
}

// Lowers the flag alone: the teaser text stays in memory and in the defaults.
void AppDelegate::clearMyLatestNotice() { setHasNewPostNotice(false); }

// Run after a successful automatic login to bring back the flag and teaser of the last run.
// Without a stored text, _feedDesc keeps its value and the badge is not refreshed.
void AppDelegate::loadMyLatestNotice() {
    setHasNewPostNotice(defaults().boolForKey("HasLatestNotice"));
    const QVariant stored = defaults().objectForKey("MyLatestNotice");
    if (stored.isValid()) {
        _feedDesc = stored.toString();
        if (FriendViewController* friends = friendController()) friends->refreshBadge();
    }
}

// Stopping first keeps a second start from leaving two timers running. The direct call to showDate
// gives observers a first tick at once instead of after a full interval.
void AppDelegate::startCountDownTimer() {
    stopCountDownTimer();
    _countDownTimer = pf::Clock::shared().repeat(
        kCountDownIntervalMs, [this] { showDate(); }, this);
    showDate();
}

void AppDelegate::showDate() {
    pf::NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kCountDownNotification));
}

void AppDelegate::stopCountDownTimer() {
    // Only the count-down stops: the delegate's other delayed work (the chat reminder gate, the
    // splash fade, push routing) keeps its schedule.
    if (_countDownTimer) pf::Clock::shared().cancel(_countDownTimer);
    // Zero means no timer, so a repeated stop does nothing.
    _countDownTimer = 0;
}

// The window comes to the front before the navigation check, so a click raises the application
// even when no conversation can be opened.
void AppDelegate::openConversationFromNotification(const QString& userCode) {
    if (userCode.isEmpty()) return;
    if (pf::Application* application = pf::Application::shared()) application->bringToFront();
    pf::NavigationController* nav = currentNavController();
    if (!nav) return;
    // The conversation open already stays as it is.
    if (auto* open = qobject_cast<ChatingViewController*>(nav->topViewController());
        open && open->user() && open->user()->f_id == userCode)
        return;
    ChatingViewController::openChat(nav, userCode);
}
