#pragma once

#include "session/GXAcademy.h"
#include "session/GXUserCenterPhotoWallModel.h"
#include "session/GXUserCenterVisitorModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>

class KeyedArchive;
class ServiceFailure;

// The current user's centre data, as the user-centre endpoint answers it.
class GXUserCenterModel final {
public:
    // A counter that is never below 0: a negative value, from the reply or an update in place,
    // is stored as 0.
    class Count final {
    public:
        Count(int value = 0) : _value(std::max(0, value)) {}  // NOLINT: counts read as numbers
        operator int() const { return _value; }               // NOLINT
        Count& operator+=(int by) { return *this = _value + by; }
        Count& operator-=(int by) { return *this = _value - by; }
        Count& operator++() { return *this += 1; }
        Count& operator--() { return *this -= 1; }
        Count operator++(int) {
            const Count before = *this;
            *this += 1;
            return before;
        }
        Count operator--(int) {
            const Count before = *this;
            *this -= 1;
            return before;
        }

    private:
        int _value;
    };

    // Reads the user-centre reply: a failure for a reply without an envelope or with a failed
    // "state" (user stays null); no failure and a null user for a success without data; else the
    // fresh model of its data.
    static ServiceFailure parseReply(const QByteArray& body, std::unique_ptr<GXUserCenterModel>& user);
    // The model of the user-centre reply's data (the envelope's "data" object); missing values
    // read as empty texts and zero counts, the photo wall keeps its first four photos.
    static std::unique_ptr<GXUserCenterModel> modelFromData(const QVariantMap& data);
    // The current user's model that the shell holds, or null before its first fetch. The shell
    // tells at launch where it lives; screens change single counts of it in place.
    static GXUserCenterModel* current();
    static void setCurrentSource(std::function<GXUserCenterModel*()> source);

    QString mdlNameUser;
    QString mdlConstellation;
    QString mdlNameSchool;
    QString mdlIdUser;
    QString mdlBirthday;
    QString mdlUserPhotoUrl;
    QString mdlAge;
    QString mdlIntroduction;
    QString grade;
    QString strbgimg;
    QString strLevelDesc;
    QString strLevelHow;
    Count numberAttentions;
    int gender = 0;
    Count numberPhotos;
    Count numberComments;
    Count numberActivities;
    Count numberVisitors;
    Count numberFavorites;
    Count numberFans;
    Count numberPosts;
    // The avatar most recently picked for upload; null after a refused or failed upload.
    QImage head;
    // Not in the reply.
    QVariant mdlFlagCertify;
    bool mdlFinish = false;
    QVariant urlAuthIcon;
    QVariant userCertifyInfo;
    QVariant schoolYear;
    QVariant score;
    QVariant limit;
    GXAcademy academy;
    QList<std::shared_ptr<GXUserCenterVisitorModel>> arrVisitor;
    QList<std::shared_ptr<GXUserCenterPhotoWallModel>> arrPhoto;
    QList<QVariant> arrMedal;

    // The keyed archive of the model (the lists of visitors and photos are not archived).
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXUserCenterModel initWithCoder(const KeyedArchive& coder);
};
