#pragma once

#include "circles/GXCircleDetailModel.h"
#include "kit/GXController.h"

#include <QString>

#include <memory>

// Member management of a circle for its owner and vice-owners.
class GXCircleMemberManageController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
public:
    explicit GXCircleMemberManageController(QObject* parent = nullptr);

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    void setDetailModel(const std::shared_ptr<GXCircleDetailModel>& model) { _detailModel = model; }
    const std::shared_ptr<GXCircleDetailModel>& detailModel() const { return _detailModel; }

protected:
    void viewDidLoad() override;

private:
    QString _circleId;
    std::shared_ptr<GXCircleDetailModel> _detailModel;
};
