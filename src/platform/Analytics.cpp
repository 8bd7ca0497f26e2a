/*
 * Turns analytics calls into debug log lines and entries of one shared list that can be read back;
 * the reporting methods go through record(), and none of them checks that the client was started.
 */
#include "platform/Analytics.h"
#include "platform/StandInRecord.h"

#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcAnalytics, "campus.platform.analytics")

Analytics& Analytics::shared() {
    static Analytics* analytics = new Analytics();  // lives for the whole process
    return *analytics;
}

void Analytics::resetForTesting() {
    // The object itself is kept and emptied, so references obtained earlier from shared() stay
    // valid after a reset.
    Analytics& a = shared();
    a._started = false;
    a._calls.clear();
}

void Analytics::startWithAppKey(const QString& appKey, int reportPolicy, const QString& channelId) {
    _started = true;
    qCDebug(lcAnalytics) << "started, policy" << reportPolicy << "channel" << channelId;
    record(Call{Call::Kind::Start, appKey, reportPolicy, channelId});
}

void Analytics::beginLogPageView(const QString& pageName) {
    qCDebug(lcAnalytics) << "page begins" << pageName;
    record(Call{Call::Kind::PageBegin, pageName});
}

void Analytics::endLogPageView(const QString& pageName) {
    qCDebug(lcAnalytics) << "page ends" << pageName;
    record(Call{Call::Kind::PageEnd, pageName});
}

void Analytics::record(Call call) { recordStandInEntry(_calls, std::move(call)); }

}  // namespace pf
