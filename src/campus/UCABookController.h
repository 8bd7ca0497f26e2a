#pragma once

#include "kit/GXController.h"

// The library loans (interface file "Book"). An empty screen so far.
class UCABookController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
public:
    explicit UCABookController(QObject* parent = nullptr);

    QString nibName() const { return _nibName; }
    void setNibName(const QString& nibName) { _nibName = nibName; }

private:
    QString _nibName;
};
