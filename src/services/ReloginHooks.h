#pragma once

#include <QString>

#include <functional>

// What the HTTP layer's automatic re-login needs from the rest of the application: the chat
// session, the Thrift login, push registration and the login screen. The application sets one
// implementation on ServiceAccess; every method has a default that does nothing, so requests work
// before those parts exist.
class ReloginHooks {
public:
    virtual ~ReloginHooks() = default;

    // Tears the chat stream down, sets it up, connects and authenticates with the new chat key.
    virtual void renewChatSession(const QString& chatKey) {}
    // The application delegate's refreshTable flag.
    virtual void setRefreshTable(bool refresh) {}
    // Registers the device for push (the application delegate's registerAPNS).
    virtual void registerAPNS() {}
    // Starts the Thrift login with the session check off; done(state, sessionToken) runs on the
    // main thread: state 1 when the hub's rule for the community login accepted the answer (a
    // session token), else 0. The default answers state 0 at once.
    virtual void thriftLogin(std::function<void(int state, const QString& sessionToken)> done) {
        if (done) done(0, QString());
    }
    // Told after the session state took a new Thrift session token (the hubs and the grade
    // manager read it from there).
    virtual void setSessionToken(const QString& token) {}
    // Shows the toast "账号失效，请重新登录", clears refreshTable and presents the login screen.
    virtual void showLoginController() {}
};
