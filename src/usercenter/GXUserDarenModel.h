#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

class KeyedArchive;

// One person of the talent ranking as the community server describes it; the ranking keeps its
// first rows between runs as a keyed archive. A null text is a value the reply did not carry.
class GXUserDarenModel final {
public:
    // A person from one entry of the ranking; none for anything that is not a dictionary.
    static std::shared_ptr<GXUserDarenModel> personFromDic(const QVariant& dic);

    void encodeWithCoder(KeyedArchive& coder) const;
    // A fresh person from its archive; the count-up animation has not been shown.
    static GXUserDarenModel initWithCoder(const KeyedArchive& coder);

    QString mdlCodeUser;
    QString mdlNameUser;
    // "2" female.
    QString mdlGender;
    QString mdlUserPhotoUrl;
    // The avatar's data once the row has shown it; archived with the row.
    QByteArray mdlUserPhotoData;
    QString mdlFlagCertify;
    QString mdlIntroduction;
    QString urlAuthIcon;
    QString mdlFlagSchcertify;
    QString mdlSchoolName;
    QString nameDepartment;
    // Shown as "指数:%@".
    QString topIndex;
    // -1 falling, 1 rising, anything else unchanged.
    QString topTrend;
    QString descUserCertify;
    // Not archived.
    bool haveShowAnimation = false;
};
