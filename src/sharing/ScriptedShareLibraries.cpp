/*
 * Replaces the four sharing platforms with one shared script that records what it is asked and
 * plays back prepared answers. Each adapter first notes the call in the script, then picks an
 * answer and queues it through later(), which delivers it to the receiver. A login uses a one-time
 * raw answer if there is one, otherwise a stored credential, otherwise an error. The script's
 * silent flag holds back login answers only; logouts, profiles and messages are still answered.
 */
#include "sharing/ScriptedShareLibraries.h"

#include "platform/Dispatcher.h"

#include <memory>

namespace {

// The answer to a login for which nothing was prepared. Its code -1 lies outside the 0 to 2 that
// CredentialObj describes, so it can be told from those failures.
CredentialObj unscripted() {
    CredentialObj credential;
    credential.err = CredentialObj::Error{QStringLiteral("ShareSDK"), -1};
    return credential;
}

class ScriptedSina final : public SinaLibrary {
public:
    explicit ScriptedSina(std::shared_ptr<ScriptedShareLibraries> s) : _s(std::move(s)) {}
    void registerApp(const QString& appKey) override { _s->registrations << "sina:" + appKey; }
    void enableDebugMode(bool) override {}
    void authorize(const QString&, const QString& scope, const QString& state) override {
        // The call and its state are recorded before the silent check, so an unanswered login
        // still leaves a trace, and lastState holds the value needed to answer it by hand.
        _s->calls << "sina.authorize:" + scope;
        _s->lastState = state;
        // Returning here leaves a prepared answer unused, so it is still there for the next login
        // that is not silent.
        if (_s->silent) return;
        ScriptedShareLibraries* s = _s.get();
        if (auto answer = s->sinaAnswer) {
            // A raw answer serves one login. The copy in answer is what gets delivered; the next
            // login falls back to the stored credential unless a new answer is set.
            s->sinaAnswer.reset();
            s->later([s, a = *answer, state] {
                s->receiver()->sinaAuthorizeResponse(a.statusCode, a.accessToken, a.userID, a.expirationDate,
                                                     state);
            });
            return;
        }
        // Stored credentials skip the platform's own response format and go to
        // standInAuthorisation() with the platform's code, 5 here.
        const CredentialObj credential = s->credentialFor(5).value_or(unscripted());
        s->later([s, credential, state] { s->receiver()->standInAuthorisation(5, credential, state); });
    }
    void logout(const QString& accessToken, const QString& tag) override {
        _s->calls << QStringLiteral("sina.logout");
        _s->sinaLogoutToken = accessToken;
        ScriptedShareLibraries* s = _s.get();
        // The outcome is copied at the time of the call, so changing the script before delivery
        // does not alter an answer already queued.
        const bool ok = s->sinaLogoutOk;
        s->later([s, tag, ok] { s->receiver()->sinaRequestFinished(tag, ok); });
    }
    // The URL is recorded under the platform's prefix and reported as not handled.
    bool handleOpenURL(const QUrl& url) override {
        _s->opened << QStringLiteral("sina:") + url.toString();
        return false;
    }

private:
    std::shared_ptr<ScriptedShareLibraries> _s;
};

class ScriptedRenren final : public RenrenLibrary {
public:
    explicit ScriptedRenren(std::shared_ptr<ScriptedShareLibraries> s) : _s(std::move(s)) {}
    void setUp(const QString& appID, const QString&, const QString&, const QString& scope) override {
        _s->registrations << "renren:" + appID + ":" + scope;
    }
    void login(const QString& state) override {
        _s->calls << QStringLiteral("renren.login");
        _s->lastState = state;
        if (_s->silent) return;
        ScriptedShareLibraries* s = _s.get();
        // Works as in ScriptedSina: the silent check comes first, a raw answer is used once, and
        // the stored credential, under code 0 here, is the fallback.
        if (auto answer = s->renrenAnswer) {
            s->renrenAnswer.reset();
            s->later([s, a = *answer, state] {
                s->receiver()->renrenLogin(a.outcome, a.userID, a.accessToken, a.remainingSeconds, state);
            });
            return;
        }
        const CredentialObj credential = s->credentialFor(0).value_or(unscripted());
        s->later([s, credential, state] { s->receiver()->standInAuthorisation(0, credential, state); });
    }
    void logout() override {
        _s->calls << QStringLiteral("renren.logout");
        ScriptedShareLibraries* s = _s.get();
        s->later([s] { s->receiver()->renrenLoggedOut(); });
    }
    void requestUser() override {
        _s->calls << QStringLiteral("renren.user");
        ScriptedShareLibraries* s = _s.get();
        // Success depends on whether a profile was prepared for code 0; the profile is passed
        // along in either case.
        const bool ok = s->hasProfile(0);
        const QVariant profile = s->profileFor(0);
        s->later([s, ok, profile] { s->receiver()->renrenUserInfo(ok, profile); });
    }
    bool handleOpenURL(const QUrl& url) override {
        _s->opened << QStringLiteral("renren:") + url.toString();
        return false;
    }

private:
    std::shared_ptr<ScriptedShareLibraries> _s;
};

class ScriptedQQ final : public QQLibrary {
public:
    explicit ScriptedQQ(std::shared_ptr<ScriptedShareLibraries> s) : _s(std::move(s)) {}
    void setAppID(const QString& appID) override { _s->registrations << "qq:" + appID; }
    bool isInstalled() const override { return _s->qqInstalled; }
    bool authorize(const QStringList& permissions, const QString& state) override {
        _s->calls << QStringLiteral("qq.authorize:%1").arg(permissions.size());
        _s->lastState = state;
        ScriptedShareLibraries* s = _s.get();
        if (auto answer = s->qqAnswer) {
            // Unlike Sina and Renren, QQ uses up the raw answer before looking at silent, so a
            // silent login consumes it too.
            s->qqAnswer.reset();
            // A refusal to start comes back as the return value, even when the script is silent,
            // and no qqLogin follows.
            if (answer->refuseToStart) return false;
            if (s->silent) return true;
            s->later([s, a = *answer, state] {
                s->receiver()->qqLogin(a.outcome, a.accessToken, a.openId, a.expirationDate, state);
            });
            return true;
        }
        if (s->silent) return true;
        // Codes 3 and 4 both belong to QQ: a credential under 3 wins, one under 4 is the fallback,
        // and either is reported as 3.
        const CredentialObj credential =
            s->credentialFor(3).value_or(s->credentialFor(4).value_or(unscripted()));
        s->later([s, credential, state] { s->receiver()->standInAuthorisation(3, credential, state); });
        return true;
    }
    void logout() override {
        _s->calls << QStringLiteral("qq.logout");
        ScriptedShareLibraries* s = _s.get();
        s->later([s] { s->receiver()->qqLoggedOut(); });
    }
    bool getUserInfo(const QString&, const QString& openId, const QDateTime&) override {
        _s->calls << "qq.user:" + openId;
        // A refusal is recorded in calls but produces no qqUserInfo answer.
        if (_s->qqRefusesProfile) return false;
        ScriptedShareLibraries* s = _s.get();
        const QVariant profile = s->hasProfile(3) ? s->profileFor(3) : s->profileFor(4);
        s->later([s, profile] {
            // A profile that is not a map, including a missing one, reaches the receiver as an
            // empty optional.
            s->receiver()->qqUserInfo(profile.typeId() == QMetaType::QVariantMap
                                          ? std::optional<QVariantMap>(profile.toMap())
                                          : std::nullopt);
        });
        return true;
    }
    int send(const QQMessage& message, bool qzone) override {
        _s->calls
            << QStringLiteral("qq.send:%1:%2").arg(qzone ? "qzone" : "qq", message.news ? "news" : "text");
        _s->lastQQ = message;
        ScriptedShareLibraries* s = _s.get();
        const int result = s->qqSendResult;
        // Only results 0 and 7 are followed by a response; with another result the caller has just
        // the return value to go by.
        if (result == 0 || result == 7) {
            const QString answer = s->qqAnswerResult;
            const QString description = s->qqAnswerDescription;
            s->later([s, answer, description] { s->receiver()->qqShareResponse(answer, description); });
        }
        return result;
    }
    bool handleOpenURL(const QUrl& url) override {
        _s->opened << QStringLiteral("qq:") + url.toString();
        return false;
    }

private:
    std::shared_ptr<ScriptedShareLibraries> _s;
};

class ScriptedWeChat final : public WeChatLibrary {
public:
    explicit ScriptedWeChat(std::shared_ptr<ScriptedShareLibraries> s) : _s(std::move(s)) {}
    void registerApp(const QString& appID, const QString&) override {
        _s->registrations << "wechat:" + appID;
    }
    bool isInstalled() const override { return _s->weChatInstalled; }
    bool send(const WeChatMessage& message) override {
        _s->calls
            << QStringLiteral("wechat.send:%1:%2").arg(message.scene).arg(message.media ? "media" : "text");
        _s->lastWeChat = message;
        ScriptedShareLibraries* s = _s.get();
        // The attempt is already in calls and lastWeChat at this point, so a failed send can still
        // be inspected, but no response follows it.
        if (!s->weChatSends) return false;
        const int answer = s->weChatAnswer;
        s->later([s, answer] { s->receiver()->weChatResponse(answer); });
        return true;
    }
    bool handleOpenURL(const QUrl& url) override {
        _s->opened << QStringLiteral("wechat:") + url.toString();
        return false;
    }

private:
    std::shared_ptr<ScriptedShareLibraries> _s;
};

}  // namespace

ScriptedShareLibraries::ScriptedShareLibraries(ShareLibraryReceiver* receiver, QObject* context)
    : _receiver(receiver), _context(context) {}

// Takes over the script. Making the shared_ptr here is also what lets later() use
// weak_from_this(); before that, its weak pointer would be empty and answers would be dropped.
ShareLibraries ScriptedShareLibraries::libraries(std::unique_ptr<ScriptedShareLibraries> owner) {
    // The four share the one script, which lives as long as the last of them.
    std::shared_ptr<ScriptedShareLibraries> script(std::move(owner));
    ShareLibraries libraries;
    libraries.sina = std::make_unique<ScriptedSina>(script);
    libraries.renren = std::make_unique<ScriptedRenren>(script);
    libraries.qq = std::make_unique<ScriptedQQ>(script);
    libraries.weChat = std::make_unique<ScriptedWeChat>(script);
    return libraries;
}

void ScriptedShareLibraries::later(std::function<void()> answer) {
    // Answers of a stand-in that was replaced meanwhile are dropped with its context.
    if (!_context) return;
    // The queued answers capture the script as a raw pointer, so its existence is checked at
    // delivery. The weak pointer keeps a waiting answer from prolonging the script's life once the
    // last adapter is gone.
    std::weak_ptr<ScriptedShareLibraries> alive = weak_from_this();
    pf::Dispatcher::main(
        [alive, answer = std::move(answer)] {
            if (alive.lock()) answer();
        },
        _context);
}

// An empty result means that nothing was stored for the code, which lets callers try another code
// or fall back to unscripted(). A stored credential may itself carry an error and is returned as
// it is.
std::optional<CredentialObj> ScriptedShareLibraries::credentialFor(int type) const {
    auto it = _credentials.find(type);
    if (it == _credentials.end()) return std::nullopt;
    return it.value();
}
