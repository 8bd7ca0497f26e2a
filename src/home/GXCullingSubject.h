#pragma once

#include "headlines/GXCulling.h"
#include "home/GXSubjectContent.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

class GXComment;

// A subject: title, poster, body blocks (some shown after "more"), review entries and the first
// comments with the address of the next comment page.
class GXCullingSubject final {
public:
    static GXCullingSubject fromDic(const QVariantMap& dic);
    // The comments of a "commentList" in reply order (GXComment::commentFromDic); an entry that is
    // no dictionary is left out, and anything but a list gives none.
    static QList<std::shared_ptr<GXComment>> commentsFromList(const QVariant& list);
    // A comment's "timestamp" as the next page asks for it: a string as it is, a number as its
    // text; empty without one.
    static QString stampOf(const GXComment& comment);

    // The body as HTML (the "more" blocks too when includeMore); empty when nothing shows.
    QString joinedHTMLString(bool includeMore, const QString& objectLinkPrefix) const;

    QString code;
    QString title;
    QString posterURLString;
    // One name per entry of "authorList" ("nameUser"), in reply order; empty for an author without one.
    QStringList authorNames;
    QList<GXSubjectContent> arrContent;
    QList<GXSubjectContent> arrMoreContent;
    QList<GXCulling> arrWonderful;
    QList<std::shared_ptr<GXComment>> arrComment;
    int numOfComment = 0;
    QString nextPageComment;  // on the main host; empty without a next page
    bool isFavorite = false;
    bool everCommented = false;
};
