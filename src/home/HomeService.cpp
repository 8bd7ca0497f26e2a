/*
 * Builds the community requests for the home page and the taps on it, and hands the unread-count
 * questions to the Thrift hub. The page reply runs through HomeIndex::fromEnvelope before the
 * caller's completion gets it, while shortcut and poster taps share one helper whose outcome goes
 * no further than the log. Counts arrive as text and pass through countOf, so a screen receives
 * either a number or a failure.
 */
#include "home/HomeService.h"

#include "headlines/HeadlineService.h"
#include "services/CommunityCall.h"
#include "services/GXBuildManager.h"
#include "services/GXServiceRequests.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcHome, "campus.home")

MPShortcutList shortcutsFrom(const QVariant& value) {
    MPShortcutList shortcuts;
    // A missing or null value turns into an empty list here, and entries that are not maps are
    // skipped.
    for (const QVariant& entry : value.toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            shortcuts.append(std::make_shared<MPShortcutNew>(entry.toMap()));
    return shortcuts;
}

void record(const QUrl& url, const QList<QPair<QString, QString>>& fields) {
    CommunityRequest request{url, RequestEffect::Change};
    request.fields = fields;
    request.checkSession = false;
    request.rule = EnvelopeRule::Any;
    // There is no owner, so no screen's lifetime is tied to the record. The url is captured by
    // value because the answer may come after this function has returned.
    CommunityCall::start(nullptr, request, [url](const WQJSON*, const ServiceFailure& failure) {
        if (failure) qCDebug(lcHome) << "tap record not taken:" << url.path() << failure.message();
    });
}

// The hub hands an unread count over as decimal text; the screens get the number.
HomeService::Done<QString> countOf(HomeService::Done<qint64> done) {
    return [done = std::move(done)](const QString& text, const ServiceFailure& failure) {
        if (failure) return done(0, failure);
        bool number = false;
        // "17" gives 17, while "12a" or a number beyond 64 bits clears the flag and ends as a
        // failure rather than as a count of 0.
        const qint64 count = text.toLongLong(&number);
        if (!number) return done(0, ServiceFailure::reply(QStringLiteral("unreadable unread count")));
        done(count, ServiceFailure());
    };
}

}  // namespace

// Gives an index for every envelope, so a reply without usable data becomes an empty page, not a
// failure.
std::optional<HomeIndex> HomeIndex::fromEnvelope(const WQJSON& envelope) {
    HomeIndex index;
    const QVariantMap data = envelope.data().toMap();
    for (const QVariant& entry : data.value("posters").toList())
        if (entry.typeId() == QMetaType::QVariantMap) index.posters.append(MainAd(entry.toMap()));
    index.shortcuts = shortcutsFrom(data.value("shortCuts"));
    return index;
}

void HomeService::index(const QObject* owner, Done<HomeIndex> done) {
    CommunityRequest request{GXServiceURLs::kivHomeMain(), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    CommunityCall::send<HomeIndex>(owner, request, &HomeIndex::fromEnvelope, std::move(done));
}

void HomeService::hitShortcut(const QString& code) {
    record(GXServiceURLs::kivHomeHitShortcut(), {{"id", code}});
}

void HomeService::hitPoster(const QString& code) {
    record(GXServiceURLs::kivHomeHitPoster(), {{"id", code}, {"type", "1"}});
}

void HomeService::hitTakeaway(const QString& objectId, const QString& type) {
    QVariantMap fields;
    // The test is for null, not for empty: an empty but non-null text is still sent.
    if (!objectId.isNull()) fields.insert("idObject", objectId);
    if (!type.isNull()) fields.insert("type", type);
    GXServiceRequests::hitBestEcom(fields, {});
}

void HomeService::newsUnreadCount(qint64 timestamp, const QObject* owner, Done<qint64> done) {
    ServiceAPIManager::shareManager().getNewsUnreadCountByTimestamp(
        timestamp, thriftResult<QString>(owner, countOf(std::move(done))));
}

void HomeService::announceUnreadCount(qint64 timestamp, qint64 appid, const QObject* owner,
                                      Done<qint64> done) {
    ServiceAPIManager::shareManager().getAnnounceUnreadCountByTimestamp(
        timestamp, appid, thriftResult<QString>(owner, countOf(std::move(done))));
}

QString HomeService::nextPageURL(const QString& path) { return HeadlineService::nextPageURL(path); }
