/*
 * Builds, describes and archives feed items about an activity. Common fields and activity are read
 * from the same dictionary, and the type code later selects the wording.
 */
#include "feeditems/GXDynamicActivity.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"

std::shared_ptr<GXDynamicActivity> GXDynamicActivity::dynamicActivityFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicActivity>();
    item->synWithDynamic(*common);
    // A dictionary without a readable activity still gives an item, with an empty GXExercise.
    item->exercise = GXExercise::exerciseFromDic(dic).value_or(GXExercise{});
    return item;
}

// Type 110 with the name "Run" gives "加入了活动:Run". Only the invitations differ between the two
// series, as 109 addresses the reader. Any other type gives an empty text, without the name.
QString GXDynamicActivity::strDesc() const {
    QString prefix;
    switch (type) {
        case 108:
        case 208:
            prefix = QStringLiteral("创建了活动:");
            break;
        case 109:
            prefix = QStringLiteral("邀请您一起参加活动:");
            break;
        case 209:
            prefix = QStringLiteral("邀请参加活动:");
            break;
        case 110:
        case 210:
            prefix = QStringLiteral("加入了活动:");
            break;
        case 111:
        case 211:
            prefix = QStringLiteral("推荐了活动:");
            break;
        default:
            return QString("");
    }
    return prefix + exercise.name;
}

void GXDynamicActivity::encodeFields(KeyedArchive& coder) const {
    coder.encodeObject("exercise", FeedValues::archiveOf(exercise));
}

void GXDynamicActivity::decodeFields(const KeyedArchive& coder) {
    exercise = FeedValues::decodeNested<GXExercise>(coder, "exercise").value_or(GXExercise{});
}
