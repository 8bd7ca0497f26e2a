/*
 * Builds a user record from a service dictionary and saves and restores it through a KeyedArchive.
 * The two sources use different keys: personFromDic reads the service's names, while the archive
 * uses the field names. encodeWithCoder and initWithCoder must therefore agree key by key, and a
 * new field needs a line in each of them to survive a round trip. The photo bytes aren't read from
 * the dictionary and travel through the archive alone.
 */
#include "usercenter/GXUserDarenModel.h"

#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

namespace {

void darenText(KeyedArchive& coder, const char* key, const QString& text) { coder.encodeString(key, text); }

}  // namespace

std::shared_ptr<GXUserDarenModel> GXUserDarenModel::personFromDic(const QVariant& dic) {
    // Anything but a map, such as a list, a string or an invalid value, gives null, so callers
    // must check the result. An empty map still gives a record.
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto person = std::make_shared<GXUserDarenModel>();
    person->mdlCodeUser = WQStringForKey(map, "codeUser");
    person->mdlNameUser = WQStringForKey(map, "nameUser");
    // Service names and field names differ here and in several lines below, so neither can be
    // derived from the other.
    person->mdlGender = WQStringForKey(map, "codeSex");
    person->mdlFlagCertify = WQStringForKey(map, "flagUserCertify");
    person->mdlUserPhotoUrl = WQStringForKey(map, "iconUser");
    person->descUserCertify = WQStringForKey(map, "descUserCertify");
    person->urlAuthIcon = WQStringForKey(map, "userCertifyUrl");
    person->mdlIntroduction = WQStringForKey(map, "introduction");
    person->mdlFlagSchcertify = WQStringForKey(map, "schCertify");
    person->mdlSchoolName = WQStringForKey(map, "nameSchool");
    person->topIndex = WQStringForKey(map, "topIndex");
    person->topTrend = WQStringForKey(map, "topTrend");
    person->nameDepartment = WQStringForKey(map, "nameDepartment");
    return person;
}

// These keys are part of the stored format: renaming one makes initWithCoder miss the value in
// archives saved earlier.
void GXUserDarenModel::encodeWithCoder(KeyedArchive& coder) const {
    darenText(coder, "mdlCodeUser", mdlCodeUser);
    darenText(coder, "mdlNameUser", mdlNameUser);
    darenText(coder, "mdlGender", mdlGender);
    darenText(coder, "mdlUserPhotoUrl", mdlUserPhotoUrl);
    // A null photo is stored as an empty Value, which keeps "no photo" apart from a photo of zero
    // length. Otherwise the raw bytes go in as text; toStdString keeps the full length, including
    // zero bytes.
    coder.encodeObject("mdlUserPhotoData", mdlUserPhotoData.isNull() ? KeyedArchive::Value()
                                                                     : KeyedArchive::Value::fromText(
                                                                           mdlUserPhotoData.toStdString()));
    darenText(coder, "mdlFlagCertify", mdlFlagCertify);
    darenText(coder, "mdlIntroduction", mdlIntroduction);
    darenText(coder, "urlAuthIcon", urlAuthIcon);
    darenText(coder, "mdlFlagSchcertify", mdlFlagSchcertify);
    darenText(coder, "mdlSchoolName", mdlSchoolName);
    darenText(coder, "nameDepartment", nameDepartment);
    darenText(coder, "topIndex", topIndex);
    darenText(coder, "topTrend", topTrend);
    darenText(coder, "descUserCertify", descUserCertify);
}

GXUserDarenModel GXUserDarenModel::initWithCoder(const KeyedArchive& coder) {
    GXUserDarenModel person;
    person.mdlCodeUser = coder.decodeString("mdlCodeUser");
    person.mdlNameUser = coder.decodeString("mdlNameUser");
    person.mdlGender = coder.decodeString("mdlGender");
    person.mdlUserPhotoUrl = coder.decodeString("mdlUserPhotoUrl");
    const KeyedArchive::Value& data = coder.decodeObject("mdlUserPhotoData");
    // The bytes are taken back just from a Text value, the kind written for a photo. With any
    // other kind the field stays as it was constructed.
    if (data.kind() == KeyedArchive::Value::Kind::Text)
        person.mdlUserPhotoData = QByteArray::fromStdString(data.toText());
    person.mdlFlagCertify = coder.decodeString("mdlFlagCertify");
    person.mdlIntroduction = coder.decodeString("mdlIntroduction");
    person.urlAuthIcon = coder.decodeString("urlAuthIcon");
    person.mdlFlagSchcertify = coder.decodeString("mdlFlagSchcertify");
    person.mdlSchoolName = coder.decodeString("mdlSchoolName");
    person.nameDepartment = coder.decodeString("nameDepartment");
    person.topIndex = coder.decodeString("topIndex");
    person.topTrend = coder.decodeString("topTrend");
    person.descUserCertify = coder.decodeString("descUserCertify");
    return person;
}
