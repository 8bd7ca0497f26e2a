/*
 * Turns one activity dictionary from the service into a list row, reading the text fields through
 * one helper and the participant count separately.
 */
#include "activities/GXActivityListModel.h"

#include "services/WQJSON.h"

GXActivityListModel GXActivityListModel::modelFromDic(const QVariant& dictionary) {
    // A value that is not a map becomes an empty map, so the reads below simply find no keys.
    const QVariantMap dic = dictionary.toMap();
    auto text = [&dic](const char* key) { return WQStringForKey(dic, QString::fromLatin1(key)); };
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
    // The count stays a variant instead of becoming text. A missing or null value leaves the
    // model's own default in place.
    const QVariant participants = WQValueForKey(dic, QStringLiteral("numParticipant"));
    if (participants.isValid() && !participants.isNull()) model.mdlNumParticipant = participants;
    return model;
}
