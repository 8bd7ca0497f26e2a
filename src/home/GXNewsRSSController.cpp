/*
 * Connects the shared subscription editor to the news calls of HomeService. Sources are converted
 * and handed to setSources, and the result of a change goes back to the editor through its done
 * callback.
 */
#include "home/GXNewsRSSController.h"

#include "home/GXNewsController.h"
#include "home/HomeService.h"
#include "kit/KitMetrics.h"

GXNewsRSSController::GXNewsRSSController(QObject* parent) : GXRSSEditorController(parent) {}

void GXNewsRSSController::requestSources() {
    HomeService::newsSources(this, [this](QList<ReadingSource> sources, const ServiceFailure& failure) {
        // A failed load leaves the editor's present list and toggles as they are.
        if (failure) return;
        setSources(rssSources(sources));
    });
}

void GXNewsRSSController::requestChange(qint64 id0, bool subscribe, Changed done) {
    // A successful change carries no data, so only the failure is passed on.
    HomeService::subscribeNews(
        id0, subscribe, this, [done = std::move(done)](std::monostate, const ServiceFailure& f) { done(f); });
}

void GXNewsRSSController::requestChangeAll(bool subscribe, Changed done) {
    HomeService::subscribeAllNews(
        subscribe, this, [done = std::move(done)](std::monostate, const ServiceFailure& f) { done(f); });
}

QString GXNewsRSSController::changedNotification() const {
    return QString::fromLatin1(GXNewsController::kRSSChangedNotification);
}

// The two specific texts apply to a single source only: code 2102 with all set still gives the
// general network text, as does any failure outside the Thrift layer.
QString GXNewsRSSController::failureText(const ServiceFailure& failure, bool all) const {
    if (!all && failure.layer() == ServiceFailure::Layer::Thrift) {
        if (failure.code() == 2102) return QStringLiteral("订阅源不存在");
        if (failure.code() == 2103) return QStringLiteral("参数有误");
    }
    return QString::fromUtf8(kit::kNetworkFailText);
}

#include "moc_GXNewsRSSController.cpp"
