#pragma once

#include "headlines/GXCulling.h"
#include "home/GXSubjectContent.h"

#include <QList>
#include <QVariantList>

// A subject: title, poster, body blocks (some shown after "more"), review entries and the first
// comments with the address of the next comment page.
class GXCullingSubject final {
public:
    static GXCullingSubject fromDic(const QVariantMap& dic);
    // One text of a comment or author dictionary as kept in the lists below ("nameUser",
    // "content", "cmtid", "timestamp"): strings as they are, numbers as their text, else empty.
    static QString textOf(const QVariant& dictionary, const char* key);

    // The body as HTML (the "more" blocks too when includeMore); empty when nothing shows.
    QString joinedHTMLString(bool includeMore, const QString& objectLinkPrefix) const;

    QString code;
    QString title;
    QString posterURLString;
    QVariantList arrAuthor;  // author dictionaries as sent
    QList<GXSubjectContent> arrContent;
    QList<GXSubjectContent> arrMoreContent;
    QList<GXCulling> arrWonderful;
    QVariantList arrComment;  // comment dictionaries as sent
    int numOfComment = 0;
    QString nextPageComment;  // on the main host; empty without a next page
    bool isFavorite = false;
    bool everCommented = false;
};
