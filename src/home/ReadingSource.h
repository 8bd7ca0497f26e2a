#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class AnnouncementTSubscribeSource;
class FsTFile;
class NewsTSubscribeSource;

// A source that publishes news or announcements, as the reading lists and the subscription editors
// show it. The name is absent when the server left it out (the source bar then has no title for it).
struct ReadingSource {
    qint64 id = 0;
    std::optional<QString> name;
    int subscribeStatus = 0;  // 1 subscribed, 0 not

    static ReadingSource fromWire(const NewsTSubscribeSource& wire);
    static ReadingSource fromWire(const AnnouncementTSubscribeSource& wire);
};

// An attachment of a news item or an announcement: the file server's id of the file and its name.
struct ReadingFile {
    qint64 id = 0;
    QString name;

    static ReadingFile fromWire(const FsTFile& wire);
};
