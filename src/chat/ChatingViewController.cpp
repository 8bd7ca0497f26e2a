/*
 * Shows one conversation and carries what the user does in it to the chat services.
 * GXChatConversation holds the messages; the table draws them one per section, so a section number
 * is also an index into messages(). New rows come from the inbox and state changes from the outbox
 * and the media sender, all as row ids that the conversation looks up before the table reloads.
 * Set the user before the view loads, because viewDidLoad builds the title, the layout and the
 * conversation from it. Leaving goes through back(), which settles the list row, the store and the
 * inbox's current partner.
 */
#include "chat/ChatingViewController.h"

#include "chat/AudioCell.h"
#include "chat/ChatMetrics.h"
#include "chat/ChatStoreProblem.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatSession.h"
#include "chat/GXChatStore.h"
#include "chat/HelloCell.h"
#include "chat/ImageCell.h"
#include "chat/SMCell.h"
#include "chat/TextCell.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXIMMessage.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AudioRecorder.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcChatScreen, "campus.chat.screen")

ChatingViewController::ChatingViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("私信"));
}

ChatingViewController::~ChatingViewController() {
    // Cleared only while the inbox still names this partner; if another chat has become current
    // since, its code must stay.
    if (GXChatInbox* inbox = GXChatServices::shared().inbox) {
        if (_user && inbox->currentChaterId() == _user->f_id) inbox->setCurrentChaterId({});
    }
    // The table points back at this object as delegate and data source, so both links are cut
    // before the object goes.
    if (_table) {
        _table->setDelegate(nullptr);
        _table->setDataSource(nullptr);
    }
}

// Finds or makes the conversation, builds the screen and pushes it. With a null `nav` the screen
// is still built and returned, just not pushed.
ChatingViewController* ChatingViewController::openChat(pf::NavigationController* nav,
                                                       const QString& userCode) {
    if (userCode.isEmpty()) {
        GXTipView::showWithTitle(QString::fromUtf8(kNoPartnerText));
        return nullptr;
    }
    GXChatServices& services = GXChatServices::shared();
    auto* screen = new ChatingViewController();
    bool found = false;
    std::shared_ptr<Chatter> chatter;
    if (services.inbox) {
        chatter = services.inbox->conversationToOpen(userCode, &found);
    } else if (services.store) {
        // With a store but no inbox, a fresh conversation is filled in from the two codes;
        // inputBarSendText saves it at the first text if it has no row id yet.
        chatter = services.store->newChatter();
        chatter->f_id = userCode;
        chatter->f_receiverId = GXChatServices::currentUser();
    }
    if (found) {
        screen->setInChattingSection(true);
    } else if (chatter) {
        screen->setFromOtherData(true);
    }
    if (!chatter) {
        // The screen has no parent and was not pushed, so nobody else would delete it.
        delete screen;
        GXTipView::showWithTitle(QString::fromUtf8(kNoPartnerText));
        return nullptr;
    }
    // Must come before the push, which may load the view, and viewDidLoad reads `_user`.
    screen->setUser(chatter);
    if (services.inbox) services.inbox->setCurrentChaterId(userCode);
    if (nav) nav->pushViewController(screen, true);
    return screen;
}

// The tests run in the same order as in cellForRow and the two must stay in step: a hello message
// is measured as a HelloCell even if its smType is 1 or more. An unknown type gets height 0,
// matching the blank cell it is given there.
double ChatingViewController::heightForMessage(const ChatMsg& m) {
    if (m.isHello) return HelloCell::heightForMsg(m);
    if (m.smType >= 1) return SMCell::heightForMsg(m);
    if (m.m_msgType == QLatin1String("1"))
        return std::max(TextCell::heightForMsg(m), chat::kMinTextRowHeight);
    if (m.m_msgType == QLatin1String("2")) return ImageCell::heightForMsg(m);
    if (m.m_msgType == QLatin1String("3")) return AudioCell::rowHeight();
    return 0;
}

void ChatingViewController::viewDidLoad() {
    GXController::viewDidLoad();
    pf::View* root = view();
    root->setBackgroundColor(UIColorHex::hexChangeFloat(chat::kChatBackgroundColor));
    if (navbar()) {
        navbar()->setTitle(_user ? _user->f_name : QString());
        auto* clear = new pf::Button(QRectF(0, 0, 44, 44));
        clear->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_wastebasket_normal")));
        clear->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_wastebasket_pressed")),
                        pf::Control::Highlighted);
        clear->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearData(); });
        navbar()->setRighView(clear);
    }
    const QRectF bounds = root->bounds();
    const double top = navbar() ? navbar()->frame().bottom() : 0;
    // The system conversation takes no input, so its list gets the whole content area, while the
    // others leave kBarHeight free at the bottom.
    const bool system = _user && _user->f_id == QLatin1String(Chatter::kSystemUser);
    _table = new pf::TableView(system ? contentRect()
                                      : QRectF(bounds.x(), bounds.y() + top, bounds.width(),
                                               bounds.height() - top - chat::kBarHeight));
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDataSource(this);
    _table->setDelegate(this);
    auto* header = new pf::View(QRectF(0, 0, 320, 8));
    _table->setTableHeaderView(header);
    root->addSubview(_table);
    // A tap on the list while the input field is being edited closes the keyboard; otherwise the
    // rows take the tap.
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_bar) _bar->dismissKeybord();
    });
    tap->setShouldBegin([this](pf::GestureRecognizer*) { return isTextFieldEditing(); });
    _table->addGestureRecognizer(tap);

    _bar = new GXChatInputBar(this);
    _bar->setFrame(QRectF(0, bounds.height() - chat::kBarHeight, bounds.width(), chat::kBarHeight));
    _bar->setHost(root);
    if (system) {
        // The system conversation has no input: the bar is there, clear and untouchable, and its
        // field (drawn by itself, not through the bar's alpha) is hidden with it.
        _bar->setUserInteractionEnabled(false);
        _bar->setAlpha(0);
        _bar->setHidden(true);
    }
    root->addSubview(_bar);

    GXChatServices& services = GXChatServices::shared();
    // Opening a chat also brings the session up when it is down.
    if (services.session && !services.session->isConnected()) services.session->connect();
    _locManager = std::make_unique<pf::LocationManager>();
    _locManager->setDelegate(this);
    // One position is enough: both location callbacks stop the updates, and the coordinates go
    // with sent texts and to the cells.
    _locManager->startUpdatingLocation();

    // The table already has its data source by now; until this object exists numberOfSections
    // answers 0, which is why reloadData follows the load.
    _conversation =
        std::make_unique<GXChatConversation>(services.store, _user, GXChatServices::currentUser());
    // The server is asked for the history only when load() returns true. The reply comes later
    // through storeHistory, so the screen first shows what the store gave.
    if (_conversation->load()) downloadHistoryFromServer();
    if (_conversation->loadFailed()) GXTipView::showWithTitle(QString::fromUtf8(kChatHistoryUnreadText));
    _table->reloadData();
    if (services.inbox) {
        // The signal carries a row id, not a message; onMessageComing lets the conversation decide
        // whether the row belongs here.
        connect(services.inbox, &GXChatInbox::transferMsg, this,
                [this](qint64 row) { onMessageComing(row); });
    }
    if (services.media)
        connect(services.media, &GXChatMediaSender::stateChanged, this,
                &ChatingViewController::onStateChanged);
    if (services.outbox)
        connect(services.outbox, &GXChatOutbox::stateChanged, this, &ChatingViewController::onStateChanged);
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("cannotsendmsg"), [this](const pf::Notification& note) {
            // The shell posts the server's notice under "msg"; only a refusal by this partner shows.
            const auto notice =
                note.userInfo.value(QStringLiteral("msg")).value<std::shared_ptr<GXIMMessage>>();
            if (notice && _user && notice->usercode() == _user->f_id)
                GXTipView::showWithTitle(notice->message(), 70);
        });
    // The list and the bar move with the keyboard while the input field is being edited, and stand
    // above the emoji panel while it shows.
    pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (event != pf::Keyboard::Event::WillShow && event != pf::Keyboard::Event::WillHide) return;
            if (!_bar || !_table) return;
            // Raised only for the input field; lowered again whenever it was raised (the field has
            // resigned by the time the keyboard says it goes).
            if (event == pf::Keyboard::Event::WillShow && !_bar->tfdInputbox()->isFirstResponder()) return;
            if (event == pf::Keyboard::Event::WillHide && !_keyboardRaised) return;
            // Remembered because the hide event cannot be judged by the field's focus, which is
            // gone by then.
            _keyboardRaised = event == pf::Keyboard::Event::WillShow;
            _keyboardHeight = _keyboardRaised ? info.endFrame.height() : 0;
            layoutForInput(info.duration);
            // The list has just become shorter, so it is scrolled again to keep the newest message
            // above the keyboard.
            if (_keyboardRaised && !_conversation->messages().isEmpty()) reloadAndScroll(false);
        },
        this);
    // The panel has no keyboard event to take a duration from, so the keyboard's standard one is
    // used.
    connect(_bar, &GXChatInputBar::inputPanelChanged, this,
            [this] { layoutForInput(pf::Keyboard::kDuration); });
    if (!_conversation->messages().isEmpty()) reloadAndScroll(false);
    // The profile is fetched at opening only if the partner has written something. The loop stops
    // at the first such message, since `_needDownLoadDetail` stays true until a reply arrives and
    // going on would send one request per message.
    for (const ChatMsg& m : _conversation->messages()) {
        if (_user && m.m_senderId == _user->f_id) {
            downloadUserInfo();
            break;
        }
    }
    // Music playing now plays again when the screen is left.
    if (GXChatInputBar::isMusicPlaying()) _bar->setShouldResumeIPod(true);
}

// Works out both frames from the root's bounds each time, not from the current frames, so repeated
// calls do not add up.
void ChatingViewController::layoutForInput(double duration) {
    pf::View* root = viewIfLoaded();
    if (!root || !_bar || !_table) return;
    // Keyboard and panel take the same space at the bottom, so the larger counts, not the sum: 216
    // and 200 lift by 216. In a root 568 high with the navigation bar ending at 64, the list is
    // then 288 minus kBarHeight high.
    const double lift = std::max(_keyboardHeight, _bar->inputPanelHeight());
    const QRectF bounds = root->bounds();
    const double top = navbar() ? navbar()->frame().bottom() : 0;
    // The animation block may run after the screen is gone, so it holds a guarded pointer and
    // checks it before touching the views.
    QPointer<ChatingViewController> self(this);
    pf::View::animate(duration, [self, bounds, top, lift] {
        if (!self || !self->_table || !self->_bar) return;
        self->_table->setFrame(QRectF(bounds.x(), bounds.y() + top, bounds.width(),
                                      bounds.height() - top - chat::kBarHeight - lift));
        self->_bar->setFrame(
            QRectF(0, bounds.height() - lift - chat::kBarHeight, bounds.width(), chat::kBarHeight));
    });
}

bool ChatingViewController::isTextFieldEditing() const {
    return _bar && _bar->tfdInputbox()->isFirstResponder();
}

void ChatingViewController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    if (_bar) _bar->dismissKeybord();
    // The player is shared by the whole app, so a voice message would play on after the screen is
    // left.
    pf::AudioPlayer::shared().stop();
}

void ChatingViewController::reloadAndScroll(bool animated) {
    if (!_table) return;
    _table->reloadData();
    // The last message is row 0 of the last section: with 20 messages it scrolls to section 19. An
    // empty list is skipped, as the section would be -1.
    const int count = static_cast<int>(_conversation->messages().size());
    if (count > 0)
        _table->scrollToRow(pf::IndexPath::forRow(0, count - 1), pf::TableView::ScrollPosition::Bottom,
                            animated);
}

void ChatingViewController::downloadHistoryFromServer() {
    if (!_user) return;
    ++_historyRequests;
    GXActivity::show(true);
    GXChatService::chatRecords(
        this, _user->f_id,
        [this](const QList<GXChatService::HistoryEntry>& entries, const ServiceFailure& failure) {
            // Hidden before the failure test, so that a failed request also takes the indicator
            // away.
            GXActivity::hide(true);
            if (failure) return;
            // Stored first, because the scroll and the search for a message by the partner both
            // read the merged list.
            _conversation->storeHistory(entries);
            reloadAndScroll(false);
            // A conversation opened by the partner's code alone learns the partner's name here.
            bool fromPartner = _user && _user->f_name.isEmpty();
            for (const ChatMsg& m : _conversation->messages())
                fromPartner = fromPartner || (_user && m.m_senderId == _user->f_id);
            if (fromPartner) downloadUserInfo();
        });
}

// Asks for the partner's profile until one request has succeeded. It can be called freely: the
// guards make it do nothing once the profile is in or when there is no partner code.
void ChatingViewController::downloadUserInfo() {
    if (!_needDownLoadDetail || !_user || _user->f_id.isEmpty()) return;
    // The system and feedback accounts are not looked up as persons.
    if (_user->f_id == QLatin1String(Chatter::kSystemUser) ||
        _user->f_id == QLatin1String(Chatter::kFeedbackUser))
        return;
    GXChatService::userInfo(this, _user->f_id,
                            [this](const GXChatService::UserInfo& info, const ServiceFailure& failure) {
                                if (failure) return;
                                // Cleared only on success, so after a failure the next incoming
                                // message tries again.
                                _needDownLoadDetail = false;
                                // Applied before the title is set, since the title is taken from
                                // `_user->f_name`.
                                _conversation->applyProfile(info);
                                // A screen opened without the partner's name takes it now.
                                if (navbar() && navbar()->title().isEmpty() && _user)
                                    navbar()->setTitle(_user->f_name);
                                if (_table) _table->reloadData();
                            });
}

void ChatingViewController::onMessageComing(qint64 rowId) {
    // When the conversation does not take the row, nothing is reloaded and the list does not jump
    // to the bottom.
    if (!_conversation || !_conversation->appendIncoming(rowId)) return;
    if (_needDownLoadDetail) downloadUserInfo();
    reloadAndScroll(true);
}

void ChatingViewController::onStateChanged(qint64 rowId, int) {
    if (!_conversation) return;
    // The row is looked up again by its id and the state in the signal is ignored. The senders are
    // shared by all chats, so a negative index, meaning the row is not in this list, is normal.
    const int index = _conversation->refreshMessage(rowId);
    if (index >= 0 && _table) _table->reloadData();
}

void ChatingViewController::inputBarSendText(const QString& text) {
    if (!_user || !_conversation) return;
    GXChatServices& services = GXChatServices::shared();
    // A partner without a row id is saved first, because a stored message refers to its
    // conversation by that id.
    if (!_user->rowId && services.store) services.store->saveChatter(*_user);
    if (services.outbox) {
        _conversation->appendOwn(services.outbox->sendText(_user, text, _latitude, _longitude));
    } else if (services.store) {
        // No chat session: the text is kept and fails at once, with its resend mark.
        const qint64 now = pf::Clock::shared().wallTime();
        ChatMsg m;
        // Relies on the save above having given the conversation its row id.
        m.chatter = _user->rowId;
        m.m_msgType = QStringLiteral("1");
        m.m_msgContent = text;
        m.m_msgTime = m.m_recvTime = now;
        m.m_senderId = GXChatServices::currentUser();
        // Marks the message as failed from the start, as there is no outbox to send it and report
        // a state later.
        m.m_needUpload = ChatMsg::kSendFailed;
        // The message goes in first, then the conversation's time and its latest-message summary
        // follow, and saveChatter writes the conversation, so the list agrees with the chat.
        services.store->insertMessage(m);
        _user->f_msgTime = now;
        services.store->replaceLatestMessage(*_user, GXChatConversation::summaryOf(m));
        services.store->saveChatter(*_user);
        _conversation->appendOwn(m);
    }
    reloadAndScroll(true);
}

void ChatingViewController::inputBarSendImage(const QString& address) {
    if (!_conversation) return;
    // "2" is the image type that heightForMessage and cellForRow test for; an upload's progress
    // comes back through onStateChanged.
    _conversation->insertMedia(QStringLiteral("2"), address);
    reloadAndScroll(true);
}

void ChatingViewController::inputBarSendAudio(const QString& address, const QString& duration) {
    if (!_conversation) return;
    // "3" is the voice type, the only one here that passes a duration along.
    _conversation->insertMedia(QStringLiteral("3"), address, duration);
    reloadAndScroll(true);
}

// Only asks; with no messages there is nothing to confirm. The alert's done button leads to
// didClickDoneButton and from there to confirmClear.
void ChatingViewController::clearData() {
    if (!_conversation || _conversation->messages().isEmpty()) return;
    auto* alert =
        new GXAlertView(QStringLiteral("清空聊天纪录"), QStringLiteral("您确定要清空所有聊天纪录吗?"), this);
    alert->show();
}

void ChatingViewController::didClickDoneButton(GXAlertView*) { confirmClear(); }

// Clears without asking, so a caller must have the user's consent already.
void ChatingViewController::confirmClear() {
    if (!_conversation) return;
    _conversation->clearAll();
    if (_table) _table->reloadData();
}

void ChatingViewController::askDeleteRow(int section) {
    // The sheet reports only which button was pressed, so the message's section is kept here until
    // the answer comes.
    _indexDeleting = section;
    auto* sheet = new GXActionSheetView({QStringLiteral("删除这条消息"), QStringLiteral("取消")}, this);
    if (pf::View* root = viewIfLoaded()) root->addSubview(sheet);
}

void ChatingViewController::gxActionDidClickButtonIndex(int index) {
    // Button 0 is delete and 1 is cancel: with section 3 remembered, 0 deletes message 3 and 1
    // only forgets it.
    if (index == 0) deleteRow(_indexDeleting);
    _indexDeleting = -1;
}

void ChatingViewController::deleteRow(int section) {
    // The table reloads only if deleteAt says that something was removed.
    if (_conversation && _conversation->deleteAt(section) && _table) _table->reloadData();
    _indexDeleting = -1;
}

void ChatingViewController::pullOlder() {
    if (!_conversation) return;
    _conversation->pullOlder();
    // Reloads without scrolling to the bottom, as the reader is at the top looking at older
    // messages.
    if (_table) _table->reloadData();
}

// What a tap does depends on the partner: nothing in the feedback chat, the delete sheet in
// ordinary chats, and in the system chat the screen or action of the tapped card.
void ChatingViewController::tapRow(int section) {
    // The section is checked against the current list, which may have shrunk since the row was
    // drawn.
    if (!_user || !_conversation || section < 0 || section >= _conversation->messages().size()) return;
    if (_user->f_id == QLatin1String(Chatter::kFeedbackUser)) return;
    if (_user->f_id != QLatin1String(Chatter::kSystemUser)) {
        askDeleteRow(section);
        return;
    }
    const SMCell::TapTarget target =
        SMCell::tapTarget(_conversation->messages()[section], GXChatServices::currentUser());
    // Tested before isValid() because the grade query runs an action instead of pushing a screen.
    if (target.gradeQuery) {
        // The grade card asks for the new grades: an empty push payload.
        GXScreenRegistry::performAction(QStringLiteral("GradeManager::enterGradeQueryFromController"), this,
                                        {{QStringLiteral("pushInfo"), QVariantMap()}});
    } else if (target.isValid()) {
        GXScreenRegistry::pushScreen(navigationController(), target.screen, target.values);
    }
}

// The steps depend on their order: the conversation is closed before the store is saved, and the
// base class, which leaves the screen, comes last.
void ChatingViewController::back(pf::Control* sender) {
    GXChatServices& services = GXChatServices::shared();
    if (_user) _user->f_unreadCount = 0;
    if (_conversation) {
        const bool hasMessages = !_conversation->messages().isEmpty();
        // A chat reached from outside gets a list row only if it holds messages and was not listed
        // before: opening a new partner and writing nothing leaves no row, one sent text adds it.
        if (_fromOtherData && hasMessages && !_inChattingSection && _user && services.inbox) {
            services.inbox->addChatterRow(_user);
            pf::NotificationCenter::defaultCenter().postNotificationName(
                QStringLiteral("addChatterRowNotification"), this,
                {{QStringLiteral("currentUser"), _user->f_id}});
        }
        const auto last = _conversation->leave();
        // The callback runs only for a chat opened from the list, and only when leave() returned a
        // last message.
        if (_fromChattingSection && last && _moveBlock) _moveBlock(*last);
    }
    // Comes after leave(), so whatever that changed is written too.
    if (services.store && services.store->hasChanges()) services.store->save();
    if (_bar) _bar->resumeIPodIfNeeded();
    if (services.inbox && _user && services.inbox->currentChaterId() == _user->f_id)
        services.inbox->setCurrentChaterId({});
    GXController::back(sender);
}

void ChatingViewController::onHeaderClicked(const QString& userCode) {
    if (userCode.isEmpty()) return;
    // The user's own picture opens the user centre, which is told to show a back button; other
    // pictures open the details page with the code.
    if (userCode == GXChatServices::currentUser()) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    } else {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", userCode}});
    }
}

void ChatingViewController::didClickLink(const QString& link) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXWebviewController"),
                                 {{"url", link}});
}

void ChatingViewController::cellImageClick(ImageCell* cell) {
    if (_bar) _bar->dismissKeybord();
    if (!cell) return;
    const QUrl url(cell->msg().m_msgContent);
    // A picture already in the chat folder opens at once, without the network or the activity
    // indicator.
    if (GXFileManager::isChatFileExist(url)) {
        GXScreenRegistry::performAction(QStringLiteral("IMGBigView::show"), this,
                                        {{"path", GXFileManager::chatFilePathForURL(url)}});
        return;
    }
    GXActivity::show(true);
    QPointer<ChatingViewController> self(this);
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

void ChatingViewController::didGetImage(const ChatMsg&) {
    // A reload also asks for the row heights again, so a picture that changes its row's height is
    // laid out properly.
    if (_table) _table->reloadData();
}

void ChatingViewController::didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& fix,
                                                const pf::Coordinate&) {
    _latitude = fix.latitude;
    _longitude = fix.longitude;
    // The first position is kept for the life of the screen.
    manager->stopUpdatingLocation();
}

void ChatingViewController::didFailWithError(pf::LocationManager* manager, const QString&) {
    // The coordinates stay as they were, and sending works without a position.
    manager->stopUpdatingLocation();
}

int ChatingViewController::numberOfSections(pf::TableView*) {
    return _conversation ? static_cast<int>(_conversation->messages().size()) : 0;
}

int ChatingViewController::numberOfRows(pf::TableView*, int) { return 1; }

// With one section per message, the header serves as a 5-point gap between messages.
double ChatingViewController::heightForHeader(pf::TableView*, int) { return 5; }

double ChatingViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    // An index past the end gets height 0 instead of reading outside the list.
    if (!_conversation || indexPath.section >= _conversation->messages().size()) return 0;
    return heightForMessage(_conversation->messages()[indexPath.section]);
}

// Hello and system cards are returned early with their own set-up; text, picture and voice cells
// come from the table's reuse queue and share the set-up at the end.
pf::TableViewCell* ChatingViewController::cellForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    const ChatMsg& m = _conversation->messages()[indexPath.section];
    if (m.isHello) {
        auto* cell = new HelloCell();
        cell->setUser(_user, m);
        return cell;
    }
    if (m.smType >= 1) return SMCell::cellForMsg(m);
    GXChatCell* cell = nullptr;
    if (m.m_msgType == QLatin1String("1")) {
        // The cast gives null when the queue is empty or holds another class, and a new cell is
        // made then.
        auto* text = qobject_cast<TextCell*>(tableView->dequeueReusableCell(QStringLiteral("WordCell")));
        if (!text) text = new TextCell();
        text->setDelegate(this);
        cell = text;
    } else if (m.m_msgType == QLatin1String("2")) {
        auto* image = qobject_cast<ImageCell*>(tableView->dequeueReusableCell(QStringLiteral("ImageCell")));
        if (!image) {
            image = new ImageCell();
            image->setDelegate(this);
        }
        cell = image;
    } else if (m.m_msgType == QLatin1String("3")) {
        auto* audio = qobject_cast<AudioCell*>(tableView->dequeueReusableCell(QStringLiteral("AudioCell")));
        if (!audio) audio = new AudioCell();
        cell = audio;
    } else {
        return GXCell::blankCell();
    }
    // A reused cell still carries the values of its former message, so all of these are set each
    // time, before setUser hands over the new one.
    cell->setSenderId(_user ? _user->f_id : QString());
    cell->setCoordinate(_latitude, _longitude);
    cell->setHeadDelegate(this);
    cell->setUser(_user, m);
    return cell;
}

void ChatingViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    tapRow(indexPath.section);
}

void ChatingViewController::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool) {
    // The offset is negative only when the list is pulled down past its top: letting go at -30
    // loads older messages, at 0 or 120 nothing happens.
    if (scrollView->contentOffset().y() < 0) pullOlder();
}

#include "moc_ChatingViewController.cpp"
