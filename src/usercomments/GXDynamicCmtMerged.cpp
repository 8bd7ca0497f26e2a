/*
 * Builds the feed item from a reply: the base parser supplies the common fields, and if it yields
 * nothing the result is null; elements of "attentList" that do not parse are skipped, so no null
 * pointer is appended to arrCmts.
 */
#include "usercomments/GXDynamicCmtMerged.h"

std::shared_ptr<GXDynamicCmtMerged> GXDynamicCmtMerged::dynamicCmtMergedFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicCmtMerged>();
    item->synWithDynamic(*common);
    const QVariant list = dic.toMap().value(QStringLiteral("attentList"));
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : list.toList()) {
            if (GXMyCmtPtr comment = GXMyCmt::myCmtFromDic(element)) item->arrCmts.append(comment);
        }
    }
    return item;
}

void GXDynamicCmtMerged::registerArchivedClass() {
    GXDynamic::registerArchivedClass("GXDynamicCmtMerged",
                                     [] { return std::make_shared<GXDynamicCmtMerged>(); });
}
