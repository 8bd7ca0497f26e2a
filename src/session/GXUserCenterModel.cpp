/*
 * Builds a user's profile from a service reply, and saves it to and restores it from a keyed
 * archive. parseReply opens the envelope and passes its payload to modelFromData, which reads
 * single values through WQValueForKey and lists straight from the map. encodeWithCoder and
 * initWithCoder are a pair: a field survives only when both use the same key and the same kind of
 * value. The signed-in user's model is not held here; current() asks a function that
 * setCurrentSource has put in the application context.
 */
#include "session/GXUserCenterModel.h"

#include "interfaces/KeyedArchive.h"
#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/ServiceFailure.h"
#include "services/WQJSON.h"

#include <QBuffer>

namespace {

constexpr int kMaxWallPhotos = 4;

// A missing, null or empty value gives an empty QString that is not null. An array gives its last
// element, so ["a","b"] reads as "b".
QString text(const QVariantMap& data, const char* key) {
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString("");
}

// Text is converted as a whole: "12" gives 12, while "12 fans" gives 0, the same as a missing
// value.
int integer(const QVariantMap& data, const char* key) {
    return WQValueForKey(data, QString::fromLatin1(key)).toInt();
}

// A page address on the main host, or the empty text without a path. Only a path ("/…") joins
// the host: any other text would let the reply point the page at another host.
QString onMainHost(const QVariantMap& data, const char* key) {
    // A missing value turns into a null string here and fails the slash test like any other text
    // without one.
    const QString value = WQValueForKey(data, QString::fromLatin1(key)).toString();
    return value.startsWith(QLatin1Char('/')) ? GXBuildManager::mainHost() + value : QString("");
}

}  // namespace

// Never returns null: an empty map gives a model with empty texts and zero counts. The head image
// and mdlFlagCertify are not read from the reply and keep their defaults.
std::unique_ptr<GXUserCenterModel> GXUserCenterModel::modelFromData(const QVariantMap& data) {
    auto user = std::make_unique<GXUserCenterModel>();
    user->mdlNameUser = text(data, "nameUser");
    user->mdlConstellation = text(data, "constellation");
    user->numberAttentions = integer(data, "attentionCount");
    user->gender = integer(data, "codeSex");
    user->mdlNameSchool = text(data, "nameSchool");
    user->numberPhotos = integer(data, "photoCount");
    user->mdlIdUser = text(data, "codeUser");
    user->mdlBirthday = text(data, "dateBirth");
    user->numberComments = integer(data, "commentCount");
    user->mdlUserPhotoUrl = text(data, "photoUser");
    user->numberActivities = integer(data, "activityCount");
    user->numberVisitors = integer(data, "visitorCount");
    user->numberFavorites = integer(data, "favoriteCount");
    user->mdlAge = text(data, "age");
    user->numberFans = integer(data, "fanCount");
    // Kept as a QVariant, not as text, so that an absent value stays invalid and can still be told
    // from a present one, also after archiving.
    user->urlAuthIcon = WQValueForKey(data, "userCertifyUrl");
    user->numberPosts = integer(data, "postCount");
    user->mdlIntroduction = text(data, "introduction");
    // Only the value 1 counts as finished; a missing flag reads as 0 and gives false.
    user->mdlFinish = integer(data, "flagFinish") == 1;
    user->grade = text(data, "grade");
    user->strbgimg = text(data, "bgImg");
    user->userCertifyInfo = WQValueForKey(data, "usercertifyinfo");
    // WQValueForKey makes an empty name or code invalid, whereas GXAcademy::academyFromDic would
    // keep the empty text.
    user->academy.name = WQValueForKey(data, "nameDepartment");
    user->academy.code = WQValueForKey(data, "codeDepartment");
    user->schoolYear = WQValueForKey(data, "schoolYear");
    user->strLevelDesc = onMainHost(data, "gradeIntro");
    user->strLevelHow = onMainHost(data, "pointIntro");
    user->score = WQValueForKey(data, "point");
    user->limit = WQValueForKey(data, "nextPoint");

    // Lists are read with value() because WQValueForKey would reduce them to their last element. A
    // missing list converts to an empty one, so the loop does not run.
    for (const QVariant& entry : data.value(QStringLiteral("medalList")).toList()) {
        const QVariant url = entry.toMap().value(QStringLiteral("url"));
        if (url.isValid() && !url.isNull()) user->arrMedal.append(url);
    }
    const QVariantList photos = data.value(QStringLiteral("photoList")).toList();
    // The limit counts entries looked at, not photos kept: with six entries of which the second is
    // rejected, three photos are added and the fifth entry is not tried.
    for (int i = 0; i < photos.size() && i < kMaxWallPhotos; ++i) {
        if (auto photo = GXUserCenterPhotoWallModel::photoFromDic(photos[i])) user->arrPhoto.append(photo);
    }
    const QVariantList visitors = data.value(QStringLiteral("visitorList")).toList();
    // Visitors are neither limited nor filtered: an entry that is not an object converts to an
    // empty map and still adds a visitor, with an empty id.
    for (const QVariant& entry : visitors) {
        const QVariantMap map = entry.toMap();
        auto visitor = std::make_shared<GXUserCenterVisitorModel>();
        visitor->mdlVisitorId = text(map, "visitorCode");
        visitor->mdlVisitorIconUrl = WQValueForKey(map, "visitorPhoto");
        visitor->urlAuthIcon = WQValueForKey(map, "userCertifyUrl");
        visitor->gender = map.value(QStringLiteral("codeSex")).toInt();
        user->arrVisitor.append(visitor);
    }
    return user;
}

// An empty failure does not promise a model: a reply whose payload is missing or null succeeds and
// leaves user null, so callers must check both.
ServiceFailure GXUserCenterModel::parseReply(const QByteArray& body,
                                             std::unique_ptr<GXUserCenterModel>& user) {
    // Cleared before anything can fail, so a failed reply never leaves the model of an earlier one
    // in the caller's hands.
    user.reset();
    const auto envelope = WQJSON::wqjsonFromData(body);
    if (!envelope) return ServiceFailure::noEnvelope();
    // Only state decides here; a reply with state 1 and status 0 is still parsed.
    if (!envelope->state()) return {ServiceFailure::Layer::Envelope, 0, envelope->message()};
    const QVariant data = envelope->data();
    if (data.isValid() && !data.isNull()) user = modelFromData(data.toMap());
    return {};
}

namespace {

// The value's type is not kept: a score of 120 is stored as "120" and comes back as text, which
// still converts to the number. An absent value is written as an empty entry instead of an empty
// text.
void encodeVariant(KeyedArchive& coder, const char* key, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        coder.encodeObject(key, KeyedArchive::Value());
    else
        coder.encodeString(key, value.toString());
}

// Only a null text becomes an invalid variant; an empty text that is not null stays a value.
QVariant decodeVariant(const KeyedArchive& coder, const char* key) {
    const QString text = coder.decodeString(key);
    return text.isNull() ? QVariant() : QVariant(text);
}

}  // namespace

// The wall photos and the visitors are not written, so a restored model lacks them until a reply
// is parsed again.
void GXUserCenterModel::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("mdlIdUser", mdlIdUser);
    coder.encodeString("mdlNameUser", mdlNameUser);
    coder.encodeInt32("gender", gender);
    coder.encodeString("grade", grade);
    coder.encodeString("strbgimg", strbgimg);
    encodeVariant(coder, "score", score);
    encodeVariant(coder, "limit", limit);
    coder.encodeString("strLevelDesc", strLevelDesc);
    coder.encodeString("strLevelHow", strLevelHow);
    coder.encodeString("mdlUserPhotoUrl", mdlUserPhotoUrl);
    if (head.isNull()) {
        coder.encodeObject("head", KeyedArchive::Value());
    } else {
        // The PNG bytes travel in a text value. The conversion to std::string goes by length, so
        // zero bytes inside the image do not cut it short.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        head.save(&buffer, "PNG");
        coder.encodeObject("head", KeyedArchive::Value::fromText(png.toStdString()));
    }
    encodeVariant(coder, "mdlFlagCertify", mdlFlagCertify);
    coder.encodeString("mdlNameSchool", mdlNameSchool);
    coder.encodeString("mdlIntroduction", mdlIntroduction);
    coder.encodeInt32("numberPosts", numberPosts);
    coder.encodeInt32("numberActivities", numberActivities);
    coder.encodeInt32("numberFavorites", numberFavorites);
    coder.encodeInt32("numberComments", numberComments);
    coder.encodeInt32("numberAttentions", numberAttentions);
    coder.encodeInt32("numberFans", numberFans);
    coder.encodeInt32("numberVisitors", numberVisitors);
    coder.encodeInt32("numberPhotos", numberPhotos);
    coder.encodeString("mdlAge", mdlAge);
    coder.encodeString("mdlBirthday", mdlBirthday);
    coder.encodeString("mdlConstellation", mdlConstellation);
    coder.encodeBool("mdlFinish", mdlFinish);
    encodeVariant(coder, "userCertifyInfo", userCertifyInfo);
    KeyedArchive::Array medals;
    // Each address is stored as text, whatever type the reply gave it.
    for (const QVariant& url : arrMedal)
        medals.push_back(KeyedArchive::Value::fromText(url.toString().toStdString()));
    coder.encodeObject("arrMedal", KeyedArchive::Value::fromArray(std::move(medals)));
    encodeVariant(coder, "urlAuthIcon", urlAuthIcon);
    encodeVariant(coder, "academyname", academy.name);
    encodeVariant(coder, "academycode", academy.code);
    encodeVariant(coder, "schoolyear", schoolYear);
}

GXUserCenterModel GXUserCenterModel::initWithCoder(const KeyedArchive& coder) {
    GXUserCenterModel user;
    user.mdlIdUser = coder.decodeString("mdlIdUser");
    user.mdlNameUser = coder.decodeString("mdlNameUser");
    user.gender = coder.decodeInt32("gender");
    user.grade = coder.decodeString("grade");
    user.strbgimg = coder.decodeString("strbgimg");
    user.score = decodeVariant(coder, "score");
    user.limit = decodeVariant(coder, "limit");
    user.strLevelDesc = coder.decodeString("strLevelDesc");
    user.strLevelHow = coder.decodeString("strLevelHow");
    user.mdlUserPhotoUrl = coder.decodeString("mdlUserPhotoUrl");
    const KeyedArchive::Value& head = coder.decodeObject("head");
    // Any other kind of entry, such as the empty one written for a missing image, leaves head
    // null. Bytes that cannot be read as an image also give a null QImage.
    if (head.kind() == KeyedArchive::Value::Kind::Text)
        user.head = QImage::fromData(QByteArray::fromStdString(head.toText()));
    user.mdlFlagCertify = decodeVariant(coder, "mdlFlagCertify");
    user.mdlNameSchool = coder.decodeString("mdlNameSchool");
    user.mdlIntroduction = coder.decodeString("mdlIntroduction");
    user.numberPosts = coder.decodeInt32("numberPosts");
    user.numberActivities = coder.decodeInt32("numberActivities");
    user.numberFavorites = coder.decodeInt32("numberFavorites");
    user.numberComments = coder.decodeInt32("numberComments");
    user.numberAttentions = coder.decodeInt32("numberAttentions");
    user.numberFans = coder.decodeInt32("numberFans");
    user.numberVisitors = coder.decodeInt32("numberVisitors");
    user.numberPhotos = coder.decodeInt32("numberPhotos");
    user.mdlAge = coder.decodeString("mdlAge");
    user.mdlBirthday = coder.decodeString("mdlBirthday");
    user.mdlConstellation = coder.decodeString("mdlConstellation");
    user.mdlFinish = coder.decodeBool("mdlFinish");
    user.userCertifyInfo = decodeVariant(coder, "userCertifyInfo");
    const KeyedArchive::Value& medals = coder.decodeObject("arrMedal");
    // The kind is checked before array() is called; an entry of another kind leaves the medal list
    // empty.
    if (medals.kind() == KeyedArchive::Value::Kind::Array)
        for (const KeyedArchive::Value& url : medals.array())
            user.arrMedal.append(QString::fromStdString(url.toText()));
    user.urlAuthIcon = decodeVariant(coder, "urlAuthIcon");
    user.academy.name = decodeVariant(coder, "academyname");
    user.academy.code = decodeVariant(coder, "academycode");
    user.schoolYear = decodeVariant(coder, "schoolyear");
    return user;
}

namespace {
// Where the signed-in user's model comes from; kept by the application context.
struct CurrentUserSource {
    // A function rather than a stored pointer, so each call of current() gets the model the source
    // names at that moment.
    std::function<GXUserCenterModel*()> source;
};

// Returns a reference so that setCurrentSource can replace the function in place. The context is
// looked up on each call and nothing is cached here.
std::function<GXUserCenterModel*()>& currentSource() {
    return ApplicationContext::current().part<CurrentUserSource>().source;
}
}  // namespace

// Calling an empty std::function would throw, hence the test first. Callers must expect null, both
// before a source is set and when the source itself returns it. The pointer is passed on without
// ownership.
GXUserCenterModel* GXUserCenterModel::current() { return currentSource() ? currentSource()() : nullptr; }

// Replaces the previous source; an empty function makes current() return null again.
void GXUserCenterModel::setCurrentSource(std::function<GXUserCenterModel*()> source) {
    currentSource() = std::move(source);
}
