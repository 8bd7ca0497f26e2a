#pragma once

#include "kit/GXController.h"

// One news item. An empty screen so far.
class GXNewsDetailController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint64 newsid READ newsid WRITE setNewsid)
public:
    explicit GXNewsDetailController(QObject* parent = nullptr);

    qint64 newsid() const { return _newsid; }
    void setNewsid(qint64 newsid) { _newsid = newsid; }

private:
    qint64 _newsid = 0;
};
