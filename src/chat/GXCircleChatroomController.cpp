/*
 * Runs the chat room screen of one circle: it lists the messages, sends text, pictures and sound,
 * and offers moderation. _messages holds the list; code here that changes it reloads the table,
 * which reads its rows back by index. Arrivals come as a notification carrying the circle's id,
 * watched between viewWillAppear() and viewWillDisappear(). The member state in _modelDetails
 * decides whether the input controls or the join button show, so code that changes it calls
 * configureMemberAndOperationButtons() afterwards. Network answers come back later and check again
 * what they touch, as the list, the menu or the room may have changed by then.
 */
#include "chat/GXCircleChatroomController.h"

#include "chat/AudioCell.h"
#include "chat/ChatMetrics.h"
#include "chat/ChatRoomMetrics.h"
#include "chat/ChatRoomNoticeCell.h"
#include "chat/ChatStoreProblem.h"
#include "chat/GXChatBody.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatRoomModerationMenu.h"
#include "chat/GXChatService.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatSession.h"
#include "chat/GXChatStore.h"
#include "chat/ImageCell.h"
#include "chat/TextCell.h"
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleJoinExchange.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circlemodels/GXRoomNoticeChanged.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/AudioRecorder.h"
#include "platform/AudioSession.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcChatRoom, "campus.chat.room.screen")

using namespace chatroom;

namespace {

// Which question the open alert asks: clickedButtonAtIndex() answers for both alerts and tells
// them apart by _alertTag alone.
constexpr int kJoinAlertTag = 1001;
constexpr int kApplyAlertTag = 1011;

// The id is part of the notification's name, so a room hears its own circle only: "chatroomMsg"
// for circle "42" becomes "chatroomMsg42".
QString roomName(const char* name, const QString& circleId) { return QString::fromLatin1(name) + circleId; }

}  // namespace

// The notice is observed from construction on, so a change may come before the view has loaded or
// a model is set; hence the checks of _list and _modelDetails. Changes of other circles arrive
// here too and are dropped by their id.
GXCircleChatroomController::GXCircleChatroomController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("私信"));
    // A notice saved while the room lives shows above its messages at once.
    GXChangeNotice<GXRoomNoticeChanged>::observe(this, [this](const GXRoomNoticeChanged& change) {
        // The circle's page may have written it into the model it lent the room already.
        if (!_modelDetails || _modelDetails->mdlId != change.circleId) return;
        change.applyTo(*_modelDetails);
        // A notice the user had folded opens again, so the new text shows unfolded.
        _isNoticeExpand = true;
        if (_list) _list->table()->reloadData();
    });
}

GXCircleChatroomController::~GXCircleChatroomController() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // Watchers leave the room's traffic when the room goes; members stay in it.
    const int state = memberState();
    if (state != int(GXCircleMemberState::Owner) && state != int(GXCircleMemberState::Member))
        quitCircleChat();
    // The path is static and needs no bar, so a leftover recording is removed even when the view
    // was never loaded.
    QFile::remove(GXChatInputBar::recordingPath());
    if (_list) {
        // The list's sections and scroll callbacks point back to this object; they are cleared
        // before the members they read are gone.
        _list->setSections({});
        _list->setDidScroll(nullptr);
        _list->setDidEndDragging(nullptr);
    }
}

// Without a model the user counts as NotMember: the join button shows, but btnJoinClick() does
// nothing until there is a model.
int GXCircleChatroomController::memberState() const {
    return _modelDetails ? _modelDetails->memberState() : int(GXCircleMemberState::NotMember);
}

// Row height by message type: "1" is text, "2" a picture, "3" a sound. Any other type gets height
// 0 here and a blank cell in cellForRow(), so it keeps its index in the list without being seen. A
// new type has to be added in both places.
double GXCircleChatroomController::heightForMessage(const ChatMsg& m) {
    if (m.m_msgType == QLatin1String("1"))
        return std::max(TextCell::heightForMsg(m), chat::kMinTextRowHeight);
    if (m.m_msgType == QLatin1String("2")) return ImageCell::heightForMsg(m);
    if (m.m_msgType == QLatin1String("3")) return AudioCell::rowHeight();
    return 0;
}

// The order counts: later subviews lie over earlier ones, and the observers and connections at the
// end use the bar, the list and _messages made before them.
void GXCircleChatroomController::viewDidLoad() {
    GXController::viewDidLoad();
    pf::View* root = view();
    root->setBackgroundColor(UIColorHex::hexChangeFloat(chat::kChatBackgroundColor));
    if (navbar()) {
        navbar()->setTitle(_circleName);
        auto* members = new pf::Button(QRectF(0, 0, kMemberButtonSize, kMemberButtonSize));
        members->setImage(pf::Image::namedWithoutCache(QStringLiteral("com_bt_ttb_member_normal")));
        members->setImage(pf::Image::namedWithoutCache(QStringLiteral("com_bt_ttb_member_pressed")),
                          pf::Control::Highlighted);
        members->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { jumpToCircleMember(); });
        navbar()->setRighView(members);
    }
    const QRectF bounds = root->bounds();
    // The list begins kListTopOverlap above the navigation bar's lower edge. layoutForInput()
    // computes the same top; if the two differ, the list jumps when the keyboard first moves.
    const double top = (navbar() ? navbar()->frame().bottom() : 0) - kListTopOverlap;
    const QRectF listFrame(0, top, bounds.width(), bounds.height() - top - chat::kBarHeight);
    auto* background =
        new pf::ImageView(pf::Image::namedWithoutCache(QStringLiteral("circle_chatroom_bg_1")));
    background->setFrame(listFrame);
    background->setContentMode(pf::ContentMode::ScaleToFill);
    root->addSubview(background);
    // The room's messages stay in GXChatRoomMessages and this screen lays them out; the list
    // holds the pull-down, which takes older messages from the store and ends a moment later.
    _list = new History(listFrame);
    _list->setShowsProgress(false);
    // One section, whose rows, heights, cells and notice header come from this object's table
    // methods further down.
    _list->setSections(_list->sectionsAnsweredBy(this, 1));
    _list->setDidScroll([this] { pullRefreshTableViewDidScroll(_list->table()); });
    _list->setDidEndDragging(
        [this](bool decelerates) { pullRefreshTableViewDidEndDragging(_list->table(), decelerates); });
    // Both layers are transparent so that the background picture behind the list shows through.
    _list->tableView()->setBackgroundColor(Qt::transparent);
    _list->table()->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // pullOlder() puts the older messages into _messages itself, so the list gets an empty page
    // and no failure as its result. Only the end of the pull waits for kPullEndMs; the reload in
    // setOnLoaded() then shows the new rows.
    _list->setLoader([this](History::Done done) {
        if (_messages) _messages->pullOlder();
        pf::Clock::shared().schedule(
            kPullEndMs, [done] { done({}, ServiceFailure()); }, this);
    });
    _list->setOnLoaded([this](const ServiceFailure&) { _list->table()->reloadData(); });
    // A tap on the list closes the keyboard; while the input field has no focus it does nothing.
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (isTextFieldEditing()) dismissKeybord();
    });
    _list->table()->addGestureRecognizer(tap);
    root->addSubview(_list);
    // The list was added after the navigation bar and reaches under it, so the bar is brought to
    // the front again.
    if (navbar()) navbar()->raise();

    _bar = new GXChatInputBar(this);
    _bar->setFrame(QRectF(0, bounds.height() - chat::kBarHeight, bounds.width(), chat::kBarHeight));
    _bar->setHost(root);
    // Only the width changes: position and height stay as the bar laid them out.
    QRectF input = _bar->tfdInputbox()->frame();
    input.setWidth(kInputWidth);
    _bar->tfdInputbox()->setFrame(input);
    root->addSubview(_bar);
    _btnJoin = new pf::Button(QRectF(kJoinX, kJoinY, kJoinW, kJoinH));
    _btnJoin->setBackgroundImage(pf::Image::namedWithoutCache(QStringLiteral("circle_bt_chatroom_normal"))
                                     .stretchable(kJoinLeftCap, 0));
    _btnJoin->setBackgroundImage(pf::Image::namedWithoutCache(QStringLiteral("circle_bt_chatroom_pressed"))
                                     .stretchable(kJoinLeftCap, 0),
                                 pf::Control::Highlighted);
    _btnJoin->setTitle(QStringLiteral("点击加入圈子和大家一起畅聊"));
    _btnJoin->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { btnJoinClick(); });
    // Hidden until configureMemberAndOperationButtons() below has looked at the member state.
    _btnJoin->setHidden(true);
    // A child of the bar, so it moves with the bar over the keyboard and takes the place of the
    // input controls hidden for a watcher.
    _bar->addSubview(_btnJoin);
    _bar->btnKeybord()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        _btnJoin->setHidden(true);
        _bar->textBackground()->setHidden(false);
    });

    // The y of 0 is only a start value: placeJumpButton() derives the real one from the list's
    // frame.
    _btnScrolltoBottom = new pf::Button(QRectF(kJumpX, 0, kJumpSize, kJumpSize));
    _btnScrolltoBottom->setImage(pf::Image::namedWithoutCache(QStringLiteral("friend_bottom_normal")));
    _btnScrolltoBottom->setImage(pf::Image::namedWithoutCache(QStringLiteral("friend_bottom_pressed")),
                                 pf::Control::Highlighted);
    _btnScrolltoBottom->addAction(pf::Control::TouchUpInside,
                                  [this](pf::Control*) { scrollToButtonClick(); });
    _btnScrolltoBottom->setHidden(true);
    root->addSubview(_btnScrolltoBottom);
    placeJumpButton();

    // 1. The chat session, 2. the location, 3. an empty list, 4. the bar, 5. the observers.
    GXChatServices& services = GXChatServices::shared();
    // Asked for before configureMemberAndOperationButtons(), which for a watcher sends the join
    // packet over this session.
    if (services.session && !services.session->isConnected()) services.session->connect();
    // One fix is enough: didUpdateToLocation() stores it and stops the manager. Texts sent before
    // it comes carry the values _latitude and _longitude have until then.
    _locManager = std::make_unique<pf::LocationManager>();
    _locManager->setDelegate(this);
    _locManager->startUpdatingLocation();
    // No history is read here; viewDidAppear() does that once it finds the list empty.
    _messages =
        std::make_unique<GXChatRoomMessages>(services.store, _circleId, GXChatServices::currentUser());
    // Asked before the room plays or records anything itself; back() acts on it through
    // resumeIPodIfNeeded().
    if (GXChatInputBar::isMusicPlaying()) _bar->setShouldResumeIPod(true);
    configureMemberAndOperationButtons();
    // Starts as true, so messages that come before the user has scrolled bring the list to its
    // end.
    _shouldAutoScrollToBottom = true;

    auto& center = pf::NotificationCenter::defaultCenter();
    // This observer and the next two stay until the destructor, unlike the message observer that
    // viewWillDisappear() drops, so the user is told even while another screen covers the room.
    center.addObserver(this, roomName("chatroomBlack", _circleId), [this](const pf::Notification&) {
        dismissKeybord();
        GXTipView::showWithTitle(
            QStringLiteral("您已被<%1>圈主加入黑名单，您将不能继续在该圈子里发表言论！").arg(_circleName));
    });
    center.addObserver(this, roomName("chatroomQuitBlack", _circleId), [this](const pf::Notification&) {
        dismissKeybord();
        GXTipView::showWithTitle(QStringLiteral("你已经不是圈子成员，请重新加入圈子"));
    });
    center.addObserver(this, roomName("shutupNotification", _circleId), [this](const pf::Notification&) {
        if (_bar) _bar->tfdInputbox()->resignFirstResponder();
        GXTipView::showWithTitle(QStringLiteral("您已被禁言，别人将看不见你的发言！"));
    });
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (event != pf::Keyboard::Event::WillShow && event != pf::Keyboard::Event::WillHide) return;
            if (!_bar) return;
            // Another screen's field can raise the keyboard while this room lives below it; only
            // the room's own field moves this layout.
            if (event == pf::Keyboard::Event::WillShow && !_bar->tfdInputbox()->isFirstResponder()) return;
            // Hiding is judged by the flag and not by the focus, because the field may have lost
            // the focus already when this event comes.
            if (event == pf::Keyboard::Event::WillHide && !_keyboardRaised) return;
            keyboardChanged(event == pf::Keyboard::Event::WillShow, info.endFrame.height(), info.duration);
        },
        this);
    // The emoji panel moves the layout with the keyboard's duration, so switching between the two
    // looks like one movement.
    connect(_bar, &GXChatInputBar::inputPanelChanged, this,
            [this] { layoutForInput(pf::Keyboard::kDuration); });
    // Just one of the two is connected: the media sender where there is one, otherwise the outbox.
    if (services.media)
        connect(services.media, &GXChatMediaSender::stateChanged, this,
                &GXCircleChatroomController::onStateChanged);
    else if (services.outbox)
        connect(services.outbox, &GXChatOutbox::stateChanged, this,
                &GXCircleChatroomController::onStateChanged);
    _isNoticeExpand = true;
}

void GXCircleChatroomController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    observeRoomMessages(true);
}

void GXCircleChatroomController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    // A filled list is kept, so coming back from a screen above neither reads the history again
    // nor moves the scroll position. An empty room is read again at each appearance.
    if (_messages && _messages->messages().isEmpty()) {
        _messages->load();
        if (_messages->loadFailed()) GXTipView::showWithTitle(QString::fromUtf8(kChatHistoryUnreadText));
        if (_list) _list->table()->reloadData();
        scrollToLast(false);
    }
}

// Comes for a screen pushed over the room as well as for leaving it, so a playing sound message
// stops in both cases.
void GXCircleChatroomController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    observeRoomMessages(false);
    dismissKeybord();
    pf::AudioPlayer::shared().stop();
}

// Removes the observer first in either case: a repeated call with true would otherwise leave two
// of them and append each message twice. Only this name is removed; the blacklist and mute
// observers stay.
void GXCircleChatroomController::observeRoomMessages(bool observe) {
    auto& center = pf::NotificationCenter::defaultCenter();
    const QString name = roomName("chatroomMsg", _circleId);
    center.removeObserver(this, name);
    if (!observe) return;
    center.addObserver(this, name, [this](const pf::Notification& note) {
        // The message travels inside a QVariant; a note without "msg" would yield a
        // default-constructed ChatMsg, so whoever posts this name has to fill it in.
        onMessageComing(note.userInfo.value(QStringLiteral("msg")).value<ChatMsg>());
    });
}

bool GXCircleChatroomController::isTextFieldEditing() const {
    return _bar && _bar->tfdInputbox()->isFirstResponder();
}

// --- member state and the relay ---

void GXCircleChatroomController::configureMemberAndOperationButtons() {
    if (!_bar || !_btnJoin) return;
    const int state = memberState();
    bool watcher = false;
    // Owner and Member get the input controls, Pending and NotMember the join button in their
    // place.
    switch (state) {
        case int(GXCircleMemberState::Owner):
        case int(GXCircleMemberState::Member):
            _btnJoin->setHidden(true);
            break;
        case int(GXCircleMemberState::Pending):
            _btnJoin->setTitle(QStringLiteral("待审核"));
            watcher = true;
            break;
        case int(GXCircleMemberState::NotMember):
            _btnJoin->setTitle(QStringLiteral("点击加入圈子和大家一起畅聊"));
            watcher = true;
            break;
        // Any other state, ViceOwner among them, leaves the bar as it is; on the first call that
        // means input controls visible and join button hidden.
        default:
            return;
    }
    _btnJoin->setHidden(!watcher);
    for (pf::View* v : {static_cast<pf::View*>(_bar->btnMedia()), _bar->textBackground(),
                        static_cast<pf::View*>(_bar->tfdInputbox()), static_cast<pf::View*>(_bar->btnSend())})
        v->setHidden(watcher);
    // A watcher has to ask for the room's traffic. The packet goes out on each pass with a watcher
    // state, so also when an application turns NotMember into Pending.
    if (watcher) joinCircleChat();
}

void GXCircleChatroomController::sendPacket(const QVariantMap& body) {
    GXChatServices& services = GXChatServices::shared();
    if (services.session && !services.session->isConnected() && !services.session->connect()) {
        services.session->connect();
        return;
    }
    if (services.outbox) services.outbox->sendRoomPacket(body);
}

void GXCircleChatroomController::joinCircleChat() { sendPacket(GXChatBody::roomJoin(_circleId)); }

// The destructor calls this too, so it relies on nothing but the circle's id and the shared
// services.
void GXCircleChatroomController::quitCircleChat() { sendPacket(GXChatBody::roomQuit(_circleId)); }

void GXCircleChatroomController::jumpToCircleMember() {
    switch (memberState()) {
        case int(GXCircleMemberState::Owner):
        case int(GXCircleMemberState::Member):
        case int(GXCircleMemberState::ViceOwner):
            // isFuManager needs both the manager flag and the ViceOwner state: an owner with
            // _isManager set opens the list with listType 1 and isFuManager false, a vice owner
            // with 1 and true, and a plain member with 0 and false.
            GXScreenRegistry::pushScreen(
                navigationController(), QStringLiteral("GXCircleMemberListViewController"),
                {{QStringLiteral("circleId"), _circleId},
                 {QStringLiteral("isOnline"), true},
                 {QStringLiteral("listType"), _isManager ? 1 : 0},
                 {QStringLiteral("isFuManager"),
                  _isManager && memberState() == int(GXCircleMemberState::ViceOwner)}});
            break;
        case int(GXCircleMemberState::Pending):
            GXTipView::showWithTitle(QStringLiteral("审核中,你还不能查看圈子成员"));
            break;
        case int(GXCircleMemberState::NotMember):
            // A non-member is offered to join instead of seeing the members.
            btnJoinClick();
            break;
        default:
            break;
    }
}

void GXCircleChatroomController::btnJoinClick() {
    // A pending user's tap ends here: the button then only displays its waiting text.
    if (memberState() != int(GXCircleMemberState::NotMember) || !_modelDetails) return;
    const int canJoin = _modelDetails->canJoin();
    // 0 refuses the user, 2 says the owner has blacklisted them; any other value goes on to the
    // question.
    if (canJoin == 0) {
        GXTipView::showWithTitle(QStringLiteral("您无法加入该圈子"));
        return;
    }
    if (canJoin == 2) {
        GXTipView::showWithTitle(QStringLiteral("您已经被圈主拉黑, 不能加入圈子"));
        return;
    }
    // A range of 2 means the circle takes members by application, so agreeing opens the
    // application form; otherwise agreeing sends the join request at once.
    const bool apply = _modelDetails->mdlRange.toInt() == 2;
    _alertTag = apply ? kApplyAlertTag : kJoinAlertTag;
    // Both alerts put the agreeing button first, so index 0 means yes for either;
    // clickedButtonAtIndex() depends on that order.
    auto* alert = apply ? new pf::AlertView(QStringLiteral("加入该圈子需申请，是否加入？"), QString(), this,
                                            QString(), {QStringLiteral("是"), QStringLiteral("否")})
                        : new pf::AlertView(QStringLiteral("是否加入圈子？"), QString(), this, QString(),
                                            {QStringLiteral("加入"), QStringLiteral("取消")});
    alert->show();
}

void GXCircleChatroomController::clickedButtonAtIndex(pf::AlertView*, int index) {
    if (index != 0) return;
    if (_alertTag == kJoinAlertTag) {
        sendRequestJoinCircle();
    } else if (_alertTag == kApplyAlertTag) {
        // The block is handed to the application screen and may run after this room has gone; the
        // QPointer is null then.
        QPointer<GXCircleChatroomController> self(this);
        const GXScreenBlock success = [self] {
            if (!self || !self->_modelDetails) return;
            // Only the local model changes here, so the button shows the waiting text without the
            // circle being fetched again.
            self->_modelDetails->mdlMemberState = int(GXCircleMemberState::Pending);
            self->configureMemberAndOperationButtons();
        };
        GXScreenRegistry::pushScreen(navigationController(),
                                     QStringLiteral("GXCircleApplyJoinViewController"),
                                     {{QStringLiteral("circleId"), _circleId},
                                      {QStringLiteral("successBlock"), QVariant::fromValue(success)}});
    }
}

void GXCircleChatroomController::sendRequestJoinCircle() {
    // The matching hide() stands in the answer, after parseJoinReply(), and runs for success and
    // failure alike. An early return added in the callback would leave the indicator up.
    GXActivity::show(true);
    GXChatRoomService::joinCircle(
        this, _circleId, [this](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
            parseJoinReply(reply, failure);
            GXActivity::hide(true);
        });
}

void GXCircleChatroomController::parseJoinReply(const GXChatRoomService::Reply& reply,
                                                const ServiceFailure& failure) {
    if (failure) {
        GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
        return;
    }
    const QString action = GXCircleJoinExchange::kJoin;
    // An answer without the envelope counts as refused: the text is built with accepted false and
    // no server words, and the member state stays.
    if (!reply.hasEnvelope) {
        GXTipView::showWithTitle(GXCircleJoinExchange::replyText(action, false, QString(), QVariant()));
        return;
    }
    GXTipView::showWithTitle(GXCircleJoinExchange::replyText(action, reply.accepted, reply.msg, reply.data));
    if (reply.accepted) resetMemberStateAfterJoinOrQuit();
}

// Flips the state from what the model holds now, without asking the server: NotMember becomes
// Member and Member becomes NotMember. It must therefore run once for each accepted reply; a
// second run would undo the first. Other states are left alone, and only the buttons are
// refreshed.
void GXCircleChatroomController::resetMemberStateAfterJoinOrQuit() {
    if (!_modelDetails) return;
    const int state = memberState();
    if (state == int(GXCircleMemberState::Member)) {
        _modelDetails->mdlMemberState = int(GXCircleMemberState::NotMember);
        _modelDetails->mdlCanOperate = 0;
        _modelDetails->mdlCanJoin = 1;
    } else if (state == int(GXCircleMemberState::NotMember)) {
        _modelDetails->mdlMemberState = int(GXCircleMemberState::Member);
        _modelDetails->mdlCanOperate = 1;
    }
    configureMemberAndOperationButtons();
}

// --- keyboard and leaving ---

void GXCircleChatroomController::keyboardChanged(bool showing, double keyboardHeight, double duration) {
    _keyboardRaised = showing;
    // Zero on hiding, so that layoutForInput() falls back to the emoji panel's height, or to the
    // bottom edge without a panel.
    _keyboardHeight = showing ? keyboardHeight : 0;
    layoutForInput(duration);
    if (showing) {
        // The newest message is brought above the keyboard even if the user was reading older
        // ones. The flag is set after the scroll because the scroll callback may have written its
        // own value into it.
        scrollToLast(false);
        _shouldAutoScrollToBottom = true;
    }
}

void GXCircleChatroomController::layoutForInput(double duration) {
    pf::View* root = viewIfLoaded();
    if (!root || !_list || !_bar) return;
    // Over the keyboard or the emoji panel, whichever stands higher.
    const double lift = std::max(_keyboardHeight, _bar->inputPanelHeight());
    const QRectF bounds = root->bounds();
    const double top = (navbar() ? navbar()->frame().bottom() : 0) - kListTopOverlap;
    QPointer<GXCircleChatroomController> self(this);
    // The list shrinks by the same lift the bar rises, so the two keep touching. In a view 600
    // high with a bar of 50 and a lift of 200, the bar starts at 600 - 200 - 50 = 350 and the list
    // ends at 350 as well. The weak pointer covers a room that goes before the block runs.
    pf::View::animate(duration, [self, bounds, top, lift] {
        if (!self || !self->_list || !self->_bar) return;
        self->_list->setFrame(
            QRectF(0, top, bounds.width(), bounds.height() - top - chat::kBarHeight - lift));
        self->_bar->setFrame(
            QRectF(0, bounds.height() - lift - chat::kBarHeight, bounds.width(), chat::kBarHeight));
    });
    placeJumpButton();
}

// The button's height on the screen follows the middle of the list, so this has to be called
// whenever the list's frame has changed.
void GXCircleChatroomController::placeJumpButton() {
    if (!_btnScrolltoBottom || !_list) return;
    _btnScrolltoBottom->setFrame(
        QRectF(kJumpX, _list->frame().center().y() - kJumpHalf, kJumpSize, kJumpSize));
}

void GXCircleChatroomController::dismissKeybord() {
    if (_bar) _bar->dismissKeybord();
}

void GXCircleChatroomController::back(pf::Control* sender) {
    GXChatServices& services = GXChatServices::shared();
    // Trimming shortens the list under a table that is still on screen; the reload brings its row
    // count back in line.
    if (_messages && _messages->trimOnLeave() > 0 && _list) _list->table()->reloadData();
    if (services.store && services.store->hasChanges()) services.store->save();
    // The category is set back before the music resumes, and the base class's back() comes last,
    // once the store is saved and the sound settings are restored.
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
    if (_bar) _bar->resumeIPodIfNeeded();
    GXController::back(sender);
}

// --- the list ---

void GXCircleChatroomController::scrollToLast(bool animated) {
    if (!_list || !_messages) return;
    const int count = static_cast<int>(_messages->messages().size());
    // An empty list has no last row: count - 1 would ask the table for row -1.
    if (count > 0)
        _list->table()->scrollToRow(pf::IndexPath::forRow(count - 1, 0),
                                    pf::TableView::ScrollPosition::Bottom, animated);
}

// How much content lies below the visible part. With content 1000 high, an offset of 500 and a
// table 400 high it is 100; at an offset of 600 it is 0. Content shorter than the table gives a
// negative value, which counts as being at the end.
double GXCircleChatroomController::distanceToBottom() const {
    if (!_list) return 0;
    pf::TableView* t = _list->table();
    return t->contentSize().height() - t->contentOffset().y() - t->frame().height();
}

void GXCircleChatroomController::pullRefreshTableViewDidScroll(pf::TableView*) {
    // Following new messages and showing the jump button are opposites: within kFollowDistance of
    // the end the list follows and the button is hidden, further up it is the other way round.
    _shouldAutoScrollToBottom = distanceToBottom() < kFollowDistance;
    if (_btnScrolltoBottom) _btnScrolltoBottom->setHidden(_shouldAutoScrollToBottom);
}

void GXCircleChatroomController::pullRefreshTableViewDidEndDragging(pf::TableView*, bool) {
    // Lifting the finger can only turn following off; it comes back through the scroll callback
    // once the list is near its end.
    if (distanceToBottom() > kFollowDistance) {
        _shouldAutoScrollToBottom = false;
        if (_btnScrolltoBottom) _btnScrolltoBottom->setHidden(false);
    }
}

void GXCircleChatroomController::scrollToButtonClick() {
    // The follow flag is not set here: the scroll callback sets it when the movement comes near
    // the end.
    if (_btnScrolltoBottom) _btnScrolltoBottom->setHidden(true);
    scrollToLast(true);
}

void GXCircleChatroomController::onMessageComing(const ChatMsg& message) {
    GXChatServices& services = GXChatServices::shared();
    // Pending changes are saved at each arrival, even when there is no list to append to.
    if (services.store && services.store->hasChanges()) services.store->save();
    if (!_messages) return;
    _messages->append(message);
    if (_list) _list->table()->reloadData();
    // A user reading further up keeps the place; the message is in the list, and the jump button
    // leads to it.
    if (_shouldAutoScrollToBottom) scrollToLast(true);
}

void GXCircleChatroomController::onStateChanged(qint64 rowId, int) {
    // The signal may concern a message of another chat: a negative result means this list has
    // nothing to refresh, and the table is left alone. The state in the second argument is not
    // used, as the message is looked up again by its row id.
    if (_messages && _messages->refreshMessage(rowId) >= 0 && _list) _list->table()->reloadData();
}

int GXCircleChatroomController::numberOfRows(pf::TableView*, int) {
    return _messages ? static_cast<int>(_messages->messages().size()) : 0;
}

double GXCircleChatroomController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    // The list can change after the table last counted its rows (a pull adds some, leaving trims
    // some), so the index is checked here and again in cellForRow().
    if (!_messages || indexPath.row >= _messages->messages().size()) return 0;
    return heightForMessage(_messages->messages()[indexPath.row]);
}

// The single test for whether a notice shows: 0 without a model, without a text or with the notice
// switched off. The header's height and its view both depend on it, so they cannot disagree.
double GXCircleChatroomController::noticeHeight() const {
    if (!_modelDetails || _modelDetails->contentNotice.isEmpty() || !_modelDetails->showNotice) return 0;
    return ChatRoomNoticeCell::heightForContent(_modelDetails->contentNotice, _isNoticeExpand);
}

double GXCircleChatroomController::heightForHeader(pf::TableView*, int section) {
    return section == 0 ? noticeHeight() : 0;
}

pf::View* GXCircleChatroomController::viewForHeader(pf::TableView*, int section) {
    // A height above 0 also proves that _modelDetails is set, which the lines below rely on.
    if (section != 0 || noticeHeight() <= 0) return nullptr;
    auto* cell = new ChatRoomNoticeCell();
    cell->setIsVisible(_isNoticeExpand);
    cell->loadContent(_modelDetails->contentNotice, [this] { dismissContentNotice(); });
    return cell;
}

// Folds or unfolds the notice rather than removing it: the reload asks for the height again and
// builds a new header cell with the changed flag.
void GXCircleChatroomController::dismissContentNotice() {
    _isNoticeExpand = !_isNoticeExpand;
    if (_list) _list->table()->reloadData();
}

bool GXCircleChatroomController::longPressEnabledFor(const ChatMsg& message) const {
    return GXChatRoomMessages::headerLongPressEnabled(message, GXChatServices::currentUser(), _isManager,
                                                      _enableHeaderLongPress);
}

pf::TableViewCell* GXCircleChatroomController::cellForRow(pf::TableView* tableView,
                                                          const pf::IndexPath& indexPath) {
    if (!_messages || indexPath.row >= _messages->messages().size()) return GXCell::blankCell();
    // A reference into the list itself, so nothing before the return may add or remove messages.
    const ChatMsg& m = _messages->messages()[indexPath.row];
    GXChatCell* cell = nullptr;
    if (m.m_msgType == QLatin1String("1")) {
        // The cast gives null for an empty reuse queue and for a cell of another class alike; both
        // lead to a new cell.
        auto* text = qobject_cast<TextCell*>(tableView->dequeueReusableCell(QStringLiteral("WordCell")));
        if (!text) text = new TextCell();
        text->setDelegate(this);
        cell = text;
    } else if (m.m_msgType == QLatin1String("2")) {
        auto* image = qobject_cast<ImageCell*>(tableView->dequeueReusableCell(QStringLiteral("ImageCell")));
        if (!image) image = new ImageCell();
        image->setDelegate(this);
        cell = image;
    } else if (m.m_msgType == QLatin1String("3")) {
        auto* audio = qobject_cast<AudioCell*>(tableView->dequeueReusableCell(QStringLiteral("AudioCell")));
        if (!audio) audio = new AudioCell();
        cell = audio;
    } else {
        return GXCell::blankCell();
    }
    std::shared_ptr<Chatter> sender = _messages->senderRow(m.m_senderId);
    // An empty name means the profile is not known yet. The row is drawn at once with what there
    // is, and drawn again when the profile arrives.
    if (sender && sender->f_name.isEmpty()) downloadUserInfo(sender);
    // A reused cell still carries the settings of its last row, so each of these is set on every
    // pass. Without a sender row the id comes from the message itself.
    cell->setEnableHeadLongPressed(longPressEnabledFor(m));
    cell->setSenderId(sender ? sender->f_id : m.m_senderId);
    cell->setCoordinate(_latitude, _longitude);
    cell->setHeadDelegate(this);
    cell->setUser(sender, m);
    return cell;
}

void GXCircleChatroomController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
}

void GXCircleChatroomController::downloadUserInfo(const std::shared_ptr<Chatter>& sender) {
    const QString id = sender ? sender->f_id : QString();
    // The system and feedback users, and a sender without an id, are left out: no profile is
    // requested for them.
    if (id.isEmpty() || id == QLatin1String(Chatter::kSystemUser) ||
        id == QLatin1String(Chatter::kFeedbackUser))
        return;
    // One request at a time per sender; a failed one is asked again when the row is drawn again.
    if (_profilesAsked.contains(id)) return;
    _profilesAsked.insert(id);
    // The request does not keep the sender's row alive; if the row is dropped before the answer
    // comes, the answer is dropped too.
    std::weak_ptr<Chatter> row = sender;
    GXChatService::userInfo(
        this, id, [this, row, id](const GXChatService::UserInfo& info, const ServiceFailure& failure) {
            // Taken out before the checks, so a failure or a vanished row does not block the next
            // request for this id.
            _profilesAsked.remove(id);
            auto sender = row.lock();
            if (failure || !sender) return;
            // The row is shared by this sender's messages, so filling it in once and reloading
            // updates all of them; saving it keeps the profile for the next visit.
            sender->f_gender = info.codeSex;
            sender->f_iconUrl = info.iconUser;
            sender->f_name = info.nameUser;
            sender->f_certifyURL = info.userCertifyUrl;
            sender->f_certification = info.certified;
            if (GXChatStore* store = GXChatServices::shared().store) store->saveChatter(*sender);
            if (_list) _list->table()->reloadData();
        });
}

// --- sending ---

bool GXCircleChatroomController::inputBarShouldSendText(const QString&) {
    // Without a message list the pace is not checked, and inputBarSendText() drops the text by
    // itself in that case.
    if (_messages && !_messages->determineFrequentlyMessage()) {
        dismissKeybord();
        GXTipView::showWithTitle(QStringLiteral("发言太快，休息5秒再试试^-^"));
        return false;
    }
    return true;
}

void GXCircleChatroomController::sendMessage() {
    if (_bar) _bar->sendMessage();
}

void GXCircleChatroomController::inputBarSendText(const QString& text) {
    if (!_messages) return;
    GXChatServices& services = GXChatServices::shared();
    // The connection is only started, not waited for: the text goes to the outbox right away in
    // either case.
    if (services.session && !services.session->isConnected()) services.session->connect();
    if (services.outbox) {
        _messages->append(services.outbox->sendRoomText(_circleId, text, _latitude, _longitude));
    } else if (services.store) {
        // No chat session: the text is kept and fails at once, with its resend mark.
        const qint64 now = pf::Clock::shared().wallTime();
        ChatMsg m;
        m.m_msgType = QStringLiteral("1");
        m.m_msgContent = text;
        // No server is involved, so sending and receiving time are the same moment.
        m.m_msgTime = m.m_recvTime = now;
        m.m_senderId = GXChatServices::currentUser();
        m.m_circleId = _circleId;
        m.m_flagRead = true;
        m.m_needUpload = ChatMsg::kSendFailed;
        services.store->insertMessage(m);
        _messages->append(m);
    }
    if (_list) _list->table()->reloadData();
    // The user's own message brings the list to its end whatever the follow flag says.
    scrollToLast(true);
}

// Stores and shows a picture ("2") or a sound ("3") but sends nothing itself: the message is
// marked kMediaStored, and later changes of its state come in through onStateChanged(). Without a
// store it does nothing, since the message would have no record to follow.
void GXCircleChatroomController::insertMedia(const QString& type, const QString& address,
                                             const QString& duration) {
    GXChatServices& services = GXChatServices::shared();
    if (!_messages || !services.store) return;
    const qint64 now = pf::Clock::shared().wallTime();
    ChatMsg m;
    m.m_msgType = type;
    m.m_msgContent = address;
    m.m_audioDuration = duration;
    m.m_msgTime = m.m_recvTime = now;
    m.m_senderId = GXChatServices::currentUser();
    m.m_circleId = _circleId;
    m.m_flagRead = true;
    m.m_needUpload = ChatMsg::kMediaStored;
    services.store->insertMessage(m);
    _messages->append(m);
    if (_list) _list->table()->reloadData();
    scrollToLast(true);
}

void GXCircleChatroomController::inputBarSendImage(const QString& address) {
    // A picture has no duration, so the field stays empty.
    insertMedia(QStringLiteral("2"), address, QString());
}

void GXCircleChatroomController::inputBarSendAudio(const QString& address, const QString& duration) {
    insertMedia(QStringLiteral("3"), address, duration);
}

// --- taps ---

void GXCircleChatroomController::onHeaderClicked(const QString& userCode) {
    if (userCode.isEmpty()) return;
    // The user's own picture opens their own centre, which needs to be told to show a back button;
    // any other opens that user's details.
    if (userCode == GXChatServices::currentUser()) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    } else {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", userCode}});
    }
}

void GXCircleChatroomController::didClickLink(const QString& link) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXWebviewController"),
                                 {{"url", link}});
}

void GXCircleChatroomController::cellImageClick(ImageCell* cell) {
    dismissKeybord();
    if (!cell) return;
    const QUrl url(cell->msg().m_msgContent);
    // A picture already in the chat folder opens at once from its local path; otherwise it is
    // downloaded there first and opened from the path the download returns.
    if (GXFileManager::isChatFileExist(url)) {
        GXScreenRegistry::performAction(QStringLiteral("IMGBigView::show"), this,
                                        {{"path", GXFileManager::chatFilePathForURL(url)}});
        return;
    }
    GXActivity::show(true);
    QPointer<GXCircleChatroomController> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::Chat, this, [self](const QString& path) {
        if (!self) return;
        GXActivity::hide(true);
        // An empty path is how the download reports failure.
        if (path.isEmpty()) {
            GXTipView::showWithTitle(QStringLiteral("下载大图失败"), 2.0, 0);
            return;
        }
        GXScreenRegistry::performAction(QStringLiteral("IMGBigView::show"), self, {{"path", path}});
    });
}

void GXCircleChatroomController::didGetImage(const ChatMsg&) {
    // The reload asks for the row heights again as well as the cells, so a row can take the size
    // of the picture that has just come.
    if (_list) _list->table()->reloadData();
}

void GXCircleChatroomController::didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& fix,
                                                     const pf::Coordinate&) {
    // Rows take the position in cellForRow(), so those already drawn show it after the next
    // reload.
    _latitude = fix.latitude;
    _longitude = fix.longitude;
    manager->stopUpdatingLocation();
}

void GXCircleChatroomController::didFailWithError(pf::LocationManager* manager, const QString&) {
    // There is no second attempt: the coordinates keep the values they had.
    manager->stopUpdatingLocation();
}

// --- moderation ---

void GXCircleChatroomController::onHeaderLongPressed(const QString& userCode) {
    pf::View* root = viewIfLoaded();
    if (!root || !_messages) return;
    // Built at the first long press and reused afterwards, hidden in between. Its callbacks carry
    // no user, which is why _currentShutupUserId has to be set before it shows.
    if (!_maskView) {
        _maskView = new GXChatRoomModerationMenu(root->bounds());
        _maskView->onShutup = [this] { shutupButtonClick(); };
        _maskView->onBlack = [this] { blackButtonClick(); };
        _maskView->onCancel = [this] { cancelButtonClick(); };
        root->addSubview(_maskView);
    }
    _currentShutupUserId = userCode;
    // The menu opens at once with what _messages remembers, and the server's list corrects the
    // title afterwards.
    _maskView->showWithShutupTitle(root->bounds(), shutupTitle(userCode));
    // The offer follows the record: a mute or unmute made elsewhere (the member management, another
    // phone) changes the title while the menu shows.
    GXChatRoomService::mutedMembers(
        this, _circleId, [this, userCode](const QStringList& codes, const ServiceFailure& failure) {
            if (failure || !_messages) return;
            // The local record is corrected even if the menu has closed meanwhile, so the next one
            // opens with the right title.
            _messages->setMuted(userCode, codes.contains(userCode));
            pf::View* shown = viewIfLoaded();
            // The answer may be late: the title changes only while the menu is still up for the
            // same user. If user A was pressed and then user B, A's answer must not retitle B's
            // menu.
            if (shown && _maskView && !_maskView->isHidden() && _currentShutupUserId == userCode)
                _maskView->showWithShutupTitle(shown->bounds(), shutupTitle(userCode));
        });
}

// The title names the action on offer, not the state: a muted user gets "取消禁言" (unmute), any other
// "禁言" (mute).
QString GXCircleChatroomController::shutupTitle(const QString& userCode) const {
    return _messages && _messages->isMuted(userCode) ? QStringLiteral("取消禁言") : QStringLiteral("禁言");
}

void GXCircleChatroomController::shutupButtonClick() {
    if (_maskView) _maskView->setHidden(true);
    if (!_messages) return;
    // Copied, because a long press on another user may change the field before the answers arrive.
    const QString user = _currentShutupUserId;
    // The opposite of the local record, which is also the action the menu's title offered.
    const bool mute = !_messages->isMuted(user);
    GXActivity::show(true);
    // The record first: a member already as asked is told so, and nothing is sent.
    GXChatRoomService::mutedMembers(
        this, _circleId, [this, user, mute](const QStringList& codes, const ServiceFailure& failure) {
            // Only a transport failure ends the attempt. Any other failure leaves the list
            // unknown, so the check below is skipped and the request is sent for the server to
            // decide.
            if (failure.isTransport()) {
                GXActivity::hide(true);
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            // Equal means nothing is left to do: asked to mute (true) with the user in the list
            // (true), or asked to unmute (false) with the user absent (false). The local record
            // was out of date then and is put right.
            if (!failure && codes.contains(user) == mute) {
                GXActivity::hide(true);
                if (_messages) _messages->setMuted(user, mute);
                GXTipView::showWithTitle(mute ? QStringLiteral("该用户已被禁言")
                                              : QStringLiteral("该用户未被禁言"));
                return;
            }
            // The indicator stays up across both requests; the answer in sendShutup() hides it.
            sendShutup(user, mute);
        });
}

void GXCircleChatroomController::sendShutup(const QString& user, bool mute) {
    GXChatRoomService::shutup(
        this, _circleId, user, mute,
        [this, user, mute](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            const bool ok = reply.hasEnvelope && reply.accepted;
            // The local record follows only a confirmed change, so a refused request leaves the
            // menu offering the same action again.
            if (ok && _messages) _messages->setMuted(user, mute);
            QString text = mute ? (ok ? QStringLiteral("禁言成功") : QStringLiteral("禁言失败"))
                                : (ok ? QStringLiteral("取消成功") : QStringLiteral("取消失败"));
            // The server's own words, where it sent some, replace the standard text for success
            // and failure alike.
            if (!reply.msg.isEmpty()) text = reply.msg;
            GXTipView::showWithTitle(text);
        });
}

void GXCircleChatroomController::blackButtonClick() {
    if (_maskView) _maskView->setHidden(true);
    if (!_messages) return;
    const QString user = _currentShutupUserId;
    // Answered from the local record, without a request; the record is set below once the server
    // has accepted.
    if (_messages->isBlacklisted(user)) {
        GXTipView::showWithTitle(QStringLiteral("该用户已在黑名单列表中"));
        return;
    }
    GXActivity::show(true);
    GXChatRoomService::blacklist(
        this, _circleId, user,
        [this, user](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            const bool ok = reply.hasEnvelope && reply.accepted;
            if (ok && _messages) _messages->setBlacklisted(user);
            // The circle's page under the room counts one member less.
            if (ok) GXChangeNotice<GXCircleMemberBlacklisted>::post({_circleId, user, true});
            GXTipView::showWithTitle(!reply.msg.isEmpty() ? reply.msg
                                     : ok                 ? QStringLiteral("拉黑成功")
                                                          : QStringLiteral("拉黑失败"));
        });
}

void GXCircleChatroomController::cancelButtonClick() {
    // Hides the menu and keeps it for the next long press; an answer still under way finds it
    // hidden and leaves its title alone.
    if (_maskView) _maskView->setHidden(true);
}

#include "moc_GXCircleChatroomController.cpp"
