#pragma once

#include "router/GXObjectJumpController.h"

// An activity's detail page. An empty screen so far.
class GXActivityDetailsViewController : public GXObjectJumpController {
    Q_OBJECT
    Q_PROPERTY(QString activityId READ activityId WRITE setActivityId)
public:
    explicit GXActivityDetailsViewController(QObject* parent = nullptr);

    QString activityId() const { return _activityId; }
    void setActivityId(const QString& activityId) { _activityId = activityId; }

private:
    QString _activityId;
};
