/*
 * Plays the four sharing platforms on the desktop by answering the receiver itself, without
 * contacting a platform. A login for Sina, Renren or QQ puts up a consent sheet; the tapped button
 * decides the outcome, which reaches the receiver through DesktopShared::later with a token and id
 * built from the user's name. Logouts, profiles and messages skip the sheet but are answered
 * through the same path. The adapters keep no session: each holds a copy of the receiver pointer
 * and its context, and a login's state string is handed back unchanged.
 */
#include "sharing/DesktopShareLibraries.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <QPointer>

#include <memory>

namespace {

// Thirty days, or 2,592,000 seconds. Renren receives this number as the remaining time, while Sina
// and QQ receive the date that expiry() derives from it.
constexpr qint64 kLifetimeSeconds = 30LL * 24 * 3600;

// An unset or empty name becomes "guest", so tokens and ids keep a user part, as in "weibo-guest".
QString currentUser() {
    const QString user = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
    return user.isEmpty() ? QStringLiteral("guest") : user;
}

// The callbacks copy this instead of the adapter's this pointer, so they don't depend on the
// adapter still existing when a button is tapped. The receiver is not owned and must outlive the
// answers. Once the context is destroyed, its QPointer is null and later() drops the answer.
struct DesktopShared {
    ShareLibraryReceiver* receiver = nullptr;
    QPointer<QObject> context;
    void later(std::function<void()> answer) const {
        if (context) pf::Dispatcher::main(std::move(answer), context);
    }
};

// The consent sheet: the platform's name, "允许" and "取消".
void askConsent(const QString& platformName, std::function<void(bool allowed)> answer) {
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app ? app->keyWindow() : nullptr;
    // With no window to ask in, the request counts as refused, and answer runs at once, inside
    // this call.
    if (!window) return answer(false);
    auto* sheet = new pf::View(window->bounds());
    sheet->setObjectName(QStringLiteral("ShareConsentSheet"));
    sheet->setBackgroundColor(QColor(0, 0, 0, 102));
    // The panel is 160 high, centred vertically, with 30 free at each side. In a window 320 wide
    // it is 260 wide, which gives two buttons of 115 at x 10 and x 135, with gaps of 10.
    auto* panel =
        new pf::View(QRectF(30, window->bounds().height() / 2 - 80, window->bounds().width() - 60, 160));
    panel->setBackgroundColor(Qt::white);
    panel->setCornerRadius(6);
    sheet->addSubview(panel);
    auto* label = new pf::Label(QRectF(10, 15, panel->frame().width() - 20, 60));
    label->setNumberOfLines(0);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setFont(pf::Font::systemFont(15));
    label->setText(QStringLiteral("%1 请求使用你的账号授权").arg(platformName));
    panel->addSubview(label);
    // Both buttons hold the same function object, so whichever is tapped first uses up the answer
    // for the other too.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    const auto button = [&](const QString& title, double x, bool allowed) {
        auto* b = new pf::Button(QRectF(x, 100, (panel->frame().width() - 30) / 2, 44));
        b->setTitle(title);
        b->setTitleColor(allowed ? Qt::white : Qt::darkGray);
        b->setBackgroundColor(allowed ? QColor(0x00, 0xa0, 0xe9) : QColor(0xee, 0xee, 0xee));
        b->setCornerRadius(4);
        QPointer<pf::View> guard(sheet);
        b->addAction(pf::Control::TouchUpInside, [guard, shared, allowed](pf::Control*) {
            if (guard) {
                // The running handler belongs to a button inside this sheet, so the sheet leaves
                // the screen now but is destroyed through deleteLater, after the handler has
                // returned.
                guard->removeFromSuperview();
                guard->deleteLater();
            }
            // The function is moved out and left empty before it runs, so a second tap, even one
            // arriving during the call, finds nothing to answer.
            if (*shared) std::exchange(*shared, {})(allowed);
        });
        panel->addSubview(b);
    };
    button(QStringLiteral("取消"), 10, false);
    button(QStringLiteral("允许"), 20 + (panel->frame().width() - 30) / 2, true);
    window->addSubview(sheet);
}

QDateTime expiry() {
    return QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime()).addSecs(kLifetimeSeconds);
}

class DesktopSina final : public SinaLibrary {
public:
    explicit DesktopSina(DesktopShared s) : _s(std::move(s)) {}
    void registerApp(const QString&) override {}
    void enableDebugMode(bool) override {}
    void authorize(const QString&, const QString&, const QString& state) override {
        DesktopShared s = _s;
        askConsent(QStringLiteral("微博"), [s, state](bool allowed) {
            // The user is looked up when the sheet is answered, not when it opens.
            const QString user = currentUser();
            s.later([s, state, allowed, user] {
                // A refusal is status -1 with an empty token, an empty id and an invalid date.
                s.receiver->sinaAuthorizeResponse(
                    allowed ? 0 : -1, allowed ? DesktopShareLibraries::demoToken("sina", user) : QString(),
                    allowed ? QStringLiteral("weibo-") + user : QString(), allowed ? expiry() : QDateTime(),
                    state);
            });
        });
    }
    void logout(const QString&, const QString& tag) override {
        DesktopShared s = _s;
        s.later([s, tag] { s.receiver->sinaRequestFinished(tag, true); });
    }
    bool handleOpenURL(const QUrl&) override { return false; }

private:
    DesktopShared _s;
};

class DesktopRenren final : public RenrenLibrary {
public:
    explicit DesktopRenren(DesktopShared s) : _s(std::move(s)) {}
    void setUp(const QString&, const QString&, const QString&, const QString&) override {}
    void login(const QString& state) override {
        DesktopShared s = _s;
        askConsent(QStringLiteral("人人网"), [s, state](bool allowed) {
            const QString user = currentUser();
            s.later([s, state, allowed, user] {
                // The id, token and lifetime are filled in for a cancel as well; the outcome alone
                // tells it from a success.
                s.receiver->renrenLogin(allowed ? ShareLibraryReceiver::RenrenLogin::Succeeded
                                                : ShareLibraryReceiver::RenrenLogin::Cancelled,
                                        QStringLiteral("renren-") + user,
                                        DesktopShareLibraries::demoToken("renren", user), kLifetimeSeconds,
                                        state);
            });
        });
    }
    void logout() override {
        DesktopShared s = _s;
        s.later([s] { s.receiver->renrenLoggedOut(); });
    }
    void requestUser() override {
        DesktopShared s = _s;
        const QString user = currentUser();
        s.later([s, user] {
            s.receiver->renrenUserInfo(true,
                                       QVariantMap{{"name", user}, {"basicInformation", QVariantMap{}}});
        });
    }
    bool handleOpenURL(const QUrl&) override { return false; }

private:
    DesktopShared _s;
};

class DesktopQQ final : public QQLibrary {
public:
    explicit DesktopQQ(DesktopShared s) : _s(std::move(s)) {}
    void setAppID(const QString&) override {}
    bool isInstalled() const override { return true; }
    bool authorize(const QStringList&, const QString& state) override {
        DesktopShared s = _s;
        askConsent(QStringLiteral("QQ"), [s, state](bool allowed) {
            const QString user = currentUser();
            s.later([s, state, allowed, user] {
                s.receiver->qqLogin(allowed ? ShareLibraryReceiver::QQLogin::LoggedIn
                                            : ShareLibraryReceiver::QQLogin::Cancelled,
                                    DesktopShareLibraries::demoToken("qq", user),
                                    QStringLiteral("qq-") + user, expiry(), state);
            });
        });
        // True says that the request was started, not that the user agreed; the choice arrives in
        // qqLogin.
        return true;
    }
    void logout() override {
        DesktopShared s = _s;
        s.later([s] { s.receiver->qqLoggedOut(); });
    }
    bool getUserInfo(const QString&, const QString&, const QDateTime&) override {
        DesktopShared s = _s;
        const QString user = currentUser();
        s.later([s, user] { s.receiver->qqUserInfo(QVariantMap{{"nickname", user}, {"gender", "男"}}); });
        return true;
    }
    // The returned 0 answers the call itself, while the "0" sent through later() reports the
    // outcome of the sharing. The message's content plays no part in either.
    int send(const QQMessage&, bool) override {
        DesktopShared s = _s;
        s.later([s] { s.receiver->qqShareResponse(QStringLiteral("0"), QString()); });
        return 0;
    }
    bool handleOpenURL(const QUrl&) override { return false; }

private:
    DesktopShared _s;
};

class DesktopWeChat final : public WeChatLibrary {
public:
    explicit DesktopWeChat(DesktopShared s) : _s(std::move(s)) {}
    void registerApp(const QString&, const QString&) override {}
    bool isInstalled() const override { return true; }
    bool send(const WeChatMessage&) override {
        DesktopShared s = _s;
        s.later([s] { s.receiver->weChatResponse(0); });
        return true;
    }
    bool handleOpenURL(const QUrl&) override { return false; }

private:
    DesktopShared _s;
};

}  // namespace

// Gives "demo-qq-token-guest" for "qq" and "guest". Passing both values to one arg() call replaces
// them in a single pass, so a user name containing "%1" is not substituted again.
QString DesktopShareLibraries::demoToken(const QString& platform, const QString& user) {
    return QStringLiteral("demo-%1-token-%2").arg(platform, user);
}

ShareLibraries DesktopShareLibraries::libraries(ShareLibraryReceiver* receiver, QObject* context) {
    DesktopShared shared{receiver, context};
    ShareLibraries libraries;
    libraries.sina = std::make_unique<DesktopSina>(shared);
    libraries.renren = std::make_unique<DesktopRenren>(shared);
    libraries.qq = std::make_unique<DesktopQQ>(shared);
    libraries.weChat = std::make_unique<DesktopWeChat>(shared);
    return libraries;
}
