/*
 * Converts person rows between three forms: a server dictionary, an object and archived bytes.
 * personFromDic reads replies, while archiveRows and unarchiveRows write and restore whole lists
 * through encodeWithCoder and initWithCoder. Both directions share one key table, so a text field
 * is saved and restored under the same key.
 */
#include "userrows/GXUserDarenModel.h"

#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

#include <QBuffer>
#include <QVariantMap>

namespace {

constexpr char kRowsKey[] = "rows";

// The string archive keys of a row, each with its member.
struct StringKey {
    const char* key;
    QString GXUserDarenModel::*member;
};
// A new text member needs an entry here to survive archiving. Renaming a key leaves values stored
// under the old one unread.
constexpr StringKey kStringKeys[] = {
    {"mdlCodeUser", &GXUserDarenModel::mdlCodeUser},
    {"mdlNameUser", &GXUserDarenModel::mdlNameUser},
    {"mdlGender", &GXUserDarenModel::mdlGender},
    {"mdlUserPhotoUrl", &GXUserDarenModel::mdlUserPhotoUrl},
    {"mdlFlagCertify", &GXUserDarenModel::mdlFlagCertify},
    {"mdlIntroduction", &GXUserDarenModel::mdlIntroduction},
    {"urlAuthIcon", &GXUserDarenModel::urlAuthIcon},
    {"mdlFlagSchcertify", &GXUserDarenModel::mdlFlagSchcertify},
    {"mdlSchoolName", &GXUserDarenModel::mdlSchoolName},
    {"nameDepartment", &GXUserDarenModel::nameDepartment},
    {"topIndex", &GXUserDarenModel::topIndex},
    {"topTrend", &GXUserDarenModel::topTrend},
    {"descUserCertify", &GXUserDarenModel::descUserCertify},
};
constexpr char kPhotoKey[] = "mdlUserPhotoData";

}  // namespace

// Anything but a dictionary gives null. The picture itself is not part of the reply: only its
// address is read, and mdlUserPhotoData stays null.
std::shared_ptr<GXUserDarenModel> GXUserDarenModel::personFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto person = std::make_shared<GXUserDarenModel>();
    person->mdlCodeUser = WQStringForKey(map, "codeUser");
    person->mdlNameUser = WQStringForKey(map, "nameUser");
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

void GXUserDarenModel::encodeWithCoder(KeyedArchive& coder) const {
    for (const StringKey& k : kStringKeys) coder.encodeString(k.key, this->*k.member);
    // A row without a picture writes no photo entry. Otherwise the picture is stored as JPEG,
    // which keeps no transparency and is lossy even at quality 100.
    if (!mdlUserPhotoData.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        mdlUserPhotoData.save(&buffer, "JPEG", 100);
        coder.encodeObject(kPhotoKey, KeyedArchive::Value::fromText(jpeg.toStdString()));
    }
}

std::shared_ptr<GXUserDarenModel> GXUserDarenModel::initWithCoder(const KeyedArchive& coder) {
    auto person = std::make_shared<GXUserDarenModel>();
    for (const StringKey& k : kStringKeys) (*person).*k.member = coder.decodeString(k.key);
    const std::string photo = coder.decodeObject(kPhotoKey).toText();
    // A missing photo leaves the image null, and so do bytes that QImage cannot decode; the rest
    // of the row is kept.
    if (!photo.empty()) person->mdlUserPhotoData = QImage::fromData(QByteArray::fromStdString(photo));
    return person;
}

// Each row becomes an archive of its own inside one array, in list order. Null rows are skipped,
// so the restored list can be shorter than the one passed in.
QByteArray GXUserDarenModel::archiveRows(const QList<std::shared_ptr<GXUserDarenModel>>& rows) {
    KeyedArchive::Array array;
    for (const auto& row : rows) {
        if (!row) continue;
        KeyedArchive one;
        row->encodeWithCoder(one);
        array.push_back(KeyedArchive::Value::fromArchive(std::move(one)));
    }
    KeyedArchive root;
    root.encodeObject(kRowsKey, KeyedArchive::Value::fromArray(std::move(array)));
    return root.toByteArray();
}

QList<std::shared_ptr<GXUserDarenModel>> GXUserDarenModel::unarchiveRows(const QByteArray& bytes) {
    QList<std::shared_ptr<GXUserDarenModel>> rows;
    const std::optional<KeyedArchive> root = KeyedArchive::fromByteArray(bytes);
    // Unreadable bytes give an empty list, the same result as an archive without rows, so callers
    // cannot tell the two apart.
    if (!root) return rows;
    for (const KeyedArchive::Value& value : root->decodeObject(kRowsKey).array()) {
        // Array entries that are not archives are passed over, and the remaining rows are still
        // restored.
        if (const KeyedArchive* one = value.archive()) rows.append(initWithCoder(*one));
    }
    return rows;
}
