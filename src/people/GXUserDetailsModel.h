#pragma once

#include "feeditems/GXDynamic.h"
#include "session/GXAcademy.h"
#include "session/GXUserCenterPhotoWallModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Everything another user's page shows: identity, picture addresses, texts, counters, the
// relation between the current user and this user, medals, photos and the feed. The page makes
// one per view, sets `code`, fills it from the user-information reply (fillFromUserInfo) and
// appends further feed pages (appendFeeds); the actions on the user change its flags.
class GXUserDetailsModel final {
public:
    // The photo wall shows at most this many; the merged comments hold at most this many.
    static constexpr int kMaxPhotos = 4;
    static constexpr int kMaxMergedComments = 4;

    // Fills the model from the reply's data: feeds and photos are emptied first (medals are not),
    // then every keyed field is read, the merged comments come first in the feed, then the medals,
    // photos and feed items. A null data empties feeds and photos only.
    void fillFromUserInfo(const QVariant& data);
    // Takes only the counts and the follow of a user-information reply read again (the page's
    // photos and feed stay); false for a reply without them.
    bool takeCountsFrom(const QVariant& data);
    // Appends the feed entries of a list that parse by the feed-item rule. furtherPage: items of
    // his comment on one's post lose their top and essence flags.
    void appendFeeds(const QVariantList& entries, bool furtherPage);
    // The item of one feed entry, or null when the entry is dropped.
    static GXDynamicPtr feedItemFromEntry(const QVariant& entry, bool furtherPage);

    // The sex code as a number: 2 a girl, anything else a boy.
    int sexCode() const;

    QString code = QStringLiteral("");
    QString strIcon = QStringLiteral("");
    QString strMaxIcon = QStringLiteral("");
    QString gender = QStringLiteral("");
    QString name = QStringLiteral("");
    QString remark = QStringLiteral("");
    QString age = QStringLiteral("");
    QString constellation = QStringLiteral("");
    QString school = QStringLiteral("");
    QString signature = QStringLiteral("");
    QString grade = QStringLiteral("");
    QString userCertifyInfo;
    QString strbgimg;
    quint32 numOfFans = 0;
    quint32 numOfAttention = 0;
    quint32 numOfPost = 0;
    quint32 numOfCircle = 0;
    bool canChat = false;
    bool isAttention = false;
    QString lastOnlineDesc;
    bool online = false;
    bool canSayHello = false;
    QList<std::shared_ptr<GXUserCenterPhotoWallModel>> arrPhotos;
    QList<GXDynamicPtr> arrFeeds;
    QStringList arrMedal;
    QString urlAuthIcon;
    bool defriended = false;
    GXAcademy academy;
    QString schoolYear;

    bool isOnline() const { return online; }
};
