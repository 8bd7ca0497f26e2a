#pragma once

// The small integer codes every circle screen interprets. Replies carry them as numbers or numeric
// texts; the models keep the raw value and these enums name what it means.

// The user's relation to a circle ("isJoin").
enum class GXCircleRelation : int {
    Member = 0,
    NotMember = 1,
    Pending = 2,
    NotMemberAgain = 3,  // not a member; joining is offered again as for NotMember
    Owner = 4,
};

// The user's member state in a circle ("memberState2").
enum class GXCircleMemberState : int {
    Owner = 1,
    Member = 2,
    Pending = 3,
    NotMember = 4,
    ViceOwner = 5,
};

// Whether the user may join ("canJoin").
enum class GXCircleCanJoin : int {
    No = 0,
    Yes = 1,
    Blacklisted = 2,
};

// Who may join and see a circle ("rangeCircle").
enum class GXCircleRange : int {
    Public = 1,       // joining is immediate
    Apply = 2,        // joining needs an application
    FriendsOnly = 4,  // visible to friends only
};

// A member's role in a circle ("isCircleCreator2").
enum class GXCircleMemberRole : int {
    Ordinary = 0,
    Owner = 1,
    ViceOwner = 2,
};

namespace GXCircleCodes {
// The member state that belongs to a relation after a participation notice; an unknown relation
// leaves the current state.
inline int memberStateForRelation(int relation, int currentState) {
    switch (relation) {
        case int(GXCircleRelation::Member):
            return int(GXCircleMemberState::Member);
        case int(GXCircleRelation::NotMember):
            return int(GXCircleMemberState::NotMember);
        case int(GXCircleRelation::Pending):
            return int(GXCircleMemberState::Pending);
        case int(GXCircleRelation::NotMemberAgain):
            return int(GXCircleMemberState::NotMember);
        case int(GXCircleRelation::Owner):
            return int(GXCircleMemberState::Owner);
        default:
            return currentState;
    }
}
}  // namespace GXCircleCodes
