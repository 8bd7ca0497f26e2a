/*
 * Builds a comment from the dictionary of a service reply, and works out ownership and the time
 * text on request. Optional parts, such as the URLs, the answered user and the mentioned users,
 * stay unset when the reply carries nothing for them. Ownership is checked against the session's
 * user code at each call, so the answer can change for the same object.
 */
#include "postmodels/GXComment.h"

#include "kit/NSDateExtend.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"
#include "users/GXSchool.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// Turns an empty value into a null string, so callers need only test isNull() before setting a
// field.
QString nonEmptyCommentText(const QVariantMap& map, const char* key) {
    const QString text = WQStringForKey(map, key);
    return text.isEmpty() ? QString() : text;
}

}  // namespace

std::shared_ptr<GXComment> GXComment::commentFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto comment = std::make_shared<GXComment>();
    GXComment& c = *comment;
    c.cmtid = WQStringForKey(map, "idComment");
    c.replier.setCode(WQStringForKey(map, "codeUser"));
    c.replier.setName(WQStringForKey(map, "nameUser"));
    c.replier.setGrade(WQStringForKey(map, "grade"));
    c.replier.setNameDepartment(WQStringForKey(map, "nameDepartment"));
    GXSchool school;
    school.setName(WQStringForKey(map, "nameSchool"));
    c.replier.setSchool(school);
    c.replier.setSex(GXUserValues::integerValue(WQValueForKey(map, "codeSex")));
    if (const QString icon = nonEmptyCommentText(map, "iconUser"); !icon.isNull())
        c.replier.setUrlHead(QUrl(icon));
    c.replier.setUrlAuthIcon(WQStringForKey(map, "userCertifyUrl"));
    c.content = WQStringForKey(map, "commContent");
    c.timestamp = WQValueForKey(map, "timestamp");
    c.floor = GXUserValues::integerValue(WQValueForKey(map, "floor"));
    if (const QString min = nonEmptyCommentText(map, "minPoster"); !min.isNull()) c.urlPosterMin = QUrl(min);
    // Only a missing or null value is skipped here; an empty string gets through and gives an
    // empty QUrl.
    if (const QVariant big = map.value("maxPoster"); big.isValid() && !big.isNull())
        c.urlPosterBig = QUrl(big.toString());
    if (const QString audio = nonEmptyCommentText(map, "commAudio"); !audio.isNull())
        c.urlAudio = QUrl(audio);
    c.audioDuration = WQValueForKey(map, "commAudioTime");
    if (const QString replied = nonEmptyCommentText(map, "replyCodeUser"); !replied.isNull()) {
        GXUser user;
        user.setCode(replied);
        user.setName(WQStringForKey(map, "replyNameUser"));
        c.userReplied = user;
    }
    if (const QVariant at = map.value("atList"); at.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : at.toList()) {
            // Entries that userFromDic() turns down are dropped, so arrAT can be shorter than the
            // list.
            if (auto user = GXUser::userFromDic(entry)) c.arrAT.append(*user);
        }
    }
    return comment;
}

bool GXComment::isMine() const {
    const QString me = GXSessionState::userCode();
    // Without the empty check, a comment with no replier code would count as one's own while the
    // session has no user code.
    return !me.isEmpty() && replier.code() == me;
}

QString GXComment::strDatetime() const {
    // The stored milliseconds become seconds: 90500 gives 90.5.
    return NSDateExtend::relativeTimeString(timestamp.toDouble() / 1000.0);
}
