#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class KeyedArchive;

// One person of the talent ranking as the community server describes it. The ranking keeps its
// first rows between runs as a keyed archive, the avatar picture included; whether the row's
// count-up has played is not archived.
class GXUserDarenModel final {
public:
    // A person from one entry of the ranking's list; none for anything that is not a dictionary.
    static std::shared_ptr<GXUserDarenModel> personFromDic(const QVariant& dic);

    void encodeWithCoder(KeyedArchive& coder) const;
    static std::shared_ptr<GXUserDarenModel> initWithCoder(const KeyedArchive& coder);

    // A list of rows as bytes (an archive of archives) and back; unreadable bytes give no rows.
    static QByteArray archiveRows(const QList<std::shared_ptr<GXUserDarenModel>>& rows);
    static QList<std::shared_ptr<GXUserDarenModel>> unarchiveRows(const QByteArray& bytes);

    QString mdlCodeUser;
    QString mdlNameUser;
    // "2" female.
    QString mdlGender;
    QString mdlUserPhotoUrl;
    // The avatar once the row has shown it.
    QImage mdlUserPhotoData;
    QString mdlFlagCertify;
    QString mdlIntroduction;
    QString urlAuthIcon;
    QString mdlFlagSchcertify;
    QString mdlSchoolName;
    QString nameDepartment;
    QString topIndex;
    QString topTrend;
    QString descUserCertify;
    bool haveShowAnimation = false;
};
