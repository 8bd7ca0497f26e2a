/*
 * Writes the stored login keys as one chained batch over the shared user defaults. Making the
 * object opens the batch; commit() closes it and synchronises, and the destructor closes it when
 * commit() was not reached. The setters return the object itself, and the general ones hand an
 * absent value to remove(). The user name takes another road: it goes through the session state,
 * after the application context has begun a session for it. The static readers need no object and
 * open no batch.
 */
#include "account/GXLoginState.h"

#include "kit/GXTipView.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXSessionState.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcLoginState, "campus.account.loginstate")

namespace {
pf::UserDefaults& loginDefaults() { return pf::UserDefaults::standardUserDefaults(); }
bool isAbsent(const QVariant& value) { return !value.isValid() || value.isNull(); }
}  // namespace

GXLoginState::GXLoginState() { loginDefaults().beginChanges(); }

GXLoginState::~GXLoginState() { endBatch(); }

// The exchange lets the batch end once only: after commit() has closed it, the destructor's call
// returns at the first line. Nothing opens it again, so a setter called after commit() writes
// outside a batch.
void GXLoginState::endBatch() {
    if (!std::exchange(_open, false)) return;
    loginDefaults().endChanges();
}

// The value is stored as its text, so a number 42 becomes "42"; setValue() would keep the number.
GXLoginState& GXLoginState::setText(const char* key, const QVariant& value) {
    if (isAbsent(value)) return remove(key);
    loginDefaults().setObject(value.toString(), QString::fromLatin1(key));
    return *this;
}

GXLoginState& GXLoginState::setValue(const char* key, const QVariant& value) {
    if (isAbsent(value)) return remove(key);
    loginDefaults().setObject(value, QString::fromLatin1(key));
    return *this;
}

GXLoginState& GXLoginState::setUserCode(const QVariant& code) {
    // A login names its user: a login as someone else ends the running user's session first, so
    // none of that user's calls answers into the new one.
    ApplicationContext::current().beginSession(isAbsent(code) ? QString() : code.toString());
    if (isAbsent(code)) {
        GXSessionState::clearUserCode();
    } else {
        GXSessionState::setUserCode(code.toString());
    }
    return *this;
}

GXLoginState& GXLoginState::setAutoLoginToken(const QVariant& token) {
    if (isAbsent(token) || token.toString().isEmpty()) return *this;
    loginDefaults().setObject(token.toString(), QString::fromLatin1(kAutoLoginToken));
    return *this;
}

GXLoginState& GXLoginState::setPassword(const QString& typed) {
    const QString encrypted = GXCrypto::aesEncrypt(typed, GXBuildManager::passwordAESKey());
    // Empty output for non-empty input is how a failed encryption shows. An empty typed password
    // is no failure and goes on to be stored.
    if (encrypted.isEmpty() && !typed.isEmpty()) {
        // An empty password stored here would go with the next automatic login, and its refusal
        // would erase the stored login: the stored one stays and the student hears why.
        qCWarning(lcLoginState) << "the typed password cannot be encrypted; the stored one stays";
        GXTipView::showWithTitle(QString::fromUtf8(kPasswordNotKept));
        return *this;
    }
    loginDefaults().setObject(encrypted, QString::fromLatin1(kPassword));
    return *this;
}

GXLoginState& GXLoginState::remove(const char* key) {
    // The views compare the characters, not the pointers, so a caller's own "username" literal is
    // recognised as well. That key belongs to the session state, which has to do the clearing.
    if (QByteArrayView(key) == QByteArrayView(kUserName)) {
        GXSessionState::clearUserCode();
    } else {
        loginDefaults().removeObjectForKey(QString::fromLatin1(key));
    }
    return *this;
}

// The batch is closed before the synchronisation, so that the whole set of changes is there to be
// written.
void GXLoginState::commit() {
    endBatch();
    loginDefaults().synchronize();
}

QString GXLoginState::loginName() { return loginDefaults().stringForKey(QString::fromLatin1(kLoginName)); }

QString GXLoginState::loginType() { return loginDefaults().stringForKey(QString::fromLatin1(kLoginType)); }

QString GXLoginState::autoLoginToken() {
    const QVariant token = loginDefaults().objectForKey(QString::fromLatin1(kAutoLoginToken));
    return isAbsent(token) ? QString() : token.toString();
}

QString GXLoginState::platformToken() { return GXSessionState::platformToken().value_or(QString()); }

void GXLoginState::storePlatformToken(const QString& token) {
    loginDefaults().setObject(token, QString::fromLatin1(kPlatformToken));
    loginDefaults().synchronize();
}
