// Push registration and binding, opened pushes, the life cycle and the chat store and session.
#include "app/AppDelegate.h"
#include "app/ShellDefaults.h"

#include "app/ShellService.h"
#include "chat/FriendViewController.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/DatabaseManager.h"
#include "services/GXBuildManager.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "sharing/ShareManager.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcAppPush, "campus.app.push")

namespace {

constexpr qint64 kSystemChatDelayMs = 200;
constexpr qint64 kShowPushDelayMs = 500;
constexpr qint64 kBindDelayMs = 1000;

void resetBadge() {
    if (pf::Application* application = pf::Application::shared())
        application->setApplicationIconBadgeNumber(0);
}

}  // namespace

void AppDelegate::registerAPNS() {
    const QByteArray token = defaults().dataForKey("pushtoken");
    if (!token.isEmpty()) {
        // The token is known: only its binding to the user is renewed.
        registerPush(token);
        return;
    }
    if (pf::Application* application = pf::Application::shared()) {
        application->registerForRemoteNotifications(pf::Application::Badge | pf::Application::Sound |
                                                    pf::Application::Alert);
    }
}

void AppDelegate::didRegisterForRemoteNotifications(pf::Application*, const QByteArray& deviceToken) {
    if (deviceToken.isEmpty()) return;
    qCInfo(lcAppPush) << "device token received," << deviceToken.size() << "bytes";
    defaults().setObject(deviceToken, "pushtoken");
    defaults().synchronize();
    sendPushTokenForRegister(deviceToken);
}

void AppDelegate::sendPushTokenForRegister(const QByteArray& token) {
    TARVELPush::setServiceURL(QUrl(GXServiceURLs::pushRegsitering()));
    TARVELPush::registWithToken(token, GXBuildManager::tarvelProductCode(),
                                GXBuildManager::tarvelPushClientKey(), this);
}

void AppDelegate::tarvelPushDidFinishingWithData(const QByteArray& data) {
    const QString text = QString::fromUtf8(data);
    qCInfo(lcAppPush) << "tarvelPushDidFinishingWithData :" << text;
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    if (reply.value(QStringLiteral("result")).toString() != QLatin1String("I1001")) return;
    after(kBindDelayMs, [this] { registerPush(defaults().dataForKey("pushtoken")); });
}

void AppDelegate::tarvelPushDidFailedWithError(const QString& error) {
    qCInfo(lcAppPush) << "tarvelPushDidFailedWithError :" << error;
}

void AppDelegate::registerPush(const QByteArray& token) {
    const QString userCode = GXSessionState::userCode();
    if (token.isEmpty() || userCode.isEmpty()) {
        // Nobody to bind the token to yet: the next login binds it.
        qCInfo(lcAppPush) << "push binding skipped: no user code stored";
        return;
    }
    ShellService::bindPush(TARVELPush::tokenDescription(token), userCode);
}

void AppDelegate::didReceiveRemoteNotification(pf::Application* application, const QVariantMap& payload) {
    // A notification that arrives while the user is in the application is ignored.
    if (application && application->applicationState() == pf::Application::State::Active) return;
    const QString type = payload.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("101")) {
        after(kSystemChatDelayMs, [this] {
            if (FriendViewController* friends = friendController())
                friends->processNotification(QStringLiteral("100"));
        });
    } else if (type == QLatin1String("201") || type == QLatin1String("206") || type == QLatin1String("209") ||
               type == QLatin1String("215")) {
        _launchDictionary = payload;
        after(kShowPushDelayMs, [this] {
            if (FriendViewController* friends = friendController()) friends->showNotificationDetail();
        });
        resetBadge();
    }
}

void AppDelegate::willResignActive(pf::Application*) {
    if (_chatStore) _chatStore->save();
}

void AppDelegate::didEnterBackground(pf::Application*) {
    disconnect();
    // A program in the background may be ended without a word.
    if (_chatStore) _chatStore->checkpointSoon();
}

void AppDelegate::willEnterForeground(pf::Application*) { resetBadge(); }

void AppDelegate::didBecomeActive(pf::Application*) {
    if (_shouldReconnect) connect();
    resetBadge();
    if (FriendViewController* friends = friendController()) friends->appDidBecomeActive();
}

void AppDelegate::willTerminate(pf::Application*) {
    saveContext();
    // The log is written into the file at the end: a damaged log then loses nothing.
    if (_chatStore) _chatStore->checkpointSoon();
}

bool AppDelegate::openURL(pf::Application*, const QUrl& url, const QString&) {
    _openurl = url.toString();
    ShareManager::instance().handleOpenURL(url);
    return true;
}

GXChatStore* AppDelegate::managedObjectContext() {
    if (!_chatStore) {
        QDir().mkpath(applicationDocumentsDirectory());
        _chatStore = std::make_unique<GXChatStore>(applicationDocumentsDirectory() + QLatin1Char('/') +
                                                   QLatin1String(GXChatStore::kFileName));
        // The student hears once of each problem the store finds by itself.
        _chatStore->setProblemHandler([this](ChatStoreProblem problem) { chatStoreProblem(problem); });
        // The partner look-ups of the database manager read and write this store.
        DatabaseManager::setChatStore(_chatStore.get());
        publishChatServices();
    }
    return _chatStore.get();
}

void AppDelegate::saveContext() {
    if (_chatStore && _chatStore->hasChanges()) _chatStore->save();
}

void AppDelegate::setChatSession(std::unique_ptr<GXChatSession> session) {
    ApplicationContext* context = ApplicationContext::installed();
    const bool lent = _chatSession && context && context->chatSession() == _chatSession.get();
    if (lent) context->setChatSession(nullptr);
    _chatMedia.reset();
    _chatOutbox.reset();
    _chatSession = std::move(session);
    if (lent) context->setChatSession(_chatSession.get());
    publishChatServices();
}

void AppDelegate::publishChatServices() {
    GXChatServices& services = GXChatServices::shared();
    services.store = _chatStore.get();
    services.inbox = _chatInbox.get();
    services.session = _chatSession.get();
    services.outbox = _chatOutbox.get();
    services.media = _chatMedia.get();
}

GXChatInbox* AppDelegate::chatInbox() {
    if (!_chatInbox) {
        _chatInbox = std::make_unique<GXChatInbox>(managedObjectContext());
        publishChatServices();
    }
    return _chatInbox.get();
}

void AppDelegate::setupStream() {
    if (auto* xmpp = dynamic_cast<GXXMPPChatSession*>(_chatSession.get())) {
        xmpp->setStore(managedObjectContext());
        xmpp->setInbox(chatInbox());
        // The logged-in user's own messages go out through this stream.
        const QString user =
            pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
        _chatMedia.reset();
        _chatOutbox = std::make_unique<GXChatOutbox>(managedObjectContext(), xmpp, user);
        _chatMedia = std::make_unique<GXChatMediaSender>(managedObjectContext(), _chatOutbox.get(), user);
    }
    publishChatServices();
    if (_chatSession) _chatSession->setupStream();
}

void AppDelegate::teardownStream() {
    if (_chatSession) _chatSession->teardownStream();
}

void AppDelegate::connect() {
    if (_chatSession) _chatSession->connect();
}

void AppDelegate::chatSessionReplaced() {
    // The chat stays offline until the application is activated again or a message is sent.
    GXTipView::showWithTitle(QStringLiteral("账号在其他地方登录"));
}

void AppDelegate::chatMessagesNotSaved() {
    // The server keeps the messages and sends them again once they can be stored; why they were
    // not is asked of the store (which may answer once it has read its whole file, off the main
    // thread; it never answers once it has gone).
    if (!_chatStore) {
        tellChatMessagesNotSaved(ChatStoreProblem::None);
        return;
    }
    _chatStore->diagnoseWrite([this](ChatStoreProblem problem) { tellChatMessagesNotSaved(problem); });
}

void AppDelegate::tellChatMessagesNotSaved(ChatStoreProblem problem) {
    // A damaged store is set aside and told by the store itself.
    if (problem == ChatStoreProblem::SetAside) return;
    // The session says it once until a message is stored again.
    if (problem == ChatStoreProblem::None) {
        GXTipView::showWithTitle(QStringLiteral("新消息暂时无法保存，稍后将重新接收"));
        return;
    }
    tellChatStoreProblem(problem);
}

QString AppDelegate::chatStoreProblemText(ChatStoreProblem problem, bool persistent) {
    switch (problem) {
        case ChatStoreProblem::None:
            return {};
        case ChatStoreProblem::DiskFull:
            return QStringLiteral("手机存储空间不足，新消息暂时无法保存");
        case ChatStoreProblem::UpgradeWaitingForSpace:
            // The history is in the old file, which cannot be read until the upgrade is done.
            return QStringLiteral("手机存储空间不足，聊天记录升级完成前无法查看，新消息暂时无法保存");
        case ChatStoreProblem::SetAside:
            return QStringLiteral("聊天记录文件已损坏，已另存备份，新消息将保存在新的记录中");
        case ChatStoreProblem::LogMended:
            return QStringLiteral("聊天记录文件有少量损坏，已就地修复，没有丢失任何记录");
        case ChatStoreProblem::HeldElsewhere:
            return QStringLiteral("聊天记录正被其他程序使用，新消息暂时无法保存，稍后将重新接收");
        case ChatStoreProblem::Unreadable:
            return persistent ? QStringLiteral("聊天记录读写失败，新消息暂时无法保存")
                              : QStringLiteral("聊天记录无法读取，新消息暂时无法保存，稍后将重新接收");
    }
    return {};
}

void AppDelegate::tellChatStoreProblem(ChatStoreProblem problem) {
    const QString text = chatStoreProblemText(problem, _chatStore && _chatStore->isPersistent());
    if (text.isEmpty() || _chatStoreProblemsTold.contains(text)) return;
    _chatStoreProblemsTold << text;
    _chatStoreWordsToShow << text;
    showChatStoreWords();
}

void AppDelegate::showChatStoreWords() {
    if (!_tabsStand) return;
    for (const QString& text : std::exchange(_chatStoreWordsToShow, {})) {
        const double seconds = GXTipView::readingSeconds(text);
        QPointer<GXTipView> tip = GXTipView::showWithTitle(text, seconds, 0);
        // The reading time counts while nothing lies over the words (the launch's points tip, a
        // dialog): while something does, the words stay.
        auto left = std::make_shared<qint64>(qint64(seconds * 1000));
        auto watch = std::make_shared<pf::Clock::TimerId>(0);
        *watch = pf::Clock::shared().repeat(
            kChatStoreWordsWatchMs,
            [tip, left, watch] {
                if (!tip || *left <= 0) {
                    pf::Clock::shared().cancel(*watch);
                    return;
                }
                if (isCovered(tip)) {
                    tip->setDuration(double(*left) / 1000);
                } else {
                    *left -= kChatStoreWordsWatchMs;
                }
            },
            this);
    }
}

bool AppDelegate::isCovered(const pf::View* view) {
    const pf::View* parent = view ? view->superview() : nullptr;
    if (!parent) return false;
    const QList<pf::View*> layers = parent->subviews();
    const qsizetype at = layers.indexOf(const_cast<pf::View*>(view));
    return std::any_of(layers.begin() + at + 1, layers.end(), [view](const pf::View* above) {
        return !qobject_cast<const GXTipView*>(above) && !above->isHidden() &&
               above->effectiveAlpha() > 0.02 && above->frame().intersects(view->frame());
    });
}

void AppDelegate::chatStoreProblem(ChatStoreProblem problem) {
    tellChatStoreProblem(problem);
    // The messages tab lists what the new store holds.
    if (problem == ChatStoreProblem::SetAside) {
        if (FriendViewController* friends = friendController()) friends->getSectionData();
    }
}

void AppDelegate::disconnect() {
    if (_chatSession) _chatSession->disconnect();
}
