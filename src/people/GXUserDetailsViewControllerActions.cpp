// The actions on the user of another user's page: the menu, report, blacklist, follow and
// unfollow with the recommendation question, greeting and private chat.
#include "chat/GXChatServices.h"
#include "chat/GXChatSession.h"
#include "kit/GXAccuse.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXTipView.h"
#include "people/GXPeopleChat.h"
#include "people/GXUserDetailsViewController.h"
#include "people/PeopleDetailService.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "userrows/GXBlacklistChanged.h"
#include "userrows/GXFollowChanged.h"

namespace {

// Stored flag read on a follow tap: when it is true, the page first asks whether to recommend the
// user.
constexpr char kRecommendAfterFollowKey[] = "recommendafterfollow";
// The report's object kind of a user.
constexpr int kAccuseUser = 6;
// Order matters: a reason's position here is its button index on the report sheet, and that index
// plus one is sent as the report type.
const char* const kReportReasons[] = {"骚扰信息", "资料不当", "广告垃圾信息"};

}  // namespace

void GXUserDetailsViewController::showActionOutcome(const QString& message, const ServiceFailure& failure) {
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        return;
    }
    // A failure that gets this far is a refusal and carries its own text; without one, the message
    // passed in is shown. Callers can therefore pass the reply's message in either case.
    GXTipView::showWithTitle(failure ? failure.message() : message);
}

void GXUserDetailsViewController::didMoreButtonClicked() {
    if (!_userDetails) return;
    // Both sheets answer to the same delegate method, which tells them apart by this flag alone,
    // so it has to be set before the sheet can be tapped.
    _flag = kMenuSheet;
    // The button order is what clickedButtonAtIndex relies on: index 0 is the report entry, index
    // 1 the blacklist entry. The second title names the opposite of the present blacklist state.
    auto* sheet = new pf::ActionSheet(
        QString(), this, QStringLiteral("取消"), QStringLiteral("举报该用户"),
        {_userDetails->defriended ? QStringLiteral("解除黑名单") : QStringLiteral("拉入黑名单")});
    _sheet = sheet;
    sheet->showInView(nullptr);
}

void GXUserDetailsViewController::showAccuseActionSheet() {
    _flag = kReportSheet;
    auto* sheet =
        new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString::fromUtf8(kReportReasons[0]),
                            {QString::fromUtf8(kReportReasons[1]), QString::fromUtf8(kReportReasons[2])});
    _sheet = sheet;
    sheet->showInView(nullptr);
}

void GXUserDetailsViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    // The cancel button is recognised by the sheet's own index for it, so neither the menu nor the
    // report branch has to deal with it.
    if (!sheet || index == sheet->cancelButtonIndex() || index < 0) return;
    if (_flag == kReportSheet) {
        // The reasons in their order are report types 1 to 3.
        if (index <= 2) GXAccuse::accuseWithType(index + 1, kAccuseUser, _userCode);
        return;
    }
    // The flag still reads kMenuSheet during the delay; showAccuseActionSheet changes it just
    // before it builds the report sheet.
    if (index == 0)
        pf::Clock::shared().schedule(
            kReportDelayMs, [this] { showAccuseActionSheet(); }, this);
    else if (index == 1)
        showDefriendAlert();
}

// Asks before pullBlack switches the state. Both variants put the confirming button first, so the
// shared alert handler needs only index 0 and the tag, whichever text was shown.
void GXUserDetailsViewController::showDefriendAlert() {
    pf::AlertView* alert = nullptr;
    if (!_userDetails->defriended) {
        alert = new pf::AlertView(
            QStringLiteral("拉入黑名单"),
            QStringLiteral("你和TA将解除关注关系，并且TA将不能关注你，给你发评论、发私信、打招呼等"), this,
            QString(), {QStringLiteral("拉入黑名单"), QStringLiteral("取消")});
    } else {
        alert = new pf::AlertView(QStringLiteral("解除黑名单"),
                                  QStringLiteral("确认将该用户从你的黑名单中移除？"), this, QString(),
                                  {QStringLiteral("确定"), QStringLiteral("取消")});
    }
    alert->setTag(kBlacklistAlertTag);
    _systemAlert = alert;
    alert->show();
}

// Serves the blacklist and the unfollow alert: index 0 confirms in both, any other index does
// nothing, and the tag picks the action.
void GXUserDetailsViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (!alert || index != 0) return;
    if (alert->tag() == kBlacklistAlertTag) pullBlack();
    if (alert->tag() == kUnfollowAlertTag) unfollow();
}

// Requests the opposite of the present blacklist state. The model changes only once the service
// has accepted, so a refusal or a network failure leaves the page as it was.
void GXUserDetailsViewController::pullBlack() {
    showProgress();
    PeopleDetailService::pullBlack(
        this, _userCode, !_userDetails->defriended,
        [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                // Flipped before the steps below, which read it as the new state: true means the
                // user has just been blacklisted.
                _userDetails->defriended = !_userDetails->defriended;
                // The blacklist ends the student's follow of the person and the person's of them.
                if (_userDetails->defriended && _userDetails->isAttention) followChanged(false);
                // Posted for both directions, with the state after the change.
                GXChangeNotice<GXBlacklistChanged>::post({_userCode, _userDetails->defriended});
                // The person's counts as the record has them now (their follow of the student
                // ended too, which this page cannot tell).
                if (_userDetails->defriended) readCountsAgain();
            }
            showActionOutcome(reply.message, failure);
        });
}

void GXUserDetailsViewController::readCountsAgain() {
    // Read as the page itself, not as a visit from where it was opened.
    PeopleDetailService::userInfo(this, _userCode, QString(), QString(),
                                  [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
                                      // A failed read stays silent and keeps the counts on show,
                                      // as the blacklisting itself has already succeeded.
                                      if (failure || !_userDetails) return;
                                      if (_userDetails->takeCountsFrom(reply.data)) reloadTableView();
                                  });
}

// Changes the model and the table only, so it can be called without touching the student's own
// count or posting a notice. With 10 fans, a first call with true gives 11 and a second returns
// false and leaves 11.
bool GXUserDetailsViewController::showFollowing(bool following) {
    if (!_userDetails || _userDetails->isAttention == following) return false;
    _userDetails->isAttention = following;
    // The count stops at zero: ending a follow while it reads 0 leaves 0, not -1.
    if (following)
        ++_userDetails->numOfFans;
    else if (_userDetails->numOfFans > 0)
        --_userDetails->numOfFans;
    reloadTableView();
    return true;
}

void GXUserDetailsViewController::followChanged(bool following) {
    // When the page already shows this state, nothing further happens, so one change is counted
    // and announced once.
    if (!showFollowing(following)) return;
    // The own follow count goes up and down with the follows.
    if (GXUserCenterModel* me = GXUserCenterModel::current()) {
        if (following)
            ++me->numberAttentions;
        else if (me->numberAttentions > 0)
            --me->numberAttentions;
    }
    // Comes after the own count was adjusted, so a receiver that reads the current user's model
    // finds the new number.
    GXChangeNotice<GXFollowChanged>::post({_userCode, following});
}

// Three ways on: a followed user brings up the unfollow question, a set preference brings up the
// recommendation question, and otherwise the follow goes out at once with the recommendation.
void GXUserDetailsViewController::userHomeCellDidFollowingButtonClicked(CellUserHome*) {
    if (!_userDetails) return;
    if (_userDetails->isAttention) {
        auto* alert = new pf::AlertView(QString(), QStringLiteral("确定要取消关注吗?"), this, QString(),
                                        {QStringLiteral("确认"), QStringLiteral("取消")});
        alert->setTag(kUnfollowAlertTag);
        _systemAlert = alert;
        alert->show();
        return;
    }
    if (pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kRecommendAfterFollowKey))) {
        // An earlier question that still exists loses its delegate, so only the newest one can
        // start a follow.
        if (_alert) _alert->setDelegate(nullptr);
        _alert = new GXAlertView(QStringLiteral("关注推荐"), QStringLiteral("是否将ta推荐给我的粉丝?"), this);
        _alert->show();
        return;
    }
    follow(true);
}

void GXUserDetailsViewController::didClickDoneButton(GXAlertView*) {
    _alert = nullptr;
    follow(true);
}

// Declining refuses only the recommendation; the follow is still sent.
void GXUserDetailsViewController::didClickCancelButton(GXAlertView*) {
    _alert = nullptr;
    follow(false);
}

// The button and the counts wait for the reply: followChanged runs only on success, while the
// outcome message is shown either way.
void GXUserDetailsViewController::follow(bool recommend) {
    showProgress();
    PeopleDetailService::follow(this, _userCode, recommend,
                                [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
                                    hideProgress();
                                    if (!failure) followChanged(true);
                                    showActionOutcome(reply.message, failure);
                                });
}

// Reached from the confirmed unfollow alert. As in follow, the page keeps its state until the
// service has accepted.
void GXUserDetailsViewController::unfollow() {
    showProgress();
    PeopleDetailService::unfollow(this, _userCode,
                                  [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
                                      hideProgress();
                                      if (!failure) followChanged(false);
                                      showActionOutcome(reply.message, failure);
                                  });
}

void GXUserDetailsViewController::helloButtonClicked() {
    showProgress();
    PeopleDetailService::sayHello(
        this, _userCode, [this](PeopleDetailService::Reply reply, const ServiceFailure& failure) {
            hideProgress();
            // After a failure the button stays visible and canSayHello stays as it was, so the
            // greeting can be tried again.
            if (failure) {
                showActionOutcome(reply.message, failure);
                return;
            }
            // The button is held by a guarded pointer and may be gone when the reply arrives; the
            // model is updated regardless.
            if (_btnHello) _btnHello->setHidden(true);
            _userDetails->canSayHello = false;
            GXTipView::showWithTitle(reply.message);
            if (GXChatSession* session = GXChatServices::shared().session; session && !session->connect())
                session->connect();
            // The messages list records the greeting from what the reply says; a reply whose data is
            // no dictionary still names the user.
            QVariantMap info =
                reply.data.typeId() == QMetaType::QVariantMap ? reply.data.toMap() : QVariantMap();
            // Inserting replaces a "code" the reply may have brought, so the notification names
            // the user of this page. With an empty user code, the reply's own entry is left alone.
            if (!_userCode.isEmpty()) info.insert(QStringLiteral("code"), _userCode);
            pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("hellosent"), nullptr,
                                                                         info);
        });
}

void GXUserDetailsViewController::userHomeCellDidChatButtonClicked(CellUserHome*) { startChat(); }

void GXUserDetailsViewController::startChat() {
    if (!_userDetails) return;
    // Either condition is enough: the chat is refused only when canChat is false and the student
    // does not follow the user.
    if (!_userDetails->canChat && !_userDetails->isAttention) {
        GXTipView::showWithTitle(QStringLiteral("您不是Ta的粉丝，不能给ta发私信哦。"));
        return;
    }
    GXPeopleChat::openChat(navigationController(), {_userDetails->code, _userDetails->name,
                                                    _userDetails->strIcon, _userDetails->gender});
}
