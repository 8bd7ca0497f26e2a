#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class KeyedArchive;

// One campus activity as lists show it: the activity list, a user's activities and favourites.
// Text fields keep what the reply sent ("" when it sent nothing).
class GXActivityListModel {
public:
    QString mdlId;              // "idActivity"
    QString mdlTitle;           // "titleActivity"
    QString mdlFlagOfficial;    // "flagOfficial", "1" official
    QString mdlImageUrlPoster;  // "imagePoster"
    QImage mdlImagePoster;      // the decoded poster, once loaded
    QString mdlTimeCreateForShow;
    QString mdlTimeBeginForShow;
    QString mdlTimeEndForShow;
    QString mdlTimestamp;  // the paging key
    QString mdlNameLocation;
    QString mdlLatitude;
    QString mdlLongitude;
    QString mdlCodeActivityType;
    QString mdlNameActivityType;
    QString mdlState;  // "0" not started, "1" running, "2" ended
    QVariant mdlNumParticipant = 0;
    QVariant mdlStateActivity = 0;  // "1" when the activity was taken down

    virtual ~GXActivityListModel() = default;

    // A model of one list entry (an entry that is no object gives an empty model).
    static GXActivityListModel modelFromDic(const QVariant& dictionary);

    // Taken down: the text "1" in mdlStateActivity.
    bool isTakenDown() const { return mdlStateActivity.toString() == QLatin1String("1"); }

    // The cached form: every field under its archive key, the poster as PNG. Absent keys read as
    // nothing (empty texts, no number, no picture).
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXActivityListModel initWithCoder(const KeyedArchive& coder);

protected:
    void decodeListFields(const KeyedArchive& coder);
};
