/*
 * Carries an activity between three forms: a reply's map, the model and the keyed archive.
 * modelFromDic reads the reply; encodeWithCoder and decodeListFields are a pair that must use the
 * same archive keys, which differ from the reply's. Participants and the taken-down state stay
 * QVariants all the way, since they may be numbers or texts.
 */
#include "activityrows/GXActivityListModel.h"

#include "activityrows/ActivityArchive.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

GXActivityListModel GXActivityListModel::modelFromDic(const QVariant& dictionary) {
    // Anything that is not a map turns into an empty one, so the lookups below find nothing and
    // the model keeps its defaults.
    const QVariantMap dic = dictionary.toMap();
    auto text = [&dic](const char* key) {
        const QString value = WQStringForKey(dic, QString::fromLatin1(key));
        // A null string becomes an empty one, so texts read from a reply are not null.
        return value.isNull() ? QStringLiteral("") : value;
    };
    GXActivityListModel model;
    model.mdlId = text("idActivity");
    model.mdlTitle = text("titleActivity");
    model.mdlFlagOfficial = text("flagOfficial");
    model.mdlImageUrlPoster = text("imagePoster");
    model.mdlTimeCreateForShow = text("timeCreateShow");
    model.mdlTimeBeginForShow = text("timeBeginShow");
    model.mdlTimeEndForShow = text("timeEndShow");
    model.mdlTimestamp = text("timestamp");
    model.mdlNameLocation = text("nameLocation");
    model.mdlLatitude = text("latitude");
    model.mdlLongitude = text("longitude");
    model.mdlCodeActivityType = text("codeActivityType");
    // The list spells this key with a lower-case t.
    model.mdlNameActivityType = text("nameActivitytype");
    model.mdlState = text("state");
    const QVariant participants = WQValueForKey(dic, QStringLiteral("numParticipant"));
    // A missing or null count leaves the default 0 in place. A sent one is stored as it came, so
    // 12 and "12" keep their own types.
    if (participants.isValid() && !participants.isNull()) model.mdlNumParticipant = participants;
    // mdlStateActivity is not read from the entry: it stays 0, so isTakenDown is false for a model
    // fresh from here. The poster picture stays null as well.
    return model;
}

// A key changed here must change in decodeListFields too, and archives already written under the
// old key would then read that field as empty.
void GXActivityListModel::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("idKey", mdlId);
    coder.encodeString("titleKey", mdlTitle);
    coder.encodeString("flagOfficialKey", mdlFlagOfficial);
    coder.encodeString("imageUrlPosterKey", mdlImageUrlPoster);
    ActivityArchive::encodeImage(coder, "imagePosterKey", mdlImagePoster);
    coder.encodeString("timeCreateForShowKey", mdlTimeCreateForShow);
    coder.encodeString("timeBeginForShowKey", mdlTimeBeginForShow);
    coder.encodeString("timeEndForShowKey", mdlTimeEndForShow);
    coder.encodeString("timestampKey", mdlTimestamp);
    coder.encodeString("nameLocationKey", mdlNameLocation);
    coder.encodeString("latitudeKey", mdlLatitude);
    coder.encodeString("longitudeKey", mdlLongitude);
    // These two keys carry no "Key" ending.
    coder.encodeString("codeActivityType", mdlCodeActivityType);
    coder.encodeString("nameActivityType", mdlNameActivityType);
    coder.encodeString("stateKey", mdlState);
    coder.encodeObject("numberParticipantKey", ActivityArchive::valueFromVariant(mdlNumParticipant));
    coder.encodeObject("stateActivityKey", ActivityArchive::valueFromVariant(mdlStateActivity));
}

// Overwrites the defaults as well: without "numberParticipantKey" the count becomes an invalid
// QVariant, whose text is empty, and not 0. It is protected, so a derived model can fill its
// inherited fields through it.
void GXActivityListModel::decodeListFields(const KeyedArchive& coder) {
    mdlId = coder.decodeString("idKey");
    mdlTitle = coder.decodeString("titleKey");
    mdlFlagOfficial = coder.decodeString("flagOfficialKey");
    mdlImageUrlPoster = coder.decodeString("imageUrlPosterKey");
    mdlImagePoster = ActivityArchive::decodeImage(coder, "imagePosterKey");
    mdlTimeCreateForShow = coder.decodeString("timeCreateForShowKey");
    mdlTimeBeginForShow = coder.decodeString("timeBeginForShowKey");
    mdlTimeEndForShow = coder.decodeString("timeEndForShowKey");
    mdlTimestamp = coder.decodeString("timestampKey");
    mdlNameLocation = coder.decodeString("nameLocationKey");
    mdlLatitude = coder.decodeString("latitudeKey");
    mdlLongitude = coder.decodeString("longitudeKey");
    mdlCodeActivityType = coder.decodeString("codeActivityType");
    mdlNameActivityType = coder.decodeString("nameActivityType");
    mdlState = coder.decodeString("stateKey");
    mdlNumParticipant = ActivityArchive::variantFromValue(coder.decodeObject("numberParticipantKey"));
    mdlStateActivity = ActivityArchive::variantFromValue(coder.decodeObject("stateActivityKey"));
}

// Returns a plain GXActivityListModel by value; a derived model needs its own function that calls
// decodeListFields.
GXActivityListModel GXActivityListModel::initWithCoder(const KeyedArchive& coder) {
    GXActivityListModel model;
    model.decodeListFields(coder);
    return model;
}
