#pragma once

#include "router/GXObjectJumpController.h"

// A curated subject. An empty screen so far.
class GXCullingSubjectController : public GXObjectJumpController {
    Q_OBJECT
    Q_PROPERTY(QString subjectid READ subjectid WRITE setSubjectid)
public:
    explicit GXCullingSubjectController(QObject* parent = nullptr);

    QString subjectid() const { return _subjectid; }
    void setSubjectid(const QString& subjectid) { _subjectid = subjectid; }

private:
    QString _subjectid;
};
