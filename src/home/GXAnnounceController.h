#pragma once

#include "kit/GXController.h"

// The announcements of one app. An empty screen so far.
class GXAnnounceController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint64 appid READ appid WRITE setAppid)
    Q_PROPERTY(QString navtitle READ navtitle WRITE setNavtitle)
public:
    explicit GXAnnounceController(QObject* parent = nullptr);

    qint64 appid() const { return _appid; }
    void setAppid(qint64 appid) { _appid = appid; }
    QString navtitle() const { return _navtitle; }
    void setNavtitle(const QString& navtitle) { _navtitle = navtitle; }

private:
    qint64 _appid = 0;
    QString _navtitle;
};
