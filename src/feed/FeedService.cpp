/*
 * Builds the feed's requests and turns the replies into items, an ad or a picture. The page and ad
 * requests both use the State envelope rule and hand CommunityCall a parser together with the
 * caller's callback; a parser that returns nullopt reports a reply it could not use. The picture
 * goes through the file manager and its FileCache folder instead.
 */
#include "feed/FeedService.h"

#include "feeditems/GXFeedItem.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

// Data that is not a map, or a "list" that is not a list, gives nullopt, while an empty "list"
// gives an empty page, which counts as an answer. Entries that fromDic cannot turn into an item
// are skipped, so 20 entries with 2 of these give a page of 18.
FeedService::Page FeedService::pageFromEnvelope(const WQJSON& envelope) {
    const QVariant data = envelope.data();
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant list = data.toMap().value(QStringLiteral("list"));
    if (list.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<GXDynamicPtr> items;
    // Generic because the two post kinds are different types that both have an `item`. The last
    // handler of the visit below takes the remaining kinds and leaves them unchanged.
    auto unmark = [](const auto& k) {
        k.item->isTop = false;
        k.item->isEssence = false;
    };
    for (const QVariant& entry : list.toList()) {
        const auto item = GXFeedItem::fromDic(entry);
        if (!item) continue;
        // Only post items carry the marks.
        item->visit([&](const feedkind::Post& k) { unmark(k); },
                    [&](const feedkind::HisCommentToMyPost& k) { unmark(k); }, [](const auto&) {});
        items.append(item->dynamic());
    }
    return items;
}

std::shared_ptr<GXHTTPRequest> FeedService::sevenFeedList(const QObject* owner, int scope,
                                                          const QString& action, const QString& timestamp,
                                                          CommunityCall::Done<QList<GXDynamicPtr>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::feedListSeven()), RequestEffect::Read};
    request.field(QStringLiteral("scope"), QString::number(scope))
        .field(QStringLiteral("action"), action.isEmpty() ? QStringLiteral("refresh") : action)
        .field(QStringLiteral("timestamp"), timestamp.isEmpty() ? QStringLiteral("0") : timestamp);
    request.timeoutSeconds = kPageTimeoutSeconds;
    request.compressed = true;
    request.rule = EnvelopeRule::State;
    request.unreadable = ServiceFailure(ServiceFailure::Layer::Reply, kNoListCode, QString());
    // The page goes from the reply straight to `done` (the list's own answer).
    return CommunityCall::send<QList<GXDynamicPtr>>(owner, request, &FeedService::pageFromEnvelope,
                                                    std::move(done));
}

std::shared_ptr<GXHTTPRequest> FeedService::adInfo(const QObject* owner,
                                                   CommunityCall::Done<std::optional<GXAd>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::feedAd()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    request.rule = EnvelopeRule::State;
    return CommunityCall::send<std::optional<GXAd>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<std::optional<GXAd>> {
            const auto ad = GXAd::adFromDic(envelope.data());
            // The outer optional says whether the reply was usable. Returning an empty `ad`
            // directly would wrap it in a filled outer optional and pass for a successful reply,
            // so this case needs its own nullopt.
            if (!ad) return std::nullopt;
            return ad;
        },
        std::move(done));
}

void FeedService::adImage(const QObject* owner, const QUrl& url, std::function<void(const QImage&)> done) {
    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, owner, std::move(done));
}
