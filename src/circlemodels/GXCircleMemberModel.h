#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class KeyedArchive;

// One member of a circle as the circle service lists it. The member screens set the manager,
// mute and blacklist flags themselves.
class GXCircleMemberModel {
public:
    static GXCircleMemberModel modelFromDic(const QVariantMap& dic);

    int gender() const;
    int role() const;  // GXCircleMemberRole value

    void encodeWithCoder(KeyedArchive& coder) const;
    // Starts from a bare member; the certification icon has no key and stays null.
    static GXCircleMemberModel initWithCoder(const KeyedArchive& coder);
    // Every field but the certification icon.
    GXCircleMemberModel copy() const;

    QString mdlCode = QStringLiteral("");
    QString mdlName = QStringLiteral("");
    QString mdlNameIndex = QStringLiteral("");
    QString mdlImageUrl = QStringLiteral("");
    QImage mdlImage;
    QVariant mdlShouldUpdateImage = true;
    QVariant mdlGender = 0;
    QVariant mdlAuthen = 0;
    QString mdlNameSchool = QStringLiteral("");
    QVariant mdlIsCreator = 0;
    bool isOnline = false;
    bool mdlIsManager = false;
    bool mdlIsShutup = false;
    bool mdlIsBlack = false;
    QString urlAuthIcon;  // null: not certified
    QString nameDepartment;
};
