/*
 * Turns the server's user-information reply into the values another user's page shows, and raw
 * feed entries into typed feed items. Small readers at the top even out fields that come as text,
 * as a number or not at all, and fillFromUserInfo reads field after field through them. It passes
 * the counters to takeCountsFrom and the feed to appendFeeds, which decodes entry by entry with
 * feedItemFromEntry. That last one is static and touches no model, so the page can use it for
 * further feed pages too. `code` is not read from the reply and must be set before filling,
 * because the merged comments carry it.
 */
#include "people/GXUserDetailsModel.h"

#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXFeedItem.h"
#include "people/GXUserPhotoWallItem.h"
#include "services/WQJSON.h"
#include "usercomments/GXDynamicCmtMerged.h"
#include "usercomments/GXMyCmt.h"

#include <QUrl>

namespace {

// A value read unchanged: the text of a string or number, null when absent.
QString plain(const QVariantMap& data, const char* key) {
    return WQStringForKey(data, QString::fromLatin1(key));
}

// Read "as text": absent gives the empty string.
QString text(const QVariantMap& data, const char* key) {
    // Only a null value is replaced; a string that came empty passes through, so a field read this
    // way is never null.
    const QString value = plain(data, key);
    return value.isNull() ? QStringLiteral("") : value;
}

// Takes a count sent as a number or as text: " 12 " gives 12, while text that is no whole number,
// such as "12.5", gives 0, as does a missing key.
qint64 integer(const QVariantMap& data, const char* key) {
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    if (!value.isValid()) return 0;
    if (value.typeId() == QMetaType::QString) return value.toString().trimmed().toLongLong();
    return value.toLongLong();
}

// The truth value of a number, boolean or text ("1", "true", "YES" are true).
bool truth(const QVariantMap& data, const char* key) {
    const QVariant value = WQValueForKey(data, QString::fromLatin1(key));
    if (!value.isValid()) return false;
    // Text is judged by its first letter, then as a whole number: "Yes" and "true" are true, "no"
    // and "0" are false, "2" is true.
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) return false;
        const QChar first = s.at(0).toLower();
        return first == u'y' || first == u't' || s.toLongLong() != 0;
    }
    // Compared as a double, so a fraction such as 0.5 counts as true instead of being cut to 0.
    return value.toDouble() != 0;
}

quint32 counter(const QVariantMap& data, const char* key) { return quint32(integer(data, key)); }

// A missing key or a value of another type gives an empty list, so callers can loop over the
// result without a check of their own.
QVariantList listOf(const QVariantMap& data, const char* key) {
    const QVariant value = data.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

}  // namespace

// The code is kept as text in `gender`; empty text or text that is no number gives 0, which counts
// as "not 2".
int GXUserDetailsModel::sexCode() const { return gender.trimmed().toInt(); }

bool GXUserDetailsModel::takeCountsFrom(const QVariant& reply) {
    // Tested before anything is written, so a false return leaves the old counts in place. A map
    // is enough for true: keys it lacks come out as 0 and false.
    if (reply.typeId() != QMetaType::QVariantMap) return false;
    const QVariantMap data = reply.toMap();
    numOfFans = counter(data, "numFuns");
    numOfAttention = counter(data, "numAttention");
    numOfPost = counter(data, "numPost");
    numOfCircle = counter(data, "numCircle");
    isAttention = truth(data, "isAttention");
    return true;
}

void GXUserDetailsModel::fillFromUserInfo(const QVariant& reply) {
    // Emptied before the reply is tested, so even a reply that is no map leaves no old feed or
    // photos behind, while the texts and counters keep their values.
    arrFeeds.clear();
    arrPhotos.clear();
    if (reply.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap data = reply.toMap();

    strIcon = text(data, "photoUser");
    strMaxIcon = text(data, "maxPhotoUser");
    gender = text(data, "codeSex");
    name = text(data, "nameUser");
    remark = text(data, "aliasAttention");
    age = text(data, "age");
    constellation = text(data, "constellation");
    school = text(data, "nameSchool");
    signature = text(data, "introduce");
    grade = text(data, "grade");
    strbgimg = text(data, "bgImg");
    // The reply is known to be a map here, so the result needs no check.
    takeCountsFrom(reply);
    canChat = truth(data, "flagMessage");
    lastOnlineDesc = plain(data, "onlineTimeStr");
    online = truth(data, "isOnline");
    canSayHello = truth(data, "canSayHello");
    urlAuthIcon = plain(data, "userCertifyUrl");
    defriended = truth(data, "isPullBlacked");
    // The department is kept as the raw variant, which may be invalid or null; whoever shows it
    // has to test that first.
    academy.name = WQValueForKey(data, QStringLiteral("nameDepartment"));
    academy.code = WQValueForKey(data, QStringLiteral("codeDepartment"));
    schoolYear = plain(data, "schoolYear");

    // The user's comments come first, as one merged item.
    const QVariantList comments = listOf(data, "sharedFeedCmtList");
    // The sponsor is built from the name, icon, sex, badge and school read above, so this block
    // has to stay after them. Without comments no merged item is made, and the feed starts with
    // its first real entry.
    if (!comments.isEmpty()) {
        auto merged = std::make_shared<GXDynamicCmtMerged>();
        merged->sponsor.setCode(code);
        merged->sponsor.setName(name);
        merged->sponsor.setUrlHead(QUrl(strIcon));
        merged->sponsor.setSex(sexCode());
        merged->sponsor.setUrlAuthIcon(urlAuthIcon);
        merged->schoolname = school;
        // The limit counts entries, not parsed comments: of six entries the first four are tried,
        // and if one of those does not parse, three are shown.
        for (int i = 0; i < std::min<int>(int(comments.size()), kMaxMergedComments); ++i)
            if (GXMyCmtPtr comment = GXMyCmt::myCmtFromDic(comments.at(i))) merged->arrCmts.append(comment);
        arrFeeds.append(merged);
    }

    const QVariant certify = data.value(QStringLiteral("usercertifyinfo"));
    // Missing and null both become the empty string.
    userCertifyInfo = certify.isValid() && !certify.isNull() ? certify.toString() : QStringLiteral("");

    for (const QVariant& medal : listOf(data, "medalList")) {
        // Entries that are no map or have no url are passed over, so arrMedal can be shorter than
        // the list in the reply.
        if (medal.typeId() != QMetaType::QVariantMap) continue;
        const QVariant url = medal.toMap().value(QStringLiteral("url"));
        if (url.isValid() && !url.isNull()) arrMedal.append(url.toString());
    }

    const QVariantList photos = listOf(data, "photoList");
    // As with the comments, the limit is applied before parsing, so an unreadable entry among the
    // first four is not made up for by the fifth.
    for (int i = 0; i < std::min<int>(int(photos.size()), kMaxPhotos); ++i) {
        const auto item = GXUserPhotoWallItem::photoItemFromDic(photos.at(i));
        if (!item) continue;
        auto photo = std::make_shared<GXUserCenterPhotoWallModel>();
        photo->mdlPhotoUrl = item->string;
        photo->mdlLargePhotoUrl = item->largeString;
        arrPhotos.append(photo);
    }

    // Goes last, so that the feed entries follow the merged comments already in arrFeeds.
    appendFeeds(listOf(data, "feedList"), false);
}

// Keeps the order of the entries and leaves out those that give no item, so fewer items may be
// added than the list has entries.
void GXUserDetailsModel::appendFeeds(const QVariantList& entries, bool furtherPage) {
    for (const QVariant& entry : entries)
        if (GXDynamicPtr item = feedItemFromEntry(entry, furtherPage)) arrFeeds.append(item);
}

// Parses twice: once as a general item just to learn the type, then again with the parser of that
// kind, which reads its own fields. Either step can give null, and the entry is then dropped.
GXDynamicPtr GXUserDetailsModel::feedItemFromEntry(const QVariant& entry, bool furtherPage) {
    const GXDynamicPtr probe = GXDynamic::dynamicFromDic(entry);
    if (!probe) return nullptr;
    // The page's own texts stay whole (no feed cut); only these kinds show on it.
    auto post = [&](bool unmark) -> GXDynamicPtr {
        // Shared by the two post kinds. Own posts always lose the top and essence marks; a comment
        // on one's post loses them only on further pages.
        auto item = GXDynamicPost::dynamicPostFromDic(entry);
        if (item && unmark) {
            item->isTop = false;
            item->isEssence = false;
        }
        return item;
    };
    auto none = [](const auto&) -> GXDynamicPtr { return nullptr; };
    // Each kind is named, so a kind added to the variant needs its own decision here: a parser, or
    // none() to keep it off the page.
    return std::visit(GXFeedOverloads{[&](const feedkind::Circle&) -> GXDynamicPtr {
                                          // The return type is spelled out because std::visit
                                          // needs the same type from every branch.
                                          return GXDynamicCircle::dynamicCircleFromDic(entry);
                                      },
                                      [&](const feedkind::Follow&) -> GXDynamicPtr {
                                          return GXDynamicFollow::dynamicFollowFromDic(entry);
                                      },
                                      [&](const feedkind::Post&) { return post(true); },
                                      [&](const feedkind::HisCommentToMyPost&) { return post(furtherPage); },
                                      [&](const feedkind::Vote&) -> GXDynamicPtr {
                                          return GXDynamicVote::dynamicVoteFromDic(entry);
                                      },
                                      [&](const feedkind::Activity&) -> GXDynamicPtr {
                                          return GXDynamicActivity::dynamicActivityFromDic(entry);
                                      },
                                      [&](const feedkind::MentionActivity& k) { return none(k); },
                                      [&](const feedkind::MentionSubject& k) { return none(k); },
                                      [&](const feedkind::CircleMerged& k) { return none(k); },
                                      [&](const feedkind::FollowMerged& k) { return none(k); },
                                      [&](const feedkind::CmtActivity& k) { return none(k); },
                                      [&](const feedkind::CmtSubject& k) { return none(k); },
                                      [&](const feedkind::Director& k) { return none(k); },
                                      [&](const feedkind::ActivityATMe& k) { return none(k); },
                                      [&](const feedkind::SubjectATMe& k) { return none(k); },
                                      [&](const feedkind::ZuzOraComment& k) { return none(k); },
                                      [&](const feedkind::Blank& k) { return none(k); }},
                      GXFeedItem::kindForType(probe->type));
}
