/*
 * Turns a curated item into a description of the screen to open and the values to set on it. The
 * statistics map is built once, and two local helpers finish the route: one adds the kind's own
 * key to those statistics, the other leaves them out and fills a hit report instead. Nothing is
 * opened or sent here; the caller acts on the returned Route, or on nullopt for an unlisted kind.
 */
#include "circles/CircleCullingRoute.h"

namespace CircleCullingRoute {

std::optional<Route> route(const Item& item, const QString& tileSource, const QString& currentUser) {
    // With posterid "7" and itemid "9", source "1" gives objectid "7"; any other source, an empty
    // one included, gives "9".
    const QString objectId = item.source == QLatin1String("1") ? item.posterid : item.itemid;
    const QVariantMap statistics{{QStringLiteral("source"), tileSource},
                                 {QStringLiteral("objectid"), objectId}};
    const auto with = [&](const char* screen, const char* key, const QVariant& value) {
        // Works on a copy, so the shared statistics never pick up a kind's own key.
        QVariantMap values = statistics;
        values.insert(QString::fromLatin1(key), value);
        return Route{QString::fromLatin1(screen), values, std::nullopt};
    };
    const auto takeaway = [&](const char* screen, const char* key) {
        QVariantMap hit;
        const QString id = item.source == QLatin1String("1") ? item.posterid : item.itemid;
        // A null id or source leaves its key out of the report, while an empty string that is not
        // null still goes in.
        if (!id.isNull()) hit.insert(QStringLiteral("idObject"), id);
        if (!item.source.isNull()) hit.insert(QStringLiteral("type"), item.source);
        // The id is passed as a number here, not as text as in the other kinds; a cullingid that
        // does not parse becomes 0.
        return Route{
            QString::fromLatin1(screen), {{QString::fromLatin1(key), item.cullingid.toLongLong()}}, hit};
    };
    switch (item.cullingType) {
        case 1:
            return with("DynamicDetailController", "initpostid", item.cullingid);
        case 2:
            return with("GXActivityDetailsViewController", "activityId", item.cullingid);
        case 3:
            return with("GXCullingSubjectController", "subjectid", item.cullingid);
        case 4:
            return with("GXCullingAlbumController", "cullingid", item.cullingid);
        case 5:
            return with("GXCircleDetailsViewController", "circleId", item.cullingid);
        case 6:
            // Without the isEmpty check, an item with an empty cullingid would match an empty
            // currentUser and open the user's own page.
            if (!currentUser.isEmpty() && item.cullingid == currentUser)
                return Route{QStringLiteral("GXUserCenterRootViewController"),
                             {{QStringLiteral("shouldShowBack"), true}},
                             std::nullopt};
            return with("GXUserDetailsViewController", "userCode", item.cullingid);
        case 7: {
            Route live = with("GXDirectDetailController", "idLive", item.cullingid);
            live.values.insert(QStringLiteral("hidesBottomBarWhenPushed"), true);
            return live;
        }
        case 8:
            return takeaway("GoodsDetaillController", "productId");
        case 9:
            return with("GXWebviewController", "url", item.cullingid);
        case 10:
            return takeaway("ShopDetailController", "shopId");
        default:
            return std::nullopt;
    }
}

}  // namespace CircleCullingRoute
