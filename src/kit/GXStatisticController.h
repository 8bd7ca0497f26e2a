#pragma once

#include "kit/GXController.h"

// A screen that knows where it was opened from, for statistics and detail requests.
class GXStatisticController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    explicit GXStatisticController(QObject* parent = nullptr) : GXController(parent) {}

    // The place the screen was opened from; empty unless the opener sets it.
    virtual QString source() const { return _source; }
    virtual void setSource(const QString& source) { _source = source; }
    // The id of the object (poster, shortcut, link) through which it was opened.
    virtual QString objectid() const { return _objectid; }
    virtual void setObjectid(const QString& objectid) { _objectid = objectid; }

private:
    QString _source;
    QString _objectid;
};
