#pragma once

#include "kit/GXController.h"

// A live event. An empty screen so far.
class GXDirectDetailController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString idLive READ idLive WRITE setIdLive)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    explicit GXDirectDetailController(QObject* parent = nullptr);

    QString idLive() const { return _idLive; }
    void setIdLive(const QString& idLive) { _idLive = idLive; }
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }

private:
    QString _idLive;
    QString _source;
    QString _objectid;
};
