#pragma once

#include "feeditems/GXDynamic.h"
#include "feeditems/GXDynamicAT.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicActivityATMe.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicCircleJoinMerged.h"
#include "feeditems/GXDynamicCmtActivity.h"
#include "feeditems/GXDynamicCmtSubject.h"
#include "feeditems/GXDynamicDirector.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicFollowMerged.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicSubjectATMe.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXDynamicZuzOraComment.h"

#include <memory>
#include <optional>
#include <utility>
#include <variant>

class KeyedArchive;

// One kind of feed item: the item, typed. Two kinds may share an item class (a comment on my post
// is a post item; a mention names an activity or a subject), so `Variant` tells them apart.
template <class Item, int Variant = 0>
struct GXFeedKind {
    using ItemType = Item;
    std::shared_ptr<Item> item;
};

namespace feedkind {
using Circle = GXFeedKind<GXDynamicCircle>;
using Follow = GXFeedKind<GXDynamicFollow>;
using Post = GXFeedKind<GXDynamicPost>;
using HisCommentToMyPost = GXFeedKind<GXDynamicPost, 1>;
using Vote = GXFeedKind<GXDynamicVote>;
using Activity = GXFeedKind<GXDynamicActivity>;
using MentionActivity = GXFeedKind<GXDynamicAT>;
using MentionSubject = GXFeedKind<GXDynamicAT, 1>;
using CircleMerged = GXFeedKind<GXDynamicCircleJoinMerged>;
using FollowMerged = GXFeedKind<GXDynamicFollowMerged>;
using CmtActivity = GXFeedKind<GXDynamicCmtActivity>;
using CmtSubject = GXFeedKind<GXDynamicCmtSubject>;
using Director = GXFeedKind<GXDynamicDirector>;
using ActivityATMe = GXFeedKind<GXDynamicActivityATMe>;
using SubjectATMe = GXFeedKind<GXDynamicSubjectATMe>;
using ZuzOraComment = GXFeedKind<GXDynamicZuzOraComment>;
// A type outside the tables: a plain item, shown as an empty row.
using Blank = GXFeedKind<GXDynamic>;
}  // namespace feedkind

// An overload set of lambdas, one per kind, for `GXFeedItem::visit`.
template <class... Fs>
struct GXFeedOverloads : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
GXFeedOverloads(Fs...) -> GXFeedOverloads<Fs...>;

// A feed item as the kind its type code makes it. The type code is read in one place
// (`kindForType`); the reply, the archive and the items other screens parse all become one of
// these, and the rows, their heights, cells and taps visit it: a kind added to `Kind` is named by
// the compiler wherever a visit does not handle it yet.
class GXFeedItem final {
public:
    using Kind =
        std::variant<feedkind::Circle, feedkind::Follow, feedkind::Post, feedkind::HisCommentToMyPost,
                     feedkind::Vote, feedkind::Activity, feedkind::MentionActivity, feedkind::MentionSubject,
                     feedkind::CircleMerged, feedkind::FollowMerged, feedkind::CmtActivity,
                     feedkind::CmtSubject, feedkind::Director, feedkind::ActivityATMe, feedkind::SubjectATMe,
                     feedkind::ZuzOraComment, feedkind::Blank>;

    // The kind a type code selects, without its item: circle, follow, post, comment on my post,
    // vote, activity, mention, merged circle joins, merged follows, activity comment, subject
    // comment, live programme, the two content mentions, takeaway comment; else the blank row.
    static Kind kindForType(int type);

    // The item of the kind the reply's "feedType" selects, with the feed's text cut of post and
    // vote items; none for anything that is not a dictionary.
    static std::optional<GXFeedItem> fromDic(const QVariant& dic);
    // The item an archive holds: the class it names, of the kind its type code selects (the
    // blank kind for a class of another feature); none for a class nobody registered.
    static std::optional<GXFeedItem> fromArchive(const KeyedArchive& coder);
    // The kind of an item made elsewhere (by a subclass's own parser): the kind its type code
    // selects when the item is of that kind's class, else the blank kind. The item is not null.
    static GXFeedItem of(const GXDynamicPtr& item);

    // "name：what happened" for the feed's teaser (the friends' tab shows the latest item's), or
    // nothing for the codes without one. An item not of its kind's class tells what its kind tells
    // without the item's own texts.
    QString teaser() const;

    const Kind& kind() const { return _kind; }
    // The common part of the item.
    const GXDynamicPtr& dynamic() const { return _dynamic; }

    template <class... Fs>
    decltype(auto) visit(Fs&&... fs) const {
        return std::visit(GXFeedOverloads{std::forward<Fs>(fs)...}, _kind);
    }

private:
    explicit GXFeedItem(Kind kind);

    Kind _kind;
    GXDynamicPtr _dynamic;
};
