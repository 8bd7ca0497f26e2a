#pragma once

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXLocation.h"
#include "feeditems/GXPost.h"
#include "feeditems/GXVoteItem.h"

#include <QList>
#include <QUrl>

// A feed item that carries a post: a post as its author wrote it (107, 207, 401) or a comment
// above the post it concerns (105, 205, 302, 402).
class GXDynamicPost : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicPost> dynamicPostFromDic(const QVariant& dic);
    // The item shows a post as its author wrote it.
    bool isCreate() const;
    const char* className() const override { return "GXDynamicPost"; }

    bool isTop = false;
    bool isEssence = false;
    GXLocation location;
    std::optional<GXCircle> circle;
    int joinNum = 0;
    GXPost post;
    QString comment;
    QVariant timeFavorite;
    std::optional<GXVoteItem> itemVoted;
    QList<GXVoteItem> arrVoteItem;
    QList<GXUser> arrJoin;
    QUrl urlMoreJoin;
    QVariant timeEssence;
    QVariant timeLastSpeak;
    QList<GXUser> arrCmtAT;
    QVariant timeCreate;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
