/*
 * Creates the shared manager at first use, loading its read store in the constructor, and keeps
 * the page timestamp apart from it in the user defaults.
 */
#include "home/NewsManager.h"

#include "platform/UserDefaults.h"

#include <memory>

namespace {

std::unique_ptr<NewsManager>& newsSlot() {
    static std::unique_ptr<NewsManager> slot;
    return slot;
}

const QString kNewsTimestampKey = QStringLiteral("newsTimeStamp");

}  // namespace

NewsManager::NewsManager() : _store(QStringLiteral("readnews")) { _store.load(); }

NewsManager& NewsManager::sharedManager() {
    auto& slot = newsSlot();
    if (!slot) slot.reset(new NewsManager());
    return *slot;
}

// Destroys the manager, so a reference obtained earlier from sharedManager() must not be used
// afterwards.
void NewsManager::resetSharedForTesting() { newsSlot().reset(); }

qint64 NewsManager::timestamp() {
    // Stored as decimal text; text that is not a number reads as 0.
    return pf::UserDefaults::standardUserDefaults().stringForKey(kNewsTimestampKey).toLongLong();
}

void NewsManager::saveTimestamp(qint64 timestamp) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(QString::number(timestamp), kNewsTimestampKey);
    defaults.synchronize();
}
