#pragma once

#include "feed/GXDynamic.h"

#include <QString>

// How the lists show each kind of feed item: the item class its type makes, the cell class and
// reuse identifier of its row, and the rule that sizes the row. One table for the list views,
// their row heights and anything else that needs to know the kinds.
class GXDynamicKinds final {
public:
    enum class Kind {
        Circle,
        Follow,
        Post,
        HisCommentToMyPost,
        Vote,
        Activity,
        MentionActivity,
        MentionSubject,
        CircleMerged,
        FollowMerged,
        CmtActivity,
        CmtSubject,
        Director,
        ActivityATMe,
        SubjectATMe,
        ZuzOraComment,
        Blank,
    };
    // Row height rules, named after the cell whose rule they are.
    enum class HeightRule {
        Circle,
        Follow,
        Post,
        Vote,
        Activity,
        CmtActivity,
        CmtSubject,
        CircleMerged,
        FollowMerged,
        Director,
        ActivityATMe,
        SubjectATMe,
        ZuzOraComment,
        Zero,
    };
    struct Entry {
        Kind kind;
        QString itemClass;
        // Empty for the blank row of a type outside the tables.
        QString cellClass;
        QString reuseIdentifier;
        HeightRule height;
    };

    // The kinds tested in the lists' order: circle, follow, post, comment on my post, vote,
    // activity, mention, merged circle joins, merged follows, activity comment, subject comment,
    // live programme, the two content mentions, takeaway comment; else the blank row.
    static Kind kindForType(int type);
    static const Entry& entry(Kind kind);
    static const Entry& entryForDynamic(const GXDynamic& dynamic) { return entry(kindForType(dynamic.type)); }
};
