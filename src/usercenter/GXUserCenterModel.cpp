/*
 * Builds a user's centre data from a reply map and hands out the signed-in user's model. Three
 * small readers turn a looked-up value into a text, a number or a page address with a fallback for
 * missing ones, and modelFromData fills the flat fields with them before it walks the medal, photo
 * and visitor lists. The current model is not stored here: a function kept by the application
 * context is asked for it, so that function has to be set before current() can return a model.
 */
#include "usercenter/GXUserCenterModel.h"

#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/WQJSON.h"

namespace {

// Limits the list entries read, not the photos kept: of six entries whose second gives no photo,
// entries one to four are read and three photos stay.
constexpr int kMaxWallPhotos = 4;

// A value of another type is converted, so the number 21 reads as "21".
QString text(const QVariantMap& data, const char* key) {
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString("");
}

// QVariant's toInt gives 0 for a missing value or a text that is no number, so callers cannot tell
// these from a real 0.
int integer(const QVariantMap& data, const char* key) {
    return WQValueForKey(data, QString::fromLatin1(key)).toInt();
}

// A page address on the main host, or the empty text without a path.
QString onMainHost(const QVariantMap& data, const char* key) {
    // Host and path are joined as they are, with no separator added between them.
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    return value.isValid() ? GXBuildManager::mainHost() + value.toString() : QString("");
}

}  // namespace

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
    user->urlAuthIcon = WQValueForKey(data, "userCertifyUrl");
    user->numberPosts = integer(data, "postCount");
    user->mdlIntroduction = text(data, "introduction");
    // Just the value 1 counts as finished; a missing flag reads as 0 and so as false.
    user->mdlFinish = integer(data, "flagFinish") == 1;
    user->grade = text(data, "grade");
    user->strbgimg = text(data, "bgImg");
    user->userCertifyInfo = WQValueForKey(data, "usercertifyinfo");
    user->academy.name = WQValueForKey(data, "nameDepartment");
    user->academy.code = WQValueForKey(data, "codeDepartment");
    user->schoolYear = WQValueForKey(data, "schoolYear");
    user->strLevelDesc = onMainHost(data, "gradeIntro");
    user->strLevelHow = onMainHost(data, "pointIntro");
    user->score = WQValueForKey(data, "point");
    user->limit = WQValueForKey(data, "nextPoint");

    // Entries without a url are skipped, so arrMedal can be shorter than the reply's list and its
    // indexes need not match.
    for (const QVariant& entry : data.value(QStringLiteral("medalList")).toList()) {
        const QVariant url = entry.toMap().value(QStringLiteral("url"));
        if (url.isValid() && !url.isNull()) user->arrMedal.append(url);
    }
    const QVariantList photos = data.value(QStringLiteral("photoList")).toList();
    for (int i = 0; i < photos.size() && i < kMaxWallPhotos; ++i) {
        if (auto photo = GXUserCenterPhotoWallModel::photoFromDic(photos[i])) user->arrPhoto.append(photo);
    }
    const QVariantList visitors = data.value(QStringLiteral("visitorList")).toList();
    // Unlike medals and photos, visitors are not filtered: an entry that is no map still adds a
    // visitor, with empty texts and gender 0.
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

namespace {
// Where the signed-in user's model comes from; kept by the application context.
struct CurrentUserSource {
    std::function<GXUserCenterModel*()> source;
};

// Returns a reference, so setCurrentSource assigns straight into the context's part.
std::function<GXUserCenterModel*()>& currentSource() {
    return ApplicationContext::current().part<CurrentUserSource>().source;
}
}  // namespace

// The source runs anew on every call, so the answer follows a model replaced meanwhile. The
// pointer is borrowed; test it for null, which also stands for no source set.
GXUserCenterModel* GXUserCenterModel::current() { return currentSource() ? currentSource()() : nullptr; }

void GXUserCenterModel::setCurrentSource(std::function<GXUserCenterModel*()> source) {
    currentSource() = std::move(source);
}
