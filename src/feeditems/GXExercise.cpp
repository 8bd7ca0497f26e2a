/*
 * Reads an activity's id, name and poster address from a reply dictionary, and writes or restores
 * the same struct, with its loaded picture, through an archive.
 */
#include "feeditems/GXExercise.h"

#include "feeditems/FeedValues.h"
#include "services/WQJSON.h"

std::optional<GXExercise> GXExercise::exerciseFromDic(const QVariant& dic) {
    // Only a value that is not a map gives no activity; a map without the expected keys still
    // gives one.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXExercise exercise;
    exercise.exerciseid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idActivity")));
    exercise.name = FeedValues::textOf(WQValueForKey(map, QStringLiteral("nameActivity")));
    // Parsing takes the address alone, so `poster` stays a null image until someone sets it.
    exercise.urlPoster = FeedValues::urlFromValue(WQValueForKey(map, QStringLiteral("poster")));
    return exercise;
}

void GXExercise::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("exerciseid", exerciseid);
    coder.encodeString("name", name);
    FeedValues::encodeImage(coder, "poster", poster);
    // This key is all lower case, unlike the member, and initWithCoder must spell it the same way.
    FeedValues::encodeUrl(coder, "urlposter", urlPoster);
}

GXExercise GXExercise::initWithCoder(const KeyedArchive& coder) {
    GXExercise exercise;
    exercise.exerciseid = coder.decodeString("exerciseid");
    exercise.name = coder.decodeString("name");
    exercise.poster = FeedValues::decodeImage(coder, "poster");
    exercise.urlPoster = FeedValues::decodeUrl(coder, "urlposter");
    return exercise;
}
