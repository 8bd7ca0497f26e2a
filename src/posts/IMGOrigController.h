#pragma once

#include "kit/GXController.h"

// An object's pictures full screen: an empty screen so far.
class IMGOrigController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString objid READ objid WRITE setObjid)
    Q_PROPERTY(QString module READ module WRITE setModule)
public:
    explicit IMGOrigController(QObject* parent = nullptr);

    QString objid() const { return _objid; }
    void setObjid(const QString& objid) { _objid = objid; }
    QString module() const { return _module; }
    void setModule(const QString& module) { _module = module; }

private:
    QString _objid;
    QString _module;
};
