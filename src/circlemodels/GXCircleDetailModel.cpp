/*
 * Fills the detail model from a reply, keeps its member count in step with membership changes, and
 * archives, restores and copies it. Number-like fields stay raw variants and are turned into int
 * only when the accessors read them. Code that changes mdlMemberState reads memberState() first
 * and hands that old value to countMembershipFrom() afterwards.
 */
#include "circlemodels/GXCircleDetailModel.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

#include <algorithm>

namespace {

// Turns a null string into an empty one, so fields read this way are never null after a fill.
QString detailText(const QVariantMap& dict, const char* key) {
    const QString text = WQStringForKey(dict, QString::fromLatin1(key));
    return text.isNull() ? QStringLiteral("") : text;
}

// Keeps the value as the reply carried it, number or text; only an absent one becomes 0.
QVariant detailNumber(const QVariantMap& dict, const char* key) {
    const QVariant value = WQValueForKey(dict, QString::fromLatin1(key));
    return value.isValid() ? value : QVariant(0);
}

bool detailFlagIsOne(const QVariantMap& dict, const char* key) {
    const QVariant value = WQValueForKey(dict, QString::fromLatin1(key));
    return value.isValid() && GXCircleValues::intValue(value) == 1;
}

}  // namespace

// Overwrites nearly every field, with a default where the reply lacks the key, so a refill does
// not keep old values. The category is the exception, and mdlId and the picked image are not
// touched here.
void GXCircleDetailModel::fillFromDetailDict(const QVariantMap& circle) {
    mdlName = detailText(circle, "nameCircle");
    mdlDescription = detailText(circle, "descCircle");
    mdlNameLocation = detailText(circle, "nameLocation");
    mdlImageUrl = detailText(circle, "imageCircle");
    mdlCodeCreator = detailText(circle, "codeCreator");
    mdlNameCreator = detailText(circle, "nameCreator");
    mdlNumberMember = detailNumber(circle, "numMember");
    mdlNumberPost = detailNumber(circle, "numPost");
    mdlNumberEssence = detailNumber(circle, "numEssence");
    mdlRange = detailNumber(circle, "rangeCircle");
    mdlNumberApply = detailNumber(circle, "numApply2");
    const QVariant join = WQValueForKey(circle, QStringLiteral("isJoin"));
    // 1 is GXCircleRelation::NotMember. Falling back to 0 would make a reply without the key look
    // like membership, because Member is 0.
    relation = join.isValid() ? GXCircleValues::intValue(join) : int(1);
    hasChatRoom = detailFlagIsOne(circle, "flagChat");
    numberOfChatter = GXCircleValues::intValue(WQValueForKey(circle, QStringLiteral("onLineMems")));

    mdlNameSchool = detailText(circle, "nameSchool");
    mdlMemberState = detailNumber(circle, "memberState2");
    mdlCanOperate = detailNumber(circle, "canOperate");
    mdlCanJoin = detailNumber(circle, "canJoin");
    mdlFlagSchcertify = detailNumber(circle, "flagSchcertify");
    mdlIdLocation = detailText(circle, "idLocation");
    mdlIdImage = detailText(circle, "idImage");
    showNotice = detailFlagIsOne(circle, "isShowNotice");
    longitude = detailText(circle, "longitude");
    latitude = detailText(circle, "latitude");
    // Without a category code the earlier `classfication` stays, so a refill from a shorter reply
    // does not clear it.
    if (WQValueForKey(circle, QStringLiteral("codeCirclecat")).isValid()) {
        GXCircleClassification category;
        category.code = WQStringForKey(circle, QStringLiteral("codeCirclecat"));
        category.name = WQStringForKey(circle, QStringLiteral("nameCirclecat"));
        classfication = category;
    }
    // The level texts and the notice skip detailText(), so they can be null after a fill, unlike
    // the fields above.
    levelStr = WQStringForKey(circle, QStringLiteral("nameCircleLevel"));
    levelIntro = WQStringForKey(circle, QStringLiteral("circleLevelDesc"));
    QString notice = WQStringForKey(circle, QStringLiteral("contentNotice"));
    // Takes out only the CR LF pairs, joining the lines without a space; a lone line feed stays.
    if (!notice.isNull()) notice.remove(QStringLiteral("\r\n"));
    contentNotice = notice;
}

int GXCircleDetailModel::memberState() const { return GXCircleValues::intValue(mdlMemberState); }
int GXCircleDetailModel::canOperate() const { return GXCircleValues::intValue(mdlCanOperate); }
int GXCircleDetailModel::canJoin() const { return GXCircleValues::intValue(mdlCanJoin); }

bool GXCircleDetailModel::isCountedMember(int memberState) {
    return memberState == int(GXCircleMemberState::Owner) ||
           memberState == int(GXCircleMemberState::ViceOwner) ||
           memberState == int(GXCircleMemberState::Member);
}

// Must run after mdlMemberState has its new value, since it compares `before` with the current
// state. With 12 members, going from Pending (3) to Member (2) gives 13, and from Member to
// NotMember (4) gives 11. ViceOwner to Member, or Pending to NotMember, changes nothing.
void GXCircleDetailModel::countMembershipFrom(int before) {
    const bool was = isCountedMember(before);
    const bool is = isCountedMember(memberState());
    if (was == is) return;
    // The clamp keeps a count that was missing or stale, and so read as 0, from becoming -1 when
    // the user leaves.
    mdlNumberMember = std::max(0, numberOfMembers() + (is ? 1 : -1));
}

// The key strings must match those in initWithCoder() one for one, and the raw variants pass
// through archiveValue() here and variantFromArchive() there. The category and showNotice are not
// written, so a restored model has no category and a false flag.
void GXCircleDetailModel::encodeWithCoder(KeyedArchive& coder) const {
    using GXCircleValues::archiveValue;
    GXCircleModel::encodeWithCoder(coder);
    coder.encodeString("nameSchoolKey", mdlNameSchool);
    coder.encodeObject("memberStateKey", archiveValue(mdlMemberState));
    coder.encodeObject("canOperateKey", archiveValue(mdlCanOperate));
    coder.encodeObject("canJoinKey", archiveValue(mdlCanJoin));
    coder.encodeObject("flagSchcertifyKey", archiveValue(mdlFlagSchcertify));
    coder.encodeString("idLocationKey", mdlIdLocation);
    coder.encodeString("longitude", longitude);
    coder.encodeString("latitude", latitude);
    coder.encodeString("idImageKey", mdlIdImage);
    coder.encodeString("circleLevel", levelStr);
    coder.encodeString("circleLevelIntro", levelIntro);
    coder.encodeString("contentNotice", contentNotice);
}

GXCircleDetailModel GXCircleDetailModel::initWithCoder(const KeyedArchive& coder) {
    using GXCircleValues::variantFromArchive;
    GXCircleDetailModel model;
    // The base part is decoded into the same object, the counterpart of the
    // GXCircleModel::encodeWithCoder() call above.
    model.decodeBaseFields(coder);
    model.mdlNameSchool = coder.decodeString("nameSchoolKey");
    model.mdlMemberState = variantFromArchive(coder.decodeObject("memberStateKey"));
    model.mdlCanOperate = variantFromArchive(coder.decodeObject("canOperateKey"));
    model.mdlCanJoin = variantFromArchive(coder.decodeObject("canJoinKey"));
    model.mdlFlagSchcertify = variantFromArchive(coder.decodeObject("flagSchcertifyKey"));
    model.mdlIdLocation = coder.decodeString("idLocationKey");
    model.longitude = coder.decodeString("longitude");
    model.latitude = coder.decodeString("latitude");
    model.mdlIdImage = coder.decodeString("idImageKey");
    model.levelStr = coder.decodeString("circleLevel");
    model.levelIntro = coder.decodeString("circleLevelIntro");
    model.contentNotice = coder.decodeString("contentNotice");
    return model;
}

GXCircleDetailModel GXCircleDetailModel::copy() const {
    // Copying everything and then resetting two fields means a newly added field is carried over
    // by default. A copy is separate from the lent model, so count or state changes made to it do
    // not reach the page.
    GXCircleDetailModel copied = *this;
    copied.classfication.reset();
    copied.showNotice = false;
    return copied;
}
