#pragma once

#include "kit/GXController.h"

// A circle's page. An empty screen so far.
class GXCircleDetailsViewController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    explicit GXCircleDetailsViewController(QObject* parent = nullptr);

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& circleId) { _circleId = circleId; }
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }

private:
    QString _circleId;
    QString _source;
    QString _objectid;
};
