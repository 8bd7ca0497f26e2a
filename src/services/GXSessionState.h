#pragma once

#include <QString>

#include <optional>

// The one session state of the signed-in user: the user code, the community session id, the
// Thrift session token and the campus platform's token.
//
// Each value lives in one place only, the user defaults (the secret ones in the keychain, see
// ServiceAccess::setUp), and every reader asks here at the moment it needs the value, so nothing
// keeps a copy that could fall behind: the takeaway hub and the grade manager send token() as
// "ZUL-ST", the campus platform's hub sends platformToken(), the Thrift login sends sessionId().
// The session id is also the "idSession" cookie the community login set in the HTTP cookie store;
// ending the session removes both together. Main thread only.
class GXSessionState final {
public:
    // "username": the signed-in user's code ("codeUser" of the login reply); empty when none.
    static QString userCode();
    static void setUserCode(const QString& code);
    static void clearUserCode();

    // "zuzOraIdSession": the community session id (the login reply's "idSession" cookie).
    static std::optional<QString> sessionId();
    static void setSessionId(const QString& sessionId);

    // "zuzOraSessionToken": the Thrift session token of the takeaway, content and score calls.
    static std::optional<QString> token();
    static void setToken(const QString& token);
    // Forgets the Thrift session token: later calls go without "ZUL-ST" until the next login.
    static void clearToken();

    // "tokenfromplatform": the campus platform's token, sent by its own hub.
    static std::optional<QString> platformToken();

    // After a logout: forgets the community session id, in the defaults and in the cookie store
    // (the "idSession" cookies for the community service's address), so no later request sends it.
    static void endSession();

private:
    GXSessionState() = delete;
};
