#pragma once

#include <QImage>
#include <QString>

// A plain friend of a search result: what a person row shows, and the avatar once downloaded.
struct Friend {
    QString fName;
    QString fSignature;
    QString fGender;  // "2" for a woman
    bool certified = false;
    QString fIconUrl;
    QImage fIcon;  // settable: kept once downloaded
};
