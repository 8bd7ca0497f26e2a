#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

// One live event: built from the live service's detail reply, updated by later replies.
class GXDirectModel final {
public:
    QString name;      // "titleLive"
    QString imageURL;  // "posterLive"
    QImage image;      // the poster once read or downloaded
    QDateTime startDate;
    QDateTime currentDate;  // the server's time when it answered
    QDateTime endDate;
    QString zhuban;  // "host", the organiser
    QString locationName;
    double latitude = 0;
    double longitude = 0;
    QString circleName;
    QString circleId;  // empty: no interaction circle
    QString desc;
    int state = 0;  // 1 before the start, 2 running, 3 ended
    bool hasCurrent = false;
    int rangeCircle = 0;
    int canJoin = 0;  // 0 may not, 1 may, 2 blacklisted
    QString voteButtonTitle;
    int memberState = 0;  // 1 owner, 2 member, 3 pending, 4 not a member, 5 vice-owner
    bool hasVote = false;
    float leftSeconds = 0;  // seconds from the server's time to the start
    double currentSeconds = 0;
    double startSeconds = 0;

    static GXDirectModel directFromDic(const QVariantMap& dic);
    // Takes the texts, codes and flags of a later reply; times, seconds and state stay.
    void refreshData(const QVariantMap& dic);

    bool hasCircle() const { return !circleId.isEmpty(); }
};
