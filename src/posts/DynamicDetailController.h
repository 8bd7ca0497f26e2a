#pragma once

#include "kit/GXStatisticController.h"

// The post detail screen. An empty screen so far.
class DynamicDetailController : public GXStatisticController {
    Q_OBJECT
    Q_PROPERTY(QString initpostid READ initpostid WRITE setInitpostid)
public:
    explicit DynamicDetailController(QObject* parent = nullptr);

    QString initpostid() const { return _initpostid; }
    void setInitpostid(const QString& initpostid) { _initpostid = initpostid; }

private:
    QString _initpostid;
};
