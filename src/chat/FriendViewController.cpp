#include "chat/FriendViewController.h"

#include "chat/ChatMetrics.h"
#include "chat/ChatStoreProblem.h"
#include "chat/ChatingViewController.h"
#include "chat/FriendCell.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatService.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "feeditems/GXDynamic.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcFriends, "campus.chat.friends")

namespace {

constexpr qint64 kShowPayloadDelayMs = 1000;
constexpr qint64 kGradeDelayMs = 2000;
constexpr qint64 kUserPushDelayMs = 800;
constexpr qint64 kSystemPushDelayMs = 200;

}  // namespace

FriendViewController::FriendViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("聊天"));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("hellosent"),
        [this](const pf::Notification& note) { helloSent(note.userInfo); });
}

FriendViewController::~FriendViewController() {
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

QString FriendViewController::currentUser() const {
    return _inbox ? _inbox->currentUser() : GXChatServices::currentUser();
}

QString FriendViewController::currentChaterId() const {
    return _inbox ? _inbox->currentChaterId() : _currentChaterId;
}

void FriendViewController::setCurrentChaterId(const QString& code) {
    _currentChaterId = code;
    if (_inbox) _inbox->setCurrentChaterId(code);
}

void FriendViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("消息"));
    if (navbar()) {
        // The chat-partner picker of the people screens.
        auto* pick = new pf::Button(QRectF(0, 0, 44, 44));
        pick->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_message_normal")));
        pick->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_message_pressed")),
                       pf::Control::Highlighted);
        pick->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
            GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXSelectChatterController"));
        });
        navbar()->setRighView(pick);
    }
    pf::View* root = view();
    root->setBackgroundColor(Qt::white);
    _table = new pf::TableView(contentRect());
    _table->setBackgroundColor(Qt::transparent);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDataSource(this);
    _table->setDelegate(this);
    root->addSubview(_table);
    if (auto stored = GXChatService::storedLatestFeed()) _dynamic = *stored;
    getSectionData();
    // The conversations are brought in step with the server when the tab first loads.
    downloadChatFriends();
}

void FriendViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    setCurrentChaterId({});
    getSectionData();
    refreshBadge();
    getFriendLatestFeed();
    // Shown again (from another tab, or a screen above it gone): the rows are brought in step with
    // the server, so that a partner's new name or head shows without a tap on the tab.
    if (std::exchange(_appeared, true)) downloadChatFriends(true);
}

void FriendViewController::setInbox(GXChatInbox* inbox) {
    if (_inbox) _inbox->disconnect(this);
    _inbox = inbox;
    if (!_inbox) return;
    connect(_inbox, &GXChatInbox::conversationsChanged, this, [this] {
        getSectionData();
        refreshBadge();
    });
    connect(_inbox, &GXChatInbox::syncFinished, this, [this] {
        if (!_syncProgress) return;
        _syncProgress = false;
        GXActivity::hide(true);
    });
    // The stored list stays as it was; the student learns the sync did not get through.
    connect(_inbox, &GXChatInbox::syncFailed, this, [this] {
        if (!std::exchange(_quietSync, false)) GXTipView::tipNetworkFail();
    });
}

void FriendViewController::downloadChatFriends(bool quiet) {
    if (!_inbox || !isViewLoaded() || _inbox->isUpdatingFriends()) return;
    _inbox->downloadChatFriends();
    if (!_inbox->isUpdatingFriends()) return;
    _quietSync = quiet;
    if (quiet || _syncProgress) return;
    _syncProgress = true;
    GXActivity::show(true);
}

void FriendViewController::helloSent(const QVariantMap&) {
    // The inbox records the greeting (and its rows follow from conversationsChanged).
    if (!_inbox) return;
    // A user's page on this tab's stack shows the greeting's outcome too: the first one found
    // rebuilds its sections (the page belongs to another feature, reached by its class name).
    if (pf::NavigationController* stack = navigationController()) {
        for (pf::ViewController* screen : stack->viewControllers()) {
            if (qstrcmp(screen->metaObject()->className(), "GXUserDetailsViewController") != 0) continue;
            QMetaObject::invokeMethod(screen, "getSectionData");
            break;
        }
    }
}

void FriendViewController::rearrange(QList<std::shared_ptr<Chatter>>& list, GXChatStore* store) {
    QHash<const Chatter*, qint64> latest;
    for (const auto& chatter : list) {
        const auto summary = store ? store->latestMessage(*chatter) : std::nullopt;
        latest.insert(chatter.get(), summary && summary->m_msgTime ? *summary->m_msgTime : 0);
    }
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (a->f_unreadCount != b->f_unreadCount) return a->f_unreadCount > b->f_unreadCount;
        return latest.value(a.get()) > latest.value(b.get());
    });
}

QString FriendViewController::badgeFor(int unreadTotal, bool newFriendFeed, bool newPostNotice) {
    return unreadTotal > 0 || newFriendFeed || newPostNotice ? QStringLiteral(" ") : QString();
}

void FriendViewController::getSectionData() {
    if (!_manageContext) {
        _currentChat.clear();
        return;
    }
    auto read = _manageContext->loadConversationList(currentUser());
    // A list that could not be read says so above its rows for as long as it cannot be read (a
    // toast would be gone before the tab is looked at), and the list shown stays as it was.
    if (!read) {
        _listUnread = true;
        if (_table) _table->reloadData();
        return;
    }
    _listUnread = false;
    _currentChat = std::move(*read);
    rearrange(_currentChat, _manageContext);
    if (_table) _table->reloadData();
}

int FriendViewController::unreadCount() const {
    int total = 0;
    const QString open = currentChaterId();
    for (const auto& chatter : _currentChat) {
        if (chatter->f_id != open) total += std::max(0, chatter->f_unreadCount);
    }
    return total;
}

void FriendViewController::refreshBadge() {
    if (_currentChat.isEmpty()) getSectionData();
    const GXAppContext* app = GXAppContext::shared();
    const QString badge = badgeFor(unreadCount(), _hasNewFriendFeed, app && app->isHasNewPostNotice());
    if (tabItem()) tabItem()->setBadgeString(badge);
    if (_table) _table->reloadData();
}

void FriendViewController::refresh() {
    ++_reloadCount;
    appDidBecomeActive();
}

void FriendViewController::appDidBecomeActive() {
    downloadChatFriends();
    getFriendLatestFeed();
}

void FriendViewController::refreshTableChanged(bool loggedIn) {
    if (loggedIn) {
        pf::Clock::shared().schedule(
            kShowPayloadDelayMs, [this] { showNotificationDetail(); }, this);
        pf::Clock::shared().schedule(
            kGradeDelayMs, [this] { getGradeStatistic(); }, this);
        getFriendLatestFeed();
    }
    // Logged in or out, the shell reloads the current user (when it is not loaded yet).
    if (GXAppContext* app = GXAppContext::shared()) app->acquireCurrentUser(false, false);
}

void FriendViewController::getFriendLatestFeed() {
    if (currentUser().isEmpty()) return;
    GXChatService::latestFriendFeed(
        _requests.get(), [this](const GXChatService::LatestFeed& feed, const ServiceFailure& failure) {
            if (failure) return;
            _hasNewFriendFeed = feed.hasNew;
            if (feed.hasNew) _dynamic = feed.feed;  // the service stored it
            refreshBadge();
        });
}

void FriendViewController::getGradeStatistic() {
    GXChatService::score(
        _requests.get(), [this](const GXChatService::Score& score, const ServiceFailure& failure) {
            ++_gradeReplies;
            if (failure || score.pointState.isEmpty()) return;
            _lastPointState = score.pointState;
            GXScreenRegistry::performAction(QStringLiteral("GXGradeTipView::show"), this,
                                            {{"content", score.pointState}, {"grade", score.point}});
        });
}

void FriendViewController::clear() { pf::Clock::shared().cancelTarget(this); }

void FriendViewController::clearDatabase() {
    if (!_manageContext) return;
    for (const std::shared_ptr<Chatter>& chatter : _currentChat)
        if (chatter) _manageContext->deleteConversation(*chatter);
    _manageContext->save();
    _currentChat.clear();
    if (_table) _table->reloadData();
}

void FriendViewController::clearRequests() {
    clear();
    // The tab's running requests (feed, points, a deletion, a look-up) and the sync end here; so
    // do the rows' certification look-ups.
    _requests = std::make_unique<QObject>();
    if (_inbox) _inbox->cancelRequests();
    for (const auto& chatter : _currentChat)
        if (chatter) chatter->clearRequest();
    if (_syncProgress || _deleting) GXActivity::hide(true);
    _syncProgress = false;
    _deleting = false;
}

void FriendViewController::openChat(const std::shared_ptr<Chatter>& chatter) {
    GXAppContext* app = GXAppContext::shared();
    pf::NavigationController* nav = navigationController();
    if (!nav && app) nav = app->currentNavController();
    if (!nav) return;
    auto* screen = new ChatingViewController();
    screen->setUser(chatter);
    screen->setFromChattingSection(true);
    std::weak_ptr<Chatter> weak = chatter;
    QPointer<FriendViewController> self(this);
    screen->setMoveBlock([self, weak](const ChatMsg& last) {
        if (auto held = weak.lock(); held && self) self->moveSummary(held, last);
    });
    nav->pushViewController(screen, true);
}

void FriendViewController::moveSummary(const std::shared_ptr<Chatter>& chatter, const ChatMsg& last) {
    if (!_manageContext) return;
    LatterstMsg summary = GXChatConversation::summaryOf(last);
    summary.m_senderId = chatter->f_id;
    _manageContext->replaceLatestMessage(*chatter, summary);
    _manageContext->saveChatter(*chatter);
}

void FriendViewController::processNotification(const QString& userCode) {
    qCInfo(lcFriends) << "processNotification,  usercode:" << userCode;
    if (userCode.isEmpty() || userCode == currentChaterId()) return;
    _opened.append(userCode);
    const auto looked =
        _inbox ? _inbox->lookUpPartner(userCode) : std::make_optional(std::shared_ptr<Chatter>());
    std::shared_ptr<Chatter> chatter = looked.value_or(nullptr);
    if (chatter) {
        chatter->f_unreadCount = 0;
        if (_manageContext) _manageContext->saveChatter(*chatter);
    } else if (!looked) {
        // The store could not look: the conversation opens (saying its history could not be read)
        // and is made a row by nothing but a message.
        bool found = false;
        chatter = _inbox->conversationToOpen(userCode, &found);
    } else if (_manageContext) {
        chatter = _manageContext->newChatter();
        chatter->f_id = userCode;
        chatter->f_receiverId = currentUser();
        chatter->f_gender = QStringLiteral("0");
        _manageContext->saveChatter(*chatter);
        _currentChat.prepend(chatter);
        rearrange(_currentChat, _manageContext);
        GXChatService::userInfo(_requests.get(), userCode,
                                [this](const GXChatService::UserInfo& info, const ServiceFailure& failure) {
                                    if (failure || !_inbox) return;
                                    if (auto row = _inbox->getSpecificUser(info.codeUser)) {
                                        row->f_gender = info.codeSex;
                                        row->f_iconUrl = info.iconUser;
                                        row->f_name = info.nameUser;
                                        row->f_certifyURL = info.userCertifyUrl;
                                        if (_manageContext) _manageContext->saveChatter(*row);
                                    }
                                    refreshBadge();
                                });
    }
    refreshBadge();
    setCurrentChaterId(userCode);
    if (chatter) openChat(chatter);
}

void FriendViewController::showNotificationDetail() {
    GXAppContext* app = GXAppContext::shared();
    if (!app) return;
    const QVariantMap payload = app->launchDictionary();
    if (payload.isEmpty()) return;
    const QString type = payload.value(QStringLiteral("type")).toString();
    const QString url = payload.value(QStringLiteral("url")).toString();
    if (type == QLatin1String("201") || type == QLatin1String("209") || type == QLatin1String("210")) {
        GXScreenRegistry::pushScreen(app->currentNavController(), QStringLiteral("DynamicDetailController"),
                                     {{"initpostid", url}});
    } else if (type == QLatin1String("206")) {
        pf::Clock::shared().schedule(
            kUserPushDelayMs, [this, url] { processNotification(url); }, this);
    } else if (type == QLatin1String("101")) {
        pf::Clock::shared().schedule(
            kSystemPushDelayMs, [this] { processNotification(QString::fromLatin1(Chatter::kSystemUser)); },
            this);
    } else if (type == QLatin1String("215")) {
        GXScreenRegistry::performAction(QStringLiteral("GradeManager::enterGradeQueryWithNavController"),
                                        app->currentNavController(), payload);
    }
    app->setLaunchDictionary({});
}

void FriendViewController::deleteConversation(int row) {
    if (row < 0 || row >= _currentChat.size()) return;
    const std::shared_ptr<Chatter> chatter = _currentChat[row];
    GXActivity::show(true);
    _deleting = true;
    GXChatService::deleteChatFriend(_requests.get(), chatter->f_id,
                                    [this, chatter](bool, const ServiceFailure& failure) {
                                        _deleting = false;
                                        GXActivity::hide(true);
                                        if (failure) return;
                                        _currentChat.removeOne(chatter);
                                        // The conversation goes with its messages, its summary and its media
                                        // files.
                                        if (_manageContext) _manageContext->deleteConversation(*chatter);
                                        refreshBadge();
                                    });
}

void FriendViewController::selectRow(int section, int row) {
    if (section == 0) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("DynamicController"),
                                     {{"listType", row == 0 ? 1 : 2}});
        if (row == 0) {
            _hasNewFriendFeed = false;
        } else if (GXAppContext* app = GXAppContext::shared()) {
            app->clearMyLatestNotice();
        }
        refreshBadge();
        return;
    }
    if (row < 0 || row >= _currentChat.size()) return;
    const auto chatter = _currentChat[row];
    chatter->f_unreadCount = 0;
    setCurrentChaterId(chatter->f_id);
    if (_manageContext) _manageContext->saveChatter(*chatter);
    refreshBadge();
    openChat(chatter);
}

int FriendViewController::numberOfRows(pf::TableView*, int section) {
    return section == 0 ? 2 : static_cast<int>(_currentChat.size());
}

double FriendViewController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return chat::kConversationRowHeight;
}

double FriendViewController::heightForHeader(pf::TableView*, int section) {
    return section == 1 && _listUnread ? chat::kListUnreadHeight : 0;
}

pf::View* FriendViewController::viewForHeader(pf::TableView* tableView, int section) {
    if (section != 1 || !_listUnread) return nullptr;
    auto* band = new pf::View(QRectF(0, 0, tableView->bounds().width(), chat::kListUnreadHeight));
    auto* words = new pf::Label(band->bounds());
    words->setText(QString::fromUtf8(kChatHistoryUnreadText));
    words->setFont(pf::Font::systemFont(chat::kListUnreadFontSize));
    words->setTextColor(UIColorHex::hexChangeFloat(chat::kListUnreadColor));
    words->setTextAlignment(pf::TextAlignment::Center);
    band->addSubview(words);
    return band;
}

pf::TableViewCell* FriendViewController::cellForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // Every new message reloads the list: the feed rows take their pooled cells back.
        auto* cell =
            qobject_cast<FriendCell*>(tableView->dequeueReusableCell(QStringLiteral("dynamiccellid")));
        if (!cell) cell = new FriendCell(pf::TableViewCell::Style::Subtitle, QStringLiteral("dynamiccellid"));
        const GXAppContext* app = GXAppContext::shared();
        if (indexPath.row == 0) {
            // The teaser of the latest friends' feed item, as the feed builds it from the item.
            const auto item = _dynamic.isEmpty() ? nullptr : GXDynamic::dynamicWithDic(_dynamic);
            cell->setFeedRow(QStringLiteral("find_ic_friend"), QStringLiteral("好友动态"),
                             item ? item->briefDescription() : QString(), _hasNewFriendFeed);
        } else {
            cell->setFeedRow(QStringLiteral("find_ic_relevance"), QStringLiteral("与我相关"),
                             app ? app->feedDesc() : QString(), app && app->isHasNewPostNotice());
        }
        return cell;
    }
    auto* cell = qobject_cast<FriendCell*>(tableView->dequeueReusableCell(QStringLiteral("friendcellid")));
    if (!cell) cell = new FriendCell();
    cell->setDelegate(this);
    const auto& chatter = _currentChat[indexPath.row];
    cell->setMchatter(chatter, _manageContext ? _manageContext->latestMessage(*chatter) : std::nullopt);
    chatter->downloadBasicInfo();
    return cell;
}

void FriendViewController::commitEditingStyle(pf::TableView*, EditingStyle style,
                                              const pf::IndexPath& indexPath) {
    if (style == EditingStyle::Delete && indexPath.section == 1 && !_currentChat.isEmpty())
        deleteConversation(indexPath.row);
}

void FriendViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    selectRow(indexPath.section, indexPath.row);
}

void FriendViewController::onHeaderClicked(const QString& userCode) {
    if (userCode.isEmpty()) return;
    if (userCode == currentUser()) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    } else {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", userCode}});
    }
}

#include "moc_FriendViewController.cpp"
