#pragma once

#include "kit/GXController.h"

// The timetable (interface file "TimeTable"). An empty screen so far.
class UCATimeTableController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
public:
    explicit UCATimeTableController(QObject* parent = nullptr);

    QString nibName() const { return _nibName; }
    void setNibName(const QString& nibName) { _nibName = nibName; }

private:
    QString _nibName;
};
