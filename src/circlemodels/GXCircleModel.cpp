/*
 * Parses a circle from a service reply, keeps its member count in step with the student's
 * relation, and writes it to and reads it from a keyed archive. Counters and the range are stored
 * as the reply gave them and turned into integers by the accessors. A parsed circle and a bare one
 * differ in some defaults, so parsing an empty map is not the same as constructing a model. Each
 * archive key appears once in encodeWithCoder and once in decodeBaseFields, and the two must stay
 * matched.
 */
#include "circlemodels/GXCircleModel.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

#include <QBuffer>

#include <algorithm>

namespace {

QString circleText(const QVariantMap& dict, const char* key) {
    const QString text = WQStringForKey(dict, QString::fromLatin1(key));
    // Turns a null text into an empty one, so the fields read through here are never null after
    // parsing.
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant circleNumber(const QVariantMap& dict, const char* key) {
    const QVariant value = WQValueForKey(dict, QString::fromLatin1(key));
    // The value keeps its type: a count sent as the text "12" stays text until numberOfMembers()
    // or a sibling reads it. Only a missing value becomes the number 0.
    return value.isValid() ? value : QVariant(0);
}

bool circleFlagIsOne(const QVariantMap& dict, const char* key) {
    const QVariant value = WQValueForKey(dict, QString::fromLatin1(key));
    // Strictly 1: a missing value, 0 or 2 all give false.
    return value.isValid() && GXCircleValues::intValue(value) == 1;
}

void encodeCircleImage(KeyedArchive& coder, const std::string& key, const QImage& image) {
    // No key is written for a null image, nor for one that fails to save as PNG below.
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes go in as a text value; the string's length travels with it, so zero bytes in
    // the data are kept.
    if (image.save(&buffer, "PNG")) coder.encodeObject(key, KeyedArchive::Value::fromText(png.toStdString()));
}

QImage decodeCircleImage(const KeyedArchive& coder, const std::string& key) {
    const KeyedArchive::Value& data = coder.decodeObject(key);
    QImage image;
    // Returns a null image when the value is not text or its bytes do not load as PNG, so callers
    // need no separate check for a missing key.
    if (data.kind() == KeyedArchive::Value::Kind::Text) {
        const std::string bytes = data.toText();
        image.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG");
    }
    return image;
}

}  // namespace

GXCircleModel GXCircleModel::modelWithDict(const QVariant& dict) {
    // Anything but a map is parsed as an empty one, which gives the parsed defaults, such as type
    // 2, and not those of a bare model.
    return modelWithDict(dict.typeId() == QMetaType::QVariantMap ? dict.toMap() : QVariantMap());
}

GXCircleModel GXCircleModel::modelWithDict(const QVariantMap& dict) {
    GXCircleModel model;
    model.mdlId = circleText(dict, "idCircle");
    model.mdlName = circleText(dict, "nameCircle");
    model.mdlDescription = circleText(dict, "descCircle");
    model.mdlNameLocation = circleText(dict, "nameLocation");
    model.mdlImageUrl = circleText(dict, "imageCircle");
    model.mdlCodeCreator = circleText(dict, "codeCreator");
    model.mdlNameCreator = circleText(dict, "nameCreator");
    model.mdlNumberMember = circleNumber(dict, "numMember");
    model.mdlNumberPost = circleNumber(dict, "numPost");
    model.mdlNumberEssence = circleNumber(dict, "numEssence");
    const QVariant range = WQValueForKey(dict, QStringLiteral("rangeCircle"));
    // A missing range becomes an empty text here, while a bare model starts with the number 0;
    // rangeValue() reads either.
    model.mdlRange = range.isValid() ? range : QVariant(QStringLiteral(""));
    model.mdlDistance = circleText(dict, "distance");
    model.mdlNumberApply = circleNumber(dict, "numApply2");
    const QVariant typeValue = WQValueForKey(dict, QStringLiteral("typeCircle"));
    // One reply key feeds two fields that differ when it is missing: type falls back to 2, while
    // typeCircle takes what intValue gives for an invalid value. The third, circletype, is not
    // parsed and stays 0.
    model.type = typeValue.isValid() ? GXCircleValues::intValue(typeValue) : 2;
    model.typeCircle = GXCircleValues::intValue(typeValue);
    const QVariant latest = WQValueForKey(dict, QStringLiteral("latestTimestamp"));
    // The reply counts in milliseconds and the field in seconds, fraction kept: 1500 becomes 1.5.
    // A missing time gives 0.
    model.timestamp = latest.isValid() ? latest.toDouble() / 1000.0 : 0;
    model.relation = GXCircleValues::intValue(WQValueForKey(dict, QStringLiteral("isJoin")));
    model.hasChatRoom = circleFlagIsOne(dict, "flagChat");
    model.numberOfChatter = GXCircleValues::intValue(WQValueForKey(dict, QStringLiteral("onLineMems")));
    model.hasNewFeed = circleFlagIsOne(dict, "flagNewFeed");
    // Read without circleText, so unlike the other texts this one can be null after parsing.
    model.mdlNewestPostTitle = WQStringForKey(dict, QStringLiteral("titlePostNewest"));
    return model;
}

int GXCircleModel::numberOfApply() const { return GXCircleValues::intValue(mdlNumberApply); }
int GXCircleModel::numberOfMembers() const { return GXCircleValues::intValue(mdlNumberMember); }
int GXCircleModel::numberOfPosts() const { return GXCircleValues::intValue(mdlNumberPost); }
int GXCircleModel::numberOfEssence() const { return GXCircleValues::intValue(mdlNumberEssence); }
// The accessors convert on each read, so a screen may write a number or a text into the field and
// the next call follows it.
int GXCircleModel::rangeValue() const { return GXCircleValues::intValue(mdlRange); }

bool GXCircleModel::isCountedRelation(int relation) {
    return relation == int(GXCircleRelation::Member) || relation == int(GXCircleRelation::Owner);
}

// The new relation must already be in the field, and `before` must be the one the count was based
// on; a second call with the same `before` would count the change again.
void GXCircleModel::countRelationFrom(int before) {
    const bool was = isCountedRelation(before);
    const bool is = isCountedRelation(relation);
    // A change between member and owner, or between two uncounted relations, moves nothing.
    if (was == is) return;
    // With 12 members, joining gives 13 and leaving gives 11; leaving at 0 stays at 0. The result
    // is stored as a number even if the count came as text.
    mdlNumberMember = std::max(0, numberOfMembers() + (is ? 1 : -1));
}

void GXCircleModel::encodeWithCoder(KeyedArchive& coder) const {
    using GXCircleValues::archiveValue;
    coder.encodeString("idKey", mdlId);
    coder.encodeString("nameKey", mdlName);
    coder.encodeString("descriptionKey", mdlDescription);
    coder.encodeString("nameLocationKey", mdlNameLocation);
    coder.encodeString("imageUrlKey", mdlImageUrl);
    encodeCircleImage(coder, "imageKey", mdlImage);
    coder.encodeString("codeCreatorKey", mdlCodeCreator);
    coder.encodeString("nameCreatorKey", mdlNameCreator);
    coder.encodeObject("numberMemberKey", archiveValue(mdlNumberMember));
    coder.encodeObject("numberPostKey", archiveValue(mdlNumberPost));
    coder.encodeObject("numberEssenceKey", archiveValue(mdlNumberEssence));
    coder.encodeObject("rangeKey", archiveValue(mdlRange));
    coder.encodeString("distanceKey", mdlDistance);
    coder.encodeObject("numberApplyKey", archiveValue(mdlNumberApply));
    coder.encodeInt32("type", type);
    coder.encodeDouble("timestamp", timestamp);
    // Not to be confused with "typeCircle" below: the two keys belong to separate fields, and
    // merging them would lose one.
    coder.encodeInt32("circletype", circletype);
    coder.encodeInt32("relation", relation);
    coder.encodeBool("haschatroom", hasChatRoom);
    coder.encodeInt32("onlinemembs", numberOfChatter);
    coder.encodeBool("hasnewfeed", hasNewFeed);
    coder.encodeString("mdlNewestPostTitle", mdlNewestPostTitle);
    coder.encodeInt32("typeCircle", typeCircle);
}

// Overwrites the fields whatever they held before. It is protected and apart from initWithCoder,
// so a derived class can fill its base part with it.
void GXCircleModel::decodeBaseFields(const KeyedArchive& coder) {
    using GXCircleValues::variantFromArchive;
    mdlId = coder.decodeString("idKey");
    mdlName = coder.decodeString("nameKey");
    mdlDescription = coder.decodeString("descriptionKey");
    mdlNameLocation = coder.decodeString("nameLocationKey");
    mdlImageUrl = coder.decodeString("imageUrlKey");
    // Assigned even when no image was archived, so an earlier image does not survive the decoding.
    mdlImage = decodeCircleImage(coder, "imageKey");
    mdlCodeCreator = coder.decodeString("codeCreatorKey");
    mdlNameCreator = coder.decodeString("nameCreatorKey");
    mdlNumberMember = variantFromArchive(coder.decodeObject("numberMemberKey"));
    mdlNumberPost = variantFromArchive(coder.decodeObject("numberPostKey"));
    mdlNumberEssence = variantFromArchive(coder.decodeObject("numberEssenceKey"));
    mdlRange = variantFromArchive(coder.decodeObject("rangeKey"));
    mdlDistance = coder.decodeString("distanceKey");
    mdlNumberApply = variantFromArchive(coder.decodeObject("numberApplyKey"));
    type = coder.decodeInt32("type");
    timestamp = coder.decodeDouble("timestamp");
    circletype = coder.decodeInt32("circletype");
    relation = coder.decodeInt32("relation");
    hasChatRoom = coder.decodeBool("haschatroom");
    numberOfChatter = coder.decodeInt32("onlinemembs");
    // A list shown from its cache keeps its new-feed marks until the refresh replaces it.
    hasNewFeed = coder.decodeBool("hasnewfeed");
    mdlNewestPostTitle = coder.decodeString("mdlNewestPostTitle");
    typeCircle = coder.decodeInt32("typeCircle");
}

GXCircleModel GXCircleModel::initWithCoder(const KeyedArchive& coder) {
    GXCircleModel model;
    model.decodeBaseFields(coder);
    return model;
}
