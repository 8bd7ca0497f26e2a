#pragma once

#include "router/GXObjectJumpController.h"

// The campus activities, optionally of one type. An empty screen so far.
class GXActivityListController : public GXObjectJumpController {
    Q_OBJECT
    Q_PROPERTY(QString currentAcType READ currentAcType WRITE setCurrentAcType)
    Q_PROPERTY(QString currentAcTypeName READ currentAcTypeName WRITE setCurrentAcTypeName)
public:
    explicit GXActivityListController(QObject* parent = nullptr);

    QString currentAcType() const { return _currentAcType; }
    void setCurrentAcType(const QString& currentAcType) { _currentAcType = currentAcType; }
    QString currentAcTypeName() const { return _currentAcTypeName; }
    void setCurrentAcTypeName(const QString& currentAcTypeName) { _currentAcTypeName = currentAcTypeName; }

private:
    QString _currentAcType;
    QString _currentAcTypeName;
};
