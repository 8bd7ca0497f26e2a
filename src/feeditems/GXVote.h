#pragma once

#include "feeditems/GXVoteItem.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class KeyedArchive;

// A vote with its options, in the service's vocabulary ("idVote", "name").
struct GXVote {
    QString voteid;
    QString name;
    QList<GXVoteItem> arrItem;

    // The id and name of a reply dictionary (options are not read); none for anything that is not
    // a dictionary, the null value included.
    static std::optional<GXVote> voteFromDic(const QVariant& dic);
    // Keys "voteid", "name", "arritem".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXVote initWithCoder(const KeyedArchive& coder);
};
