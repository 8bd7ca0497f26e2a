/*
 * Turns the data map of a detail reply into the fields that the activity screen reads.
 * fillFromDetail goes through the map in order: texts, then flags and counts, then the wording for
 * the audience, the photos, the comments and the user's earlier sign-up data. The small getters at
 * the top decide what a missing value becomes, so later code can read the fields without null
 * checks. Photos are replaced and not added to, so the same model can be filled again by a reload.
 */
#include "activities/GXActivityDetailsModel.h"

#include "postmodels/GXComment.h"
#include "services/WQJSON.h"

namespace {

// Only a null text takes the fallback. A text that is empty but not null is kept as it is.
QString valueText(const QVariantMap& data, const char* key, const QString& fallback = QStringLiteral("")) {
    const QString text = WQStringForKey(data, QString::fromLatin1(key));
    return text.isNull() ? fallback : text;
}

QVariant valueOr(const QVariantMap& data, const char* key, const QVariant& fallback) {
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    return value.isValid() ? value : fallback;
}

// Reads the map directly, without the reply getters. A missing key and a null value both give an
// empty text.
QString plainText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return QStringLiteral("");
    return value.toString();
}

}  // namespace

// Whole numbers in text are read first, with blanks around them allowed: " 3 " gives 3. Anything
// else goes through double and loses its fraction, so "4.7" gives 4, and text that is no number
// gives 0.
int activityInteger(const QVariant& value) {
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (ok) return number;
    return int(value.toDouble());
}

// Text that does not parse as a number counts as free: "12.5" is paid, while "", "0" and "free"
// are not.
bool GXActivityDetailsModel::isPaid() const {
    bool ok = false;
    const double cost = mdlCost.toDouble(&ok);
    return ok && cost > 0;
}

QList<std::shared_ptr<GXComment>> GXActivityDetailsModel::commentsFromList(const QVariant& list) {
    QList<std::shared_ptr<GXComment>> comments;
    if (list.typeId() != QMetaType::QVariantList) return comments;
    for (const QVariant& entry : list.toList()) {
        if (!entry.isValid() || entry.isNull()) continue;
        if (std::shared_ptr<GXComment> comment = GXComment::commentFromDic(entry)) comments.append(comment);
    }
    return comments;
}

// The id comes from the request and not from the reply, so the model keeps the id that the screen
// asked for.
bool GXActivityDetailsModel::fillFromDetail(const QString& requestedId, const QVariantMap& data) {
    mdlId = requestedId;
    mdlTitle = valueText(data, "titleActivity");
    mdlFlagOfficial = valueText(data, "flagOfficial");
    mdlImageUrlPoster = valueText(data, "imagePoster");
    mdlImageLargePoster = valueText(data, "bigImagePoster");
    mdlCodeCreator = valueText(data, "codeCreator");
    mdlNameCreator = valueText(data, "nameCreator");
    mdlTimeCreateForShow = valueText(data, "timeCreateShow");
    mdlTimeBeginForShow = valueText(data, "timeBeginShow");
    mdlTimeEndForShow = valueText(data, "timeEndShow");
    mdlNameLocation = valueText(data, "nameLocation");
    mdlLongitude = valueText(data, "longitude");
    mdlLatitude = valueText(data, "latitude");
    // The detail reply spells both type keys with a lower-case t.
    mdlCodeActivityType = valueText(data, "codeActivitytype");
    mdlNameActivityType = valueText(data, "nameActivitytype");
    mdlAcCreator = valueText(data, "organizer");
    mdlCost = valueText(data, "cost");
    mdlState = valueText(data, "state");
    mdlDescriptionUrl = valueText(data, "descUrl");
    mdlCircleId = valueText(data, "idCircle");
    mdlCircleName = valueText(data, "nameCircle");

    mdlFlagSchcertify = valueOr(data, "flagSchcertify", 0);
    mdlRange = activityInteger(valueOr(data, "range", 0));
    mdlNumberPhotos = valueOr(data, "photoSize", 0);
    mdlIsFavorite = valueOr(data, "isMyFavorite", 0);
    mdlStateActivity = valueOr(data, "statActivity", QStringLiteral("0"));
    mdlMethodJoin = valueText(data, "methodJoin", QStringLiteral("0"));
    mdlIsJoin = valueOr(data, "isJoin", 0);
    mdlNum = valueOr(data, "numJoin", 0);
    everCommented = activityInteger(valueOr(data, "isComment", 0)) == 1;

    // Needs mdlCircleName, which is set above: range 3 with the circle name A gives 《A》圈子成员.
    // Another range leaves mdlAcMember as it was.
    switch (mdlRange) {
        case 1:
            mdlAcMember = QStringLiteral("所有用户");
            break;
        case 2:
            mdlAcMember = QStringLiteral("认证用户");
            break;
        case 3:
            mdlAcMember = QStringLiteral("《%1》圈子成员").arg(mdlCircleName);
            break;
        default:
            break;
    }

    // Lists are read as they are, never through the reply getter (which gives an array's last
    // element).
    mdlPhotos.clear();
    const QVariant photos = data.value(QStringLiteral("photos"));
    // An entry that is no map still adds a photo with empty addresses, so photo indexes stay those
    // of the reply.
    for (const QVariant& entry : photos.toList()) {
        const QVariantMap photo = entry.toMap();
        GXActivityPhotoModel model;
        model.mdlMinUrl = plainText(photo, "minUrl");
        model.mdlMiddleUrl = plainText(photo, "midUrl");
        mdlPhotos.append(model);
    }
    setNumberComments(activityInteger(valueOr(data, "commentSize", 0)));

    bool endsPaging = false;
    const QVariant comments = data.value(QStringLiteral("comments"));
    // Without a comment list in the reply the held comments stay and the answer is false. A list
    // whose records are all unusable counts as an empty page.
    if (comments.typeId() == QMetaType::QVariantList) {
        mdlComments.clear();
        const QList<std::shared_ptr<GXComment>> page = commentsFromList(comments);
        mdlComments.append(page);
        endsPaging = page.isEmpty();
    }

    // Without personal data the map is empty, and all the fields below become empty texts.
    const QVariantMap personal = data.value(QStringLiteral("personalData")).toMap();
    mdlParticipant.mdlRealName = plainText(personal, "realName");
    mdlParticipant.mdlEmail = plainText(personal, "email");
    mdlParticipant.mdlQQ = plainText(personal, "qq");
    mdlParticipant.mdlTel = plainText(personal, "tel");
    mdlParticipant.mdlAddress = plainText(personal, "address");
    return endsPaging;
}
