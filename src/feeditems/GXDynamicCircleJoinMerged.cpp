/*
 * Builds and archives one feed item that gathers several joined circles. The common fields come
 * from the outer dictionary, the circles from its "joinCircleList".
 */
#include "feeditems/GXDynamicCircleJoinMerged.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::shared_ptr<GXDynamicCircleJoinMerged> GXDynamicCircleJoinMerged::dynamicCircleJoinMergedFromDic(
    const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicCircleJoinMerged>();
    item->synWithDynamic(*common);
    const QVariant list = dic.toMap().value(QStringLiteral("joinCircleList"));
    // Without a list the item is still returned, with no circles.
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : list.toList()) {
            auto circle = GXCircle::circleFromDic(element);
            // Unreadable entries are left out; the rest keep their order.
            if (!circle) continue;
            const QString image =
                FeedValues::textOf(WQValueForKey(element.toMap(), QStringLiteral("imageCircle")));
            // A non-empty "imageCircle" replaces the picture circleFromDic set; otherwise that one
            // stays.
            if (!image.isEmpty()) circle->urlHead = QUrl(image);
            item->arrCircles.append(*circle);
        }
    }
    return item;
}

// The text does not depend on the type or the number of circles.
QString GXDynamicCircleJoinMerged::strDesc() const {
    return QStringLiteral("加入了%1").arg(QStringLiteral("圈子"));
}

void GXDynamicCircleJoinMerged::encodeFields(KeyedArchive& coder) const {
    FeedValues::encodeList(coder, "circles", arrCircles);
}

void GXDynamicCircleJoinMerged::decodeFields(const KeyedArchive& coder) {
    arrCircles = FeedValues::decodeList<GXCircle>(coder, "circles");
}
