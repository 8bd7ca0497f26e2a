#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

// One programme item of a live event's vote.
class GXDirectVoteModel final {
public:
    int index = 0;      // "rank"; the list shows the 1-based position instead
    QString name;       // "nameLiveCell"
    QString voteId;     // "idLiveCell"
    QString academy;    // "source"
    QString voteNum;    // "numPull"
    int voteState = 0;  // "isPull": 0 closed, 1 open, 2 voted
    QString imageURL;   // "posterLiveCell"
    QImage image;
    QString jumpType;  // "typeJump"
    QString jumpURL;   // "url"

    static GXDirectVoteModel voteFromDic(const QVariantMap& dic);
};
