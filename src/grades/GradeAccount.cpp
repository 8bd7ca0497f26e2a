/*
 * Keeps the grade account in the user defaults under three keys. Texts are written through
 * saveText(), which removes the key for a null value, and the two logouts are built from the same
 * save functions.
 */
#include "grades/GradeAccount.h"

#include "platform/UserDefaults.h"

namespace GradeAccount {

namespace {
void saveText(const QString& value, const char* key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Only a null text removes the key; an empty text that is not null is stored as a value.
    if (value.isNull())
        defaults.removeObjectForKey(QString::fromLatin1(key));
    else
        defaults.setObject(value, QString::fromLatin1(key));
    defaults.synchronize();
}
}  // namespace

bool hasUser() {
    return pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kHasUserKey));
}

void saveHasUser(bool hasUser) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setBool(hasUser, QString::fromLatin1(kHasUserKey));
    defaults.synchronize();
}

QString username() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kUserNameKey));
}

void saveUsername(const QString& name) { saveText(name, kUserNameKey); }

QString password() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kPasswordKey));
}

void savePassword(const QString& password) { saveText(password, kPasswordKey); }

void exitAndClear() {
    // Each save synchronises by itself, so the flag is already down when the password is removed.
    saveHasUser(false);
    savePassword(QString());
}

void forget() {
    saveHasUser(false);
    saveUsername(QString());
    savePassword(QString());
}

}  // namespace GradeAccount
