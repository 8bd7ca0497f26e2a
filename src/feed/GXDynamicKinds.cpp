/*
 * Maps the number of a feed item's type to a kind, and a kind to the row that shows it: item
 * class, cell class, reuse identifier and height rule. kindForType asks the predicates of
 * GXDynamic one after another, and entry looks the result up in a fixed table. A type that no
 * predicate claims ends as the blank row, so each lookup of a type yields an entry.
 */
#include "feed/GXDynamicKinds.h"

#include <array>

GXDynamicKinds::Kind GXDynamicKinds::kindForType(int type) {
    // The predicates are methods of GXDynamic, so a throwaway item with nothing but its type set
    // stands in for a real one. The first match wins, which makes the order matter for a type that
    // more than one predicate accepts.
    GXDynamic probe;
    probe.type = type;
    if (probe.isCircleRelated()) return Kind::Circle;
    if (probe.isFollowRelated()) return Kind::Follow;
    if (probe.isPostRelated()) return Kind::Post;
    if (probe.isHisCommentToMyPost()) return Kind::HisCommentToMyPost;
    if (probe.isVoteRelated()) return Kind::Vote;
    if (probe.isActivityRelated()) return Kind::Activity;
    // Of the mention types 403 alone is an activity; whatever else the predicate accepts counts as
    // a subject.
    if (probe.isATRelated()) return type == 403 ? Kind::MentionActivity : Kind::MentionSubject;
    if (probe.isCircleMerged()) return Kind::CircleMerged;
    if (probe.isFollowMerged()) return Kind::FollowMerged;
    if (probe.isCmtActivity()) return Kind::CmtActivity;
    if (probe.isCmtSubject()) return Kind::CmtSubject;
    if (probe.isDirector()) return Kind::Director;
    if (probe.isActivityContentAT()) return Kind::ActivityATMe;
    if (probe.isSubjectContentATMe()) return Kind::SubjectATMe;
    if (probe.isZuzOraComment()) return Kind::ZuzOraComment;
    return Kind::Blank;
}

const GXDynamicKinds::Entry& GXDynamicKinds::entry(Kind kind) {
    using H = HeightRule;
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid. A comment on one's own post shares the post's cell class but has its own reuse
    // identifier, while the two mention kinds share both and differ in their height rule.
    static const std::array<Entry, 17> entries = {{
        {Kind::Circle, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle},
        {Kind::Follow, "GXDynamicFollow", "GXDCellFollow", "GXDCellFollow", H::Follow},
        {Kind::Post, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post},
        {Kind::HisCommentToMyPost, "GXDynamicPost", "GXDCellPost", "GXDCellHisCommentToMyPost", H::Post},
        {Kind::Vote, "GXDynamicVote", "GXDCellVote", "GXDCellVote", H::Vote},
        {Kind::Activity, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity},
        {Kind::MentionActivity, "GXDynamicAT", "GXDCellAT", "GXDCellAT", H::CmtActivity},
        {Kind::MentionSubject, "GXDynamicAT", "GXDCellAT", "GXDCellAT", H::CmtSubject},
        {Kind::CircleMerged, "GXDynamicCircleJoinMerged", "GXDCellCircleMerged", "GXDCellCircleMerged",
         H::CircleMerged},
        {Kind::FollowMerged, "GXDynamicFollowMerged", "GXDCellFollowMerged", "GXDCellFollowMerged",
         H::FollowMerged},
        {Kind::CmtActivity, "GXDynamicCmtActivity", "GXDCellCmtActivity", "GXDCellCmtActivity",
         H::CmtActivity},
        {Kind::CmtSubject, "GXDynamicCmtSubject", "GXDCellCmtSubject", "GXDCellCmtSubject", H::CmtSubject},
        {Kind::Director, "GXDynamicDirector", "GXDCellDirector", "GXDCellDirector", H::Director},
        {Kind::ActivityATMe, "GXDynamicActivityATMe", "GXDCellActivityATMe", "GXDCellActivityATMe",
         H::ActivityATMe},
        {Kind::SubjectATMe, "GXDynamicSubjectATMe", "GXDCellSubjectATMe", "GXDCellSubjectATMe",
         H::SubjectATMe},
        {Kind::ZuzOraComment, "GXDynamicZuzOraComment", "GXDCellZuzOraComment", "GXDCellZuzOraComment",
         H::ZuzOraComment},
        {Kind::Blank, "GXDynamic", "", "nilcell", H::Zero},
    }};
    // The kind's value is the index, so the rows must stand in the order of the enum: CircleMerged
    // has the value 8 and must be the ninth row. The kind field in a row is not checked here. A
    // new kind needs its row at the matching place and a larger array size.
    return entries[static_cast<size_t>(kind)];
}
