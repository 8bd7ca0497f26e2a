#pragma once

#include "kit/GXController.h"

// The grid of everybody who joined a post or shares friends: an empty screen so far.
class ParticipantController : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    explicit ParticipantController(QObject* parent = nullptr);

    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }
    QString title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }

private:
    QString _url;
    QString _title;
};
