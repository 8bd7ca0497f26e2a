/*
 * Chooses the table row for a feed item by the static type of its kind. Each kind has a RowOf
 * specialisation holding its cell class, reuse identifier, height rule and setter call. The public
 * methods visit the item, look up that specialisation and then describe the row, make a cell or
 * fill one. Because the lookup is done by the compiler, a kind and its cell setter cannot disagree
 * at run time.
 */
#include "feeditems/GXDynamicKinds.h"

#include "feeditems/GXDCellAT.h"
#include "feeditems/GXDCellActivity.h"
#include "feeditems/GXDCellActivityATMe.h"
#include "feeditems/GXDCellCircle.h"
#include "feeditems/GXDCellCircleMerged.h"
#include "feeditems/GXDCellCmtActivity.h"
#include "feeditems/GXDCellCmtSubject.h"
#include "feeditems/GXDCellDirector.h"
#include "feeditems/GXDCellFollow.h"
#include "feeditems/GXDCellFollowMerged.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXDCellSubjectATMe.h"
#include "feeditems/GXDCellVote.h"
#include "feeditems/GXDCellZuzOraComment.h"
#include "kit/GXCell.h"
#include "platform/TableView.h"

namespace {

using H = GXDynamicKinds::HeightRule;

// The row of one kind: its cell class, reuse identifier and height rule, and how a cell of the
// class takes the kind's item.
template <class Kind>
struct RowOf;

// Writes one RowOf specialisation. The class name text is made from the CELL argument itself, so
// it follows the type, while the reuse identifier is given separately and may differ. SETTER is
// called on the concrete cell class, so an item type it does not accept stops the build.
#define FEED_ROW(KIND, CELL, REUSE, HEIGHT, SETTER)                                    \
    template <>                                                                        \
    struct RowOf<feedkind::KIND> {                                                     \
        using Cell = CELL;                                                             \
        static constexpr const char* kCellClass = #CELL;                               \
        static constexpr const char* kReuse = REUSE;                                   \
        static constexpr H kHeight = H::HEIGHT;                                        \
        static void fill(Cell& cell, const feedkind::KIND& k) { cell.SETTER(k.item); } \
    };

// Kinds may share a cell class. Post and HisCommentToMyPost both use GXDCellPost but have separate
// reuse identifiers, so their cells are queued apart. The two mention kinds share both GXDCellAT
// and its identifier, and differ in height rule and setter.
FEED_ROW(Circle, GXDCellCircle, "GXDCellCircle", Circle, setDynamicCircle)
FEED_ROW(Follow, GXDCellFollow, "GXDCellFollow", Follow, setDynamicFollow)
FEED_ROW(Post, GXDCellPost, "GXDCellPost", Post, setDynamicPost)
FEED_ROW(HisCommentToMyPost, GXDCellPost, "GXDCellHisCommentToMyPost", Post, setDynamicPost)
FEED_ROW(Vote, GXDCellVote, "GXDCellVote", Vote, setDynamicVote)
FEED_ROW(Activity, GXDCellActivity, "GXDCellActivity", Activity, setDynamicActivity)
FEED_ROW(MentionActivity, GXDCellAT, "GXDCellAT", CmtActivity, setMentionOfActivity)
FEED_ROW(MentionSubject, GXDCellAT, "GXDCellAT", CmtSubject, setMentionOfSubject)
FEED_ROW(CircleMerged, GXDCellCircleMerged, "GXDCellCircleMerged", CircleMerged, setDynamicCircleMerged)
FEED_ROW(FollowMerged, GXDCellFollowMerged, "GXDCellFollowMerged", FollowMerged, setDynamicFollowMerged)
FEED_ROW(CmtActivity, GXDCellCmtActivity, "GXDCellCmtActivity", CmtActivity, setDynamicAT)
FEED_ROW(CmtSubject, GXDCellCmtSubject, "GXDCellCmtSubject", CmtSubject, setDynamicAT)
FEED_ROW(Director, GXDCellDirector, "GXDCellDirector", Director, setDynamicDirector)
FEED_ROW(ActivityATMe, GXDCellActivityATMe, "GXDCellActivityATMe", ActivityATMe, setDynamicContentATMe)
FEED_ROW(SubjectATMe, GXDCellSubjectATMe, "GXDCellSubjectATMe", SubjectATMe, setDynamicContentATMe)
FEED_ROW(ZuzOraComment, GXDCellZuzOraComment, "GXDCellZuzOraComment", ZuzOraComment, setDynamicZuzOraComment)

#undef FEED_ROW

// A type outside the tables: an empty row without a cell class.
template <>
struct RowOf<feedkind::Blank> {
    using Cell = void;
    static constexpr const char* kCellClass = "";
    static constexpr const char* kReuse = "nilcell";
    static constexpr H kHeight = H::Zero;
};

// The visitors pass decltype(k), a const reference type. Decaying it gives the plain kind for
// which RowOf is specialised.
template <class Kind>
using Row = RowOf<std::decay_t<Kind>>;

template <class Kind>
constexpr bool isBlank = std::is_same_v<std::decay_t<Kind>, feedkind::Blank>;

template <class Kind>
const QString& itemClassOf() {
    // className is a virtual member, so a temporary default item is made to ask for it. The static
    // keeps the text, so this happens once for each type the template is used with. It also
    // requires a default constructor of each kind's ItemType.
    static const QString name = QString::fromLatin1(typename std::decay_t<Kind>::ItemType().className());
    return name;
}

}  // namespace

GXDynamicKinds::Entry GXDynamicKinds::entry(const GXFeedItem& item) {
    return item.visit([](const auto& k) {
        using R = Row<decltype(k)>;
        return Entry{itemClassOf<decltype(k)>(), QString::fromLatin1(R::kCellClass),
                     QString::fromLatin1(R::kReuse), R::kHeight};
    });
}

pf::TableViewCell* GXDynamicKinds::makeCell(const GXFeedItem& item) {
    // The return type is spelled out because the branches yield different cell pointer types,
    // while the visit needs one common result type.
    return item.visit([](const auto& k) -> pf::TableViewCell* {
        using R = Row<decltype(k)>;
        // This must be a compile-time branch: Cell is void for the blank kind, so the new
        // expression below would not compile for it.
        if constexpr (isBlank<decltype(k)>) {
            return GXCell::blankCell();
        } else {
            return new typename R::Cell(QString::fromLatin1(R::kReuse));
        }
    });
}

pf::TableViewCell* GXDynamicKinds::cellForRow(pf::TableView* table, const GXFeedItem& item,
                                              DCDelegate* delegate) {
    return item.visit([&](const auto& k) -> pf::TableViewCell* {
        using R = Row<decltype(k)>;
        pf::TableViewCell* reused = table->dequeueReusableCell(QString::fromLatin1(R::kReuse));
        if constexpr (isBlank<decltype(k)>) {
            return reused ? reused : GXCell::blankCell();
        } else {
            // The cast gives null both when the queue had no cell and when the cell is of another
            // class; either way a new cell is made.
            auto* cell = qobject_cast<typename R::Cell*>(reused);
            if (!cell) cell = new typename R::Cell(QString::fromLatin1(R::kReuse));
            // Set before the fill, so that the delegate is already in place while the cell's
            // setter runs. A reused cell also gets the current delegate in place of its former
            // one.
            cell->setDelegate(delegate);
            R::fill(*cell, k);
            return cell;
        }
    });
}

bool GXDynamicKinds::fill(GXDCell& cell, const GXFeedItem& item) {
    return item.visit([&cell](const auto& k) {
        using R = Row<decltype(k)>;
        if constexpr (isBlank<decltype(k)>) {
            return false;
        } else {
            // The test is on the cell class, not on the reuse identifier: a GXDCellPost made for a
            // Post item also takes a HisCommentToMyPost item.
            auto* typed = qobject_cast<typename R::Cell*>(&cell);
            if (!typed) return false;
            R::fill(*typed, k);
            return true;
        }
    });
}
