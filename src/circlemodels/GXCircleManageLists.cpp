/*
 * Turns a circle's member-list replies into pages of members, lays out the operation bar of an
 * open row and edits the lists once an operation has succeeded. A reply goes through pageFromData,
 * and place then merges its members into a list that the caller owns. hasBar, barButtons and
 * barSeparators work only from the tab, the viewer's state, the member and the chat room.
 * applyOperation reaches the lists through a callback, so the object itself holds no members, just
 * the current tab and each tab's search text and open row.
 */
#include "circlemodels/GXCircleManageLists.h"

#include "circlemodels/GXCircleCodes.h"

namespace {

// Two halves fill the bar exactly: the second button starts at 6 + 153 = 159 and ends at 159 + 153
// = 312, which is also 6 + 306.
constexpr double kBarLeft = 6, kBarFull = 306, kBarHalf = 153, kBarThird = 101.5;

std::shared_ptr<GXCircleMemberModel> manageMember(const QVariantMap& entry, int tab) {
    auto member = std::make_shared<GXCircleMemberModel>(GXCircleMemberModel::modelFromDic(entry));
    const QVariant shutup = entry.value(QStringLiteral("isShutup"));
    // Only the text "1" counts as muted; a numeric 1 or a missing key gives false, unless the
    // muted tab sets the flag below.
    member->mdlIsShutup = shutup.typeId() == QMetaType::QString && shutup.toString() == QLatin1String("1");
    member->mdlIsManager = member->role() == int(GXCircleMemberRole::ViceOwner);
    if (tab == GXCircleManageLists::Muted) member->mdlIsShutup = true;
    if (tab == GXCircleManageLists::BlackList) member->mdlIsBlack = true;
    return member;
}

}  // namespace

GXCircleManageLists::Page GXCircleManageLists::pageFromData(const QVariant& data, int tab) {
    Page page;
    // Data that is not a map gives the default page: no members, listEmpty true and an empty
    // nextPage, which ends the paging.
    if (data.typeId() != QMetaType::QVariantMap) return page;
    const QVariantMap map = data.toMap();
    const QVariant list = map.value(QStringLiteral("list"));
    if (list.typeId() == QMetaType::QVariantList)
        for (const QVariant& row : list.toList())
            if (row.typeId() == QMetaType::QVariantMap) page.members.append(manageMember(row.toMap(), tab));
    // Judged after the filtering, so a list whose rows are all something other than maps counts as
    // empty too.
    page.listEmpty = page.members.isEmpty();
    const QVariant next = map.value(QStringLiteral("nextPage"));
    if (next.typeId() == QMetaType::QString) page.nextPage = next.toString();
    return page;
}

QList<GXCircleManageLists::BarButton> GXCircleManageLists::barButtons(int tab, int viewerState,
                                                                      bool hasChatRoom) {
    if (tab == Muted) return {{Kind::Shutup, kBarLeft, kBarFull}};
    if (tab == BlackList) return {{Kind::Black, kBarLeft, kBarFull}};
    const bool owner = viewerState == int(GXCircleMemberState::Owner);
    const bool vice = viewerState == int(GXCircleMemberState::ViceOwner);
    // The thirds stand 2 apart: 6 + 101.5 = 107.5, so the second starts at 109.5; it ends at 211
    // and the third starts at 213. barSeparators repeats these positions, so both must change
    // together.
    if (owner && hasChatRoom)
        return {{Kind::Shutup, 6, kBarThird}, {Kind::Black, 109.5, kBarThird}, {Kind::Vice, 213, kBarThird}};
    if (owner) return {{Kind::Black, 6, kBarHalf}, {Kind::Vice, 159, kBarHalf}};
    if (vice && hasChatRoom) return {{Kind::Shutup, 6, kBarHalf}, {Kind::Black, 159, kBarHalf}};
    if (vice) return {{Kind::Black, kBarLeft, kBarFull}};
    return {};
}

QList<double> GXCircleManageLists::barSeparators(int tab, int viewerState, bool hasChatRoom) {
    if (tab != Members) return {};
    const bool owner = viewerState == int(GXCircleMemberState::Owner);
    const bool vice = viewerState == int(GXCircleMemberState::ViceOwner);
    // 107.5 and 211 are the right ends of the first two thirds; 159 below is where two halves
    // meet.
    if (owner && hasChatRoom) return {107.5, 211};
    if (owner || (vice && hasChatRoom)) return {159};
    return {};
}

bool GXCircleManageLists::hasBar(int tab, int viewerState, const GXCircleMemberModel& member) {
    // True does not promise buttons: for a viewer who is neither owner nor vice-owner, barButtons
    // still returns none on the members tab.
    if (tab != Members || viewerState != int(GXCircleMemberState::ViceOwner)) return true;
    const int role = member.role();
    return role != int(GXCircleMemberRole::Owner) && role != int(GXCircleMemberRole::ViceOwner);
}

void GXCircleManageLists::place(Members_& members, const Members_& page, int tab, bool firstPage) {
    // The page must be a different list from members, or this would empty it before it is read.
    if (firstPage) members.clear();
    for (const auto& member : page) {
        // Prepending puts the owner first even when a later page brings them.
        if (tab == Members && member->role() == int(GXCircleMemberRole::Owner))
            members.prepend(member);
        else
            members.append(member);
    }
}

void GXCircleManageLists::toggleOpenRow(int row) {
    int& open = _tabs[size_t(_tab)].openRow;
    // With row 3 open, toggling 3 closes it and toggling 5 moves the open row to 5, so a tab has
    // at most one.
    open = open == row ? kNone : row;
}

void GXCircleManageLists::closeAllOpenRows() {
    for (TabState& t : _tabs) t.openRow = kNone;
}

void GXCircleManageLists::removeCode(Members_& members, const QString& code) {
    for (qsizetype i = 0; i < members.size(); ++i)
        if (members[i]->mdlCode == code) {
            members.removeAt(i);
            return;
        }
}

void GXCircleManageLists::applyOperation(const Where& where, Kind kind, const QString& state,
                                         const QString& code, const MembersOf& membersOf) {
    Members_& members = membersOf(where);
    // Holding a shared pointer keeps the member alive after its row is removed. It stays null for
    // an unknown code, and the lists are still emptied below.
    std::shared_ptr<GXCircleMemberModel> member;
    for (const auto& m : members)
        if (m->mdlCode == code) member = m;
    // Every state but "0" means on, so "1" and a vice-owner's "2" read alike.
    const bool on = state != QLatin1String("0");
    switch (kind) {
        case Kind::Shutup:
            if (member) member->mdlIsShutup = on;
            // Unmuting outside the members tab drops the row and empties the plain members list,
            // whose entry may still carry the mute. In the other cases the muted list is the one
            // that may be out of date.
            if (!on && where.tab != Members) {
                removeCode(members, code);
                membersOf({Members, false}).clear();
            } else {
                membersOf({Muted, false}).clear();
            }
            break;
        case Kind::Black:
            removeCode(members, code);
            // The person moves between lists, so the one they move to is emptied: the blacklist
            // when blacklisting, the members when lifting it.
            membersOf({on ? BlackList : Members, false}).clear();
            break;
        case Kind::Vice:
            if (member) {
                member->mdlIsManager = on;
                // hasBar and place read role() and not mdlIsManager, so the role has to change
                // along with the flag.
                member->mdlIsCreator =
                    on ? int(GXCircleMemberRole::ViceOwner) : int(GXCircleMemberRole::Ordinary);
            }
            membersOf({Muted, false}).clear();
            break;
    }
}

QString GXCircleManageLists::successText(Kind kind, const QString& state) {
    // The same test as in applyOperation, so the text agrees with the change made to the lists.
    const bool on = state != QLatin1String("0");
    const QString vice = QStringLiteral("副圈主");
    switch (kind) {
        case Kind::Shutup:
            return on ? QStringLiteral("禁言成功") : QStringLiteral("取消成功");
        case Kind::Black:
            return on ? QStringLiteral("拉黑成功") : QStringLiteral("取消成功");
        case Kind::Vice:
            return (on ? QStringLiteral("设置%1成功") : QStringLiteral("取消%1成功")).arg(vice);
    }
    return {};
}

QString GXCircleManageLists::failureText(Kind kind, const QString& state) {
    const bool on = state != QLatin1String("0");
    const QString vice = QStringLiteral("副圈主");
    switch (kind) {
        case Kind::Shutup:
            return on ? QStringLiteral("禁言失败") : QStringLiteral("取消失败");
        case Kind::Black:
            return on ? QStringLiteral("拉黑失败") : QStringLiteral("取消失败");
        case Kind::Vice:
            // The template is chosen first and %1 filled afterwards: "2" gives 设置副圈主失败, "0" gives
            // 取消副圈主失败.
            return (on ? QStringLiteral("设置%1失败") : QStringLiteral("取消%1失败")).arg(vice);
    }
    return {};
}
