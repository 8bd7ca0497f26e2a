#pragma once

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXLocation.h"
#include "feeditems/GXPost.h"
#include "feeditems/GXVoteItem.h"

#include <QList>
#include <QUrl>

// A feed item of a vote its sponsor took part in (106, 206).
class GXDynamicVote : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicVote> dynamicVoteFromDic(const QVariant& dic);
    // The chosen option ids of an "idVote" text: blanks and commas trimmed at both ends, then
    // split at each comma.
    static QList<GXVoteItem> votedItemsFromText(const QString& text);
    const char* className() const override { return "GXDynamicVote"; }

    GXLocation location;
    // Always present; empty when the reply names no circle.
    GXCircle circle;
    int joinNum = 0;
    GXPost post;
    QList<GXVoteItem> arrItemVoted;
    QList<GXUser> arrJoin;
    QList<GXVoteItem> arrVoteItem;
    QString comment;
    QUrl urlMoreJoin;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
