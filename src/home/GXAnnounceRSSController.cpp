/*
 * Connects the inherited subscription editor to the announcement service: it loads the sources of
 * one application, changes one source or all of them, and words the failures. Each change reports
 * its outcome through the done callback.
 */
#include "home/GXAnnounceRSSController.h"

#include "home/HomeService.h"
#include "kit/KitMetrics.h"

GXAnnounceRSSController::GXAnnounceRSSController(QObject* parent) : GXRSSEditorController(parent) {}

void GXAnnounceRSSController::requestSources() {
    HomeService::announceSources(_appid, this,
                                 [this](QList<ReadingSource> sources, const ServiceFailure& failure) {
                                     // A failed load leaves the sources as they were and shows
                                     // nothing from here.
                                     if (failure) return;
                                     setSources(rssSources(sources));
                                 });
}

void GXAnnounceRSSController::requestChange(qint64 id0, bool subscribe, Changed done) {
    // The service's result carries no data, so done gets just the failure object, which tests
    // false on success.
    HomeService::subscribeAnnounce(
        id0, subscribe, this, [done = std::move(done)](std::monostate, const ServiceFailure& f) { done(f); });
}

void GXAnnounceRSSController::requestChangeAll(bool subscribe, Changed done) {
    HomeService::subscribeAllAnnounce(
        _appid, subscribe, this,
        [done = std::move(done)](std::monostate, const ServiceFailure& f) { done(f); });
}

QString GXAnnounceRSSController::changedNotification() const {
    return QStringLiteral("GXAnnounceRSSChangedNotification");
}

QString GXAnnounceRSSController::failureText(const ServiceFailure& failure, bool) const {
    // The codes count only within the Thrift layer; 2003 from another layer gets the network text.
    if (failure.layer() == ServiceFailure::Layer::Thrift) {
        if (failure.code() == kCodeSourceMissing) return QStringLiteral("通知公告的订阅源不存在");
        if (failure.code() == kCodeAlreadySubscribed) return QStringLiteral("不能重复订阅");
    }
    return QString::fromUtf8(kit::kNetworkFailText);
}

bool GXAnnounceRSSController::keepsTappedState(const ServiceFailure& failure, bool subscribe) const {
    // Code 2003 keeps the toggle when subscribing, but gives false for an unsubscribe.
    return subscribe && failure.layer() == ServiceFailure::Layer::Thrift &&
           failure.code() == kCodeAlreadySubscribed;
}

#include "moc_GXAnnounceRSSController.cpp"
