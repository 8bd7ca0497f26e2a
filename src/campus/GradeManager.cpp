#include "campus/GradeManager.h"

#include "platform/UserDefaults.h"
#include "services/GXSessionState.h"

namespace {
void saveText(const QString& value, const char* key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (value.isNull())
        defaults.removeObjectForKey(QString::fromLatin1(key));
    else
        defaults.setObject(value, QString::fromLatin1(key));
    defaults.synchronize();
}
}  // namespace

GradeManager& GradeManager::shareInstance() {
    static GradeManager instance;
    return instance;
}

std::optional<QString> GradeManager::zul_st() const { return GXSessionState::token(); }

void GradeManager::resetForTesting() { _delegate = nullptr; }

void GradeManager::saveHasUser(bool hasUser) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setBool(hasUser, QString::fromLatin1(kHasUserKey));
    defaults.synchronize();
}

void GradeManager::saveUsername(const QString& name) { saveText(name, kUserNameKey); }

void GradeManager::savePassword(const QString& password) { saveText(password, kPasswordKey); }
