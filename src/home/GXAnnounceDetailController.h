#pragma once

#include "kit/GXController.h"

// One announcement. An empty screen so far.
class GXAnnounceDetailController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint64 announceid READ announceid WRITE setAnnounceid)
public:
    explicit GXAnnounceDetailController(QObject* parent = nullptr);

    qint64 announceid() const { return _announceid; }
    void setAnnounceid(qint64 announceid) { _announceid = announceid; }

private:
    qint64 _announceid = 0;
};
