#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "circlemodels/GXCircleModel.h"

#include <QMetaType>

#include <memory>
#include <optional>

// The richer circle the circle page fills from its detail request and lends (by pointer, never a
// copy) to the screens it opens, which may change counters and member state.
class GXCircleDetailModel : public GXCircleModel {
public:
    // Fills from the detail reply's "circle" object. The reply carries no id: the page sets mdlId.
    // A missing "isJoin" reads as not a member here.
    void fillFromDetailDict(const QVariantMap& circle);

    int memberState() const;
    int canOperate() const;
    int canJoin() const;
    // Whether a member state is one the circle counts among its members (its owner, a vice-owner,
    // a member; not an applicant or a visitor).
    static bool isCountedMember(int memberState);
    // The member count after the user's state went from `before` to the state the model has now:
    // one more for a user who became a member, one less for one who left.
    void countMembershipFrom(int before);

    void encodeWithCoder(KeyedArchive& coder) const override;
    static GXCircleDetailModel initWithCoder(const KeyedArchive& coder);
    // Neither the category nor the notice flag is copied.
    GXCircleDetailModel copy() const;

    QString mdlNameSchool = QStringLiteral("");
    QVariant mdlMemberState = 0;
    QVariant mdlCanOperate = 0;
    QVariant mdlCanJoin = 0;
    QVariant mdlFlagSchcertify = 0;
    QString mdlIdLocation = QStringLiteral("");
    QString mdlIdImage = QStringLiteral("");
    bool showNotice = false;
    QString longitude = QStringLiteral("");
    QString latitude = QStringLiteral("");
    std::optional<GXCircleClassification> classfication;
    QString levelStr = QStringLiteral("");
    QString levelIntro = QStringLiteral("");
    QString contentNotice = QStringLiteral("");
};

// The page lends its model to the screens it opens by name.
Q_DECLARE_METATYPE(std::shared_ptr<GXCircleDetailModel>)
