#pragma once

#include "activities/GXActivityParticipantModel.h"
#include "activities/GXActivityPhotoModel.h"
#include "activityrows/GXActivityListModel.h"

#include <QList>

#include <memory>

class GXComment;

// A number the activity replies send as a number or as text ("12", " 3 ", 4.0).
int activityInteger(const QVariant& value);

// One activity as its detail screen shows it; filled by the detail reply.
class GXActivityDetailsModel final : public GXActivityListModel {
public:
    QVariant mdlFlagSchcertify = 0;
    QString mdlCodeCreator = QStringLiteral("");
    QString mdlNameCreator = QStringLiteral("");
    QString mdlImageLargePoster = QStringLiteral("");
    QImage mdlImageLarge;
    int mdlRange = 0;  // 1 all users, 2 certified users, 3 members of a circle
    QString mdlCost = QStringLiteral("");
    QString mdlDescriptionUrl = QStringLiteral("");
    QVariant mdlNumberPhotos = 0;
    QList<GXActivityPhotoModel> mdlPhotos;
    QList<std::shared_ptr<GXComment>> mdlComments;
    QVariant mdlIsJoin = 0;
    QVariant mdlIsFavorite = 0;
    GXActivityParticipantModel mdlParticipant;
    bool everCommented = false;
    QString mdlCircleId;
    QString mdlCircleName;
    QString mdlMethodJoin = QStringLiteral("");
    QString mdlAcCreator;
    QString mdlAcMember;
    QVariant mdlNum = 0;
    int sortType = 0;  // comment order asked for: 0 forward, 1 reverse

    int numberComments() const { return _numberComments; }
    // Never below 0.
    void setNumberComments(int count) { _numberComments = count < 0 ? 0 : count; }

    bool isJoined() const { return mdlIsJoin.toInt() != 0; }
    bool isFavorite() const { return mdlIsFavorite.toInt() != 0; }
    // A fee above 0.
    bool isPaid() const;
    // Whether a first comment page ends paging (an empty first page does).
    // Fills the model from a detail reply's data; the id is the one requested. Answers whether the
    // first comment page was present and empty (which ends comment paging).
    bool fillFromDetail(const QString& requestedId, const QVariantMap& data);
    // Appends the usable comment records of list (null entries and non-comments left out).
    static QList<std::shared_ptr<GXComment>> commentsFromList(const QVariant& list);

private:
    int _numberComments = 0;
};
