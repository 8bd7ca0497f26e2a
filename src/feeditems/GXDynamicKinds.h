#pragma once

#include "feeditems/GXFeedItem.h"

#include <QString>

namespace pf {
class TableView;
class TableViewCell;
}  // namespace pf
class DCDelegate;
class GXDCell;

// How the lists show each kind of feed item: the cell class and reuse identifier of its row, the
// rule that sizes the row, and the typed setter that hands a cell its item. One specialisation per
// kind (GXDynamicKinds.cpp); a kind without one does not compile.
class GXDynamicKinds final {
public:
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
        QString itemClass;
        // Empty for the blank row of a type outside the tables.
        QString cellClass;
        QString reuseIdentifier;
        HeightRule height;
    };

    static Entry entry(const GXFeedItem& item);
    static Entry entryForDynamic(const GXDynamicPtr& dynamic) { return entry(GXFeedItem::of(dynamic)); }

    // A new cell of the item's kind (the blank cell for the blank row).
    static pf::TableViewCell* makeCell(const GXFeedItem& item);
    // The row of an item: a reused cell of its kind or a new one, given the item and the delegate.
    static pf::TableViewCell* cellForRow(pf::TableView* table, const GXFeedItem& item, DCDelegate* delegate);
    // Hands a cell of the item's kind its item; false (the cell unchanged) for a cell of another
    // kind and for the blank row.
    static bool fill(GXDCell& cell, const GXFeedItem& item);
};
