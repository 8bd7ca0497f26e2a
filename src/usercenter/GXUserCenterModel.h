#pragma once

#include "usercenter/GXAcademy.h"
#include "usercenter/GXUserCenterPhotoWallModel.h"
#include "usercenter/GXUserCenterVisitorModel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

// The current user's centre data, as the user-centre endpoint answers it.
class GXUserCenterModel final {
public:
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
    int numberAttentions = 0;
    int gender = 0;
    int numberPhotos = 0;
    int numberComments = 0;
    int numberActivities = 0;
    int numberVisitors = 0;
    int numberFavorites = 0;
    int numberFans = 0;
    int numberPosts = 0;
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
};
