/*
 * Keeps one account's name and password in the standard user defaults under the two keys of the
 * class. It holds no copy of its own: each read goes back to the defaults, and saving or clearing
 * ends with a synchronize.
 */
#include "campus/HeraldAccountManager.h"

#include "platform/UserDefaults.h"

QString HeraldAccountManager::name() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kNameKey));
}

QString HeraldAccountManager::password() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kPasswordKey));
}

void HeraldAccountManager::getName(QString* name, QString* password) {
    // The parameters hide the static methods of the same names, so both calls need the class name;
    // a null pointer skips its value.
    if (name) *name = HeraldAccountManager::name();
    if (password) *password = HeraldAccountManager::password();
}

void HeraldAccountManager::saveName(const QString& name, const QString& password) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(name, QString::fromLatin1(kNameKey));
    defaults.setObject(password, QString::fromLatin1(kPasswordKey));
    defaults.synchronize();
}

void HeraldAccountManager::clear() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QString::fromLatin1(kPasswordKey));
    defaults.synchronize();
}
