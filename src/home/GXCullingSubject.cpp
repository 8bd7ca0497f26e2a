/*
 * Turns the service's dictionary for a subject into a GXCullingSubject and builds the body HTML
 * from its blocks. fromDic tolerates missing or mistyped parts, which leave the matching lists
 * empty, and reads the first comments through commentsFromList, which is public so that a bare
 * comment list can be read the same way.
 */
#include "home/GXCullingSubject.h"

#include "home/HomeService.h"
#include "postmodels/GXComment.h"
#include "services/WQJSON.h"

namespace {

// A list that is present, not null and not empty.
QVariantList listOf(const QVariantMap& dic, const QString& key) {
    // A missing key gives an invalid variant, which fails the type test, so the loops in fromDic
    // simply run zero times.
    const QVariant value = dic.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

}  // namespace

GXCullingSubject GXCullingSubject::fromDic(const QVariantMap& dic) {
    GXCullingSubject subject;
    subject.title = WQStringForKey(dic, "subjectTitle");
    subject.posterURLString = WQStringForKey(dic, "subjectPoster");
    for (const QVariant& author : listOf(dic, "authorList"))
        subject.authorNames.append(WQStringForKey(author.toMap(), QStringLiteral("nameUser")));
    for (const QVariant& block : listOf(dic, "contentList"))
        subject.arrContent.append(GXSubjectContent::fromDic(block.toMap()));
    for (const QVariant& block : listOf(dic, "moreContentList"))
        subject.arrMoreContent.append(GXSubjectContent::fromDic(block.toMap()));
    for (const QVariant& entry : listOf(dic, "wonderfulList"))
        subject.arrWonderful.append(GXCulling::fromWonderfulDic(entry.toMap()));
    const QVariant comment = dic.value("comment");
    // Without a comment dictionary the subject keeps no comments, a count of 0 and an empty next
    // address.
    if (comment.typeId() == QMetaType::QVariantMap) {
        const QVariantMap c = comment.toMap();
        subject.arrComment = commentsFromList(c.value("commentList"));
        if (c.contains("numComment") && !c.value("numComment").isNull())
            subject.numOfComment = c.value("numComment").toInt();
        subject.nextPageComment = HomeService::nextPageURL(WQStringForKey(c, "nextPage"));
    }
    // The text "1" alone counts as a favorite; a number 1 leaves this false.
    subject.isFavorite =
        dic.value("isFavorite").typeId() == QMetaType::QString && dic.value("isFavorite") == "1";
    subject.everCommented = WQValueForKey(dic, "isComment").toInt() == 1;
    return subject;
}

QString GXCullingSubject::joinedHTMLString(bool includeMore, const QString& objectLinkPrefix) const {
    // Works on a copy, so adding the "more" blocks leaves arrContent alone; they follow the main
    // blocks.
    QList<GXSubjectContent> blocks = arrContent;
    if (includeMore) blocks += arrMoreContent;
    QString html;
    for (const GXSubjectContent& block : blocks) html += block.htmlFragment(objectLinkPrefix);
    return html;
}

QList<std::shared_ptr<GXComment>> GXCullingSubject::commentsFromList(const QVariant& list) {
    QList<std::shared_ptr<GXComment>> comments;
    if (list.typeId() != QMetaType::QVariantList) return comments;
    for (const QVariant& entry : list.toList())
        if (std::shared_ptr<GXComment> comment = GXComment::commentFromDic(entry)) comments.append(comment);
    return comments;
}

QString GXCullingSubject::stampOf(const GXComment& comment) {
    // The value is wrapped in a map of one entry so that WQStringForKey does the conversion, as it
    // does for reply fields.
    return WQStringForKey(QVariantMap{{QStringLiteral("timestamp"), comment.timestamp}},
                          QStringLiteral("timestamp"));
}
