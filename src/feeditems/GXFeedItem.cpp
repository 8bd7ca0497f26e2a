/*
 * Turns a type code into one alternative of a variant and fills that alternative with an item of
 * the matching class. A reply goes through kindForType and then Parse; an archived or ready-made
 * item goes through `of`, which also checks the item's class. Both paths end in the private
 * constructor, which keeps the variant and a base pointer to the same item. The teaser is a second
 * visitor over the same variant, so a new kind needs an overload in both visitors.
 */
#include "feeditems/GXFeedItem.h"

#include "feeditems/FeedValues.h"
#include "services/WQJSON.h"

#include <typeinfo>

namespace {

// Cuts the feed's long texts of a post or vote item.
template <class Item>
std::shared_ptr<Item> cutTexts(std::shared_ptr<Item> item) {
    // The test is made at compile time, so the access to `post` is compiled for post items only;
    // votes have just their comment cut.
    if constexpr (std::is_same_v<Item, GXDynamicPost>)
        item->post.content = FeedValues::truncatedText(item->post.content, GXDynamic::kFeedTextLimit);
    item->comment = FeedValues::truncatedText(item->comment, GXDynamic::kFeedTextLimit);
    return item;
}

// Each kind's parser.
struct Parse {
    // Held by reference, so the dictionary must outlive the visit. The alternative is already
    // chosen when an overload runs; the overload only fills in its item.
    const QVariant& dic;

    void operator()(feedkind::Circle& k) const { k.item = GXDynamicCircle::dynamicCircleFromDic(dic); }
    void operator()(feedkind::Follow& k) const { k.item = GXDynamicFollow::dynamicFollowFromDic(dic); }
    void operator()(feedkind::Post& k) const { k.item = cutTexts(GXDynamicPost::dynamicPostFromDic(dic)); }
    void operator()(feedkind::HisCommentToMyPost& k) const {
        k.item = cutTexts(GXDynamicPost::dynamicPostFromDic(dic));
    }
    void operator()(feedkind::Vote& k) const { k.item = cutTexts(GXDynamicVote::dynamicVoteFromDic(dic)); }
    void operator()(feedkind::Activity& k) const { k.item = GXDynamicActivity::dynamicActivityFromDic(dic); }
    // Both mention kinds share a parser and a class, so after parsing only the alternative itself
    // tells an activity from a subject.
    void operator()(feedkind::MentionActivity& k) const { k.item = GXDynamicAT::atFromDic(dic); }
    void operator()(feedkind::MentionSubject& k) const { k.item = GXDynamicAT::atFromDic(dic); }
    void operator()(feedkind::CircleMerged& k) const {
        k.item = GXDynamicCircleJoinMerged::dynamicCircleJoinMergedFromDic(dic);
    }
    void operator()(feedkind::FollowMerged& k) const {
        k.item = GXDynamicFollowMerged::dynamicFollowMergedFromDic(dic);
    }
    void operator()(feedkind::CmtActivity& k) const {
        k.item = GXDynamicCmtActivity::cmtActivityFromDic(dic);
    }
    void operator()(feedkind::CmtSubject& k) const { k.item = GXDynamicCmtSubject::cmtSubjectFromDic(dic); }
    void operator()(feedkind::Director& k) const { k.item = GXDynamicDirector::dynamicDirectorFromDic(dic); }
    void operator()(feedkind::ActivityATMe& k) const {
        k.item = GXDynamicActivityATMe::dynamicActivityATMeFromDic(dic);
    }
    void operator()(feedkind::SubjectATMe& k) const {
        k.item = GXDynamicSubjectATMe::dynamicSubjectATMeFromDic(dic);
    }
    void operator()(feedkind::ZuzOraComment& k) const {
        k.item = GXDynamicZuzOraComment::dynamicZuzOraCommentFromDic(dic);
    }
    void operator()(feedkind::Blank& k) const { k.item = GXDynamic::dynamicFromDic(dic); }
};

// Each kind's teaser; `k.item` is null when the item is not of the kind's class.
struct Teaser {
    const GXDynamic& dynamic;

    // Both texts go into one arg call, so a "%1" or "%2" inside a name is not replaced again. An
    // empty text still gives the name and the colon.
    QString with(const QString& what) const {
        return QStringLiteral("%1：%2").arg(dynamic.sponsor.name(), what);
    }
    // For kinds where one code has a teaser: any other code of the kind gives an empty string. The
    // text is a UTF-8 literal and is decoded as such.
    QString when(int code, const char* what) const {
        return dynamic.type == code ? with(QString::fromUtf8(what)) : QString();
    }

    QString operator()(const feedkind::Circle&) const {
        switch (dynamic.type) {
            case 101:
                return with(QStringLiteral("创建了圈子"));
            case 102:
                return with(QStringLiteral("加入了圈子"));
            case 103:
                return with(QStringLiteral("推荐了圈子"));
            default:
                return {};
        }
    }
    QString operator()(const feedkind::CircleMerged&) const { return with(QStringLiteral("加入了圈子")); }
    QString operator()(const feedkind::Follow&) const { return when(104, "关注并推荐新朋友"); }
    QString operator()(const feedkind::FollowMerged&) const {
        return with(QStringLiteral("关注并推荐新朋友"));
    }
    // Code 105 tells the comment and 107 tells the post itself. For 107 the first non-empty text
    // wins, title before content; a post with neither is named by its medium, so one with an audio
    // address gives "音频" and any other gives "图片". Without an item, only the name and the colon
    // remain.
    QString operator()(const feedkind::Post& k) const {
        if (dynamic.type == 105) return with(k.item ? k.item->comment : QString());
        if (dynamic.type != 107) return {};
        if (!k.item) return with(QString());
        const GXPost& post = k.item->post;
        if (!post.title.isEmpty()) return with(post.title);
        if (!post.content.isEmpty()) return with(post.content);
        return with(post.urlAudio.isEmpty() ? QStringLiteral("图片") : QStringLiteral("音频"));
    }
    QString operator()(const feedkind::HisCommentToMyPost& k) const {
        return with(k.item ? k.item->comment : QString());
    }
    QString operator()(const feedkind::Vote&) const { return when(106, "参加了投票"); }
    QString operator()(const feedkind::Activity&) const { return when(110, "参加了活动"); }
    QString operator()(const feedkind::Director&) const { return when(117, "参加了活动"); }
    QString operator()(const feedkind::CmtActivity& k) const {
        return with(k.item ? k.item->content : QString());
    }
    QString operator()(const feedkind::CmtSubject& k) const {
        return with(k.item ? k.item->content : QString());
    }
    QString operator()(const feedkind::ZuzOraComment& k) const {
        return with(k.item ? FeedValues::textOf(k.item->content) : QString());
    }
    // Mentions and the content mentions have no teaser.
    QString operator()(const feedkind::MentionActivity&) const { return {}; }
    QString operator()(const feedkind::MentionSubject&) const { return {}; }
    QString operator()(const feedkind::ActivityATMe&) const { return {}; }
    QString operator()(const feedkind::SubjectATMe&) const { return {}; }
    QString operator()(const feedkind::Blank&) const { return {}; }
};

}  // namespace

QString GXFeedItem::teaser() const {
    // An item of a kind's code but not of its class still tells the kind's text.
    if (std::holds_alternative<feedkind::Blank>(_kind))
        return std::visit(Teaser{*_dynamic}, kindForType(_dynamic->type));
    return std::visit(Teaser{*_dynamic}, _kind);
}

// `_kind` must stay declared before `_dynamic`, because the second initializer reads the member
// that the first has just filled; the parameter is already moved from by then. The lambda names
// its return type so that every alternative yields the same base pointer, which shares ownership
// with the typed one.
GXFeedItem::GXFeedItem(Kind kind)
    : _kind(std::move(kind)),
      _dynamic(std::visit([](const auto& k) -> GXDynamicPtr { return k.item; }, _kind)) {}

// A throwaway item carries the code so that GXDynamic's own predicates can classify it. The tests
// run in order and the first match wins, so a new predicate that overlaps an earlier one has to
// come before it. The returned kind has no item yet.
GXFeedItem::Kind GXFeedItem::kindForType(int type) {
    GXDynamic probe;
    probe.type = type;
    if (probe.isCircleRelated()) return feedkind::Circle{};
    if (probe.isFollowRelated()) return feedkind::Follow{};
    if (probe.isPostRelated()) return feedkind::Post{};
    if (probe.isHisCommentToMyPost()) return feedkind::HisCommentToMyPost{};
    if (probe.isVoteRelated()) return feedkind::Vote{};
    if (probe.isActivityRelated()) return feedkind::Activity{};
    if (probe.isATRelated()) {
        // Code 403 is the activity mention; whatever else isATRelated accepts counts as a subject
        // mention.
        if (type == 403) return feedkind::MentionActivity{};
        return feedkind::MentionSubject{};
    }
    if (probe.isCircleMerged()) return feedkind::CircleMerged{};
    if (probe.isFollowMerged()) return feedkind::FollowMerged{};
    if (probe.isCmtActivity()) return feedkind::CmtActivity{};
    if (probe.isCmtSubject()) return feedkind::CmtSubject{};
    if (probe.isDirector()) return feedkind::Director{};
    if (probe.isActivityContentAT()) return feedkind::ActivityATMe{};
    if (probe.isSubjectContentATMe()) return feedkind::SubjectATMe{};
    if (probe.isZuzOraComment()) return feedkind::ZuzOraComment{};
    return feedkind::Blank{};
}

std::optional<GXFeedItem> GXFeedItem::fromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant type = WQValueForKey(dic.toMap(), QStringLiteral("feedType"));
    Kind kind = kindForType(GXUserValues::integerValue(type));
    // The visit writes into `kind`, so it must come before the move into the constructor, which
    // takes its base pointer from the filled alternative.
    std::visit(Parse{dic}, kind);
    return GXFeedItem(std::move(kind));
}

// The archive decides the class and `of` then checks it against the type code, so a stored item
// whose class and code disagree comes back as the blank kind and is not lost.
std::optional<GXFeedItem> GXFeedItem::fromArchive(const KeyedArchive& coder) {
    GXDynamicPtr item = GXDynamic::initWithCoder(coder);
    if (!item) return std::nullopt;
    return of(item);
}

GXFeedItem GXFeedItem::of(const GXDynamicPtr& item) {
    Kind kind = kindForType(item->type);
    const bool typed = std::visit(
        [&item](auto& k) {
            using Item = typename std::decay_t<decltype(k)>::ItemType;
            // The blank kind takes an item of any class without a check, since it promises no more
            // than the base type.
            if constexpr (std::is_same_v<Item, GXDynamic>) {
                k.item = item;
                return true;
            } else {
                // The item's own class, not a subclass of it: a comment item is no mention.
                if (typeid(*item) != typeid(Item)) return false;
                // The exact type was compared just above, so a static cast is enough, and the new
                // pointer shares ownership with `item`.
                k.item = std::static_pointer_cast<Item>(item);
                return true;
            }
        },
        kind);
    // After a mismatch the chosen alternative still has a null item. Replacing it with the blank
    // kind keeps the item reachable through dynamic() and lets teaser() recognise the case.
    if (!typed) kind = feedkind::Blank{item};
    return GXFeedItem(std::move(kind));
}
