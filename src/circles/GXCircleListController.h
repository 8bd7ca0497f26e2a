#pragma once

#include "kit/GXController.h"

// The circle picker of the post composer. An empty screen so far: it lists no circles. The
// composer opens it with the preselected "circleid" and hears the choice by circleSelected().
class GXCircleListController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString circleid READ circleid WRITE setCircleid)
public:
    explicit GXCircleListController(QObject* parent = nullptr);

    QString circleid() const { return _circleid; }
    void setCircleid(const QString& id) { _circleid = id; }

signals:
    // The chosen circle; the picker then pops itself.
    void circleSelected(const QString& circleid, const QString& name);

private:
    QString _circleid;
};
