#pragma once

#include "users/GXUser.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The programme item open for shake voting now, with its performers.
class GXDirectShakeModel final {
public:
    QString idLiveCell;
    QString nameLiveCell;
    QString imageURL;  // "posterLiveCell"
    QImage image;
    QString source;
    QString numPull;
    int voteState = 0;  // "isPull": 2 voted
    QString typeJump;
    QString url;
    QString maxNum;  // "numMax"; empty when absent
    // "actorsList": absent when the reply had no list. Performers with a code are named "@name".
    std::optional<QList<GXUser>> actorList;

    static GXDirectShakeModel shakeFromDic(const QVariantMap& dic);
};
