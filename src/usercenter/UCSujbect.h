#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// A subject among the current user's favourites.
class UCSujbect final {
public:
    QString subjectid;      // "idSubject"
    QString title;          // "titleSubject"
    QString desc;           // "descSubject"
    int numOfComment = 0;   // "numCommet"
    QString urlPoster;      // "posterUrl"
    QImage poster;          // filled by the row once loaded
    QVariant timeFavorite;  // "timeFavorite", the paging key, as the reply gives it

    // Every entry makes a subject; one that is no object an empty subject.
    static UCSujbect initWithDic(const QVariant& dictionary);
};
