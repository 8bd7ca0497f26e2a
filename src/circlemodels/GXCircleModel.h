#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class KeyedArchive;

// A circle as every list, cell, cache and link carries it. Counters keep the value as the reply
// gives it (a number, or a text where the server sends text) and are read through the integer
// accessors. Screens read and write the fields directly.
class GXCircleModel {
public:
    GXCircleModel() = default;
    virtual ~GXCircleModel() = default;

    // Never fails: a missing dictionary gives the defaults of a parsed model.
    static GXCircleModel modelWithDict(const QVariantMap& dict);
    static GXCircleModel modelWithDict(const QVariant& dict);

    int numberOfApply() const;
    int numberOfMembers() const;
    int numberOfPosts() const;
    int numberOfEssence() const;
    int rangeValue() const;
    // Whether a relation counts the student among the circle's members (a member or its owner; not
    // an applicant or a visitor).
    static bool isCountedRelation(int relation);
    // The member count after the student's relation went from `before` to the one the row has now:
    // one more for a student who became a member, one less for one who left. A row whose relation
    // did not change is counted once, however often it is told.
    void countRelationFrom(int before);

    virtual void encodeWithCoder(KeyedArchive& coder) const;
    // Starts from a bare object and reads every key back, the new-feed mark included.
    static GXCircleModel initWithCoder(const KeyedArchive& coder);

    // Every archived field; the icon image is shared.
    GXCircleModel copy() const { return *this; }

    QString mdlId = QStringLiteral("");
    QString mdlName = QStringLiteral("");
    QString mdlDescription = QStringLiteral("");
    QString mdlNameLocation = QStringLiteral("");
    QString mdlImageUrl = QStringLiteral("");
    QImage mdlImage;
    QString mdlCodeCreator = QStringLiteral("");
    QString mdlNameCreator = QStringLiteral("");
    QVariant mdlNumberMember = 0;
    QVariant mdlNumberPost = 0;
    QVariant mdlNumberEssence = 0;
    QVariant mdlRange = 0;
    QString mdlDistance = QStringLiteral("");
    QVariant mdlNumberApply = 0;
    int type = 0;
    double timestamp = 0;  // seconds
    int circletype = 0;
    int relation = 0;
    bool hasChatRoom = false;
    int numberOfChatter = 0;
    bool hasNewFeed = false;
    QString mdlNewestPostTitle = QStringLiteral("");
    int typeCircle = 0;

protected:
    void decodeBaseFields(const KeyedArchive& coder);
};
