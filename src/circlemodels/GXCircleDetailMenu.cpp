/*
 * Derives the circle page's menu, badge and toast texts from the viewer's member state and the
 * circle's range. The titles, the meaning of each index and the badge row are computed separately,
 * but all three go through the same two tests, so they describe the same menu as long as they get
 * the same state and range. Nothing is stored between calls.
 */
#include "circlemodels/GXCircleDetailMenu.h"

#include "circlemodels/GXCircleCodes.h"

namespace GXCircleDetailMenu {

namespace {
const QString kCircleWord = QStringLiteral("圈子");
const QString kOwnerWord = QStringLiteral("圈主");

// The one condition for the applications row; entries(), actionAt() and badgeIndex() must all keep
// using it, or a tap would run the action of a neighbouring row.
bool hasApplications(int memberState, int range) {
    return isManager(memberState) && range == int(GXCircleRange::Apply);
}

// The member state is tested before canOperate, so a visitor whose canOperate is 0 is told to join
// and not that he is blocked. `hint` needs both %1 and %2.
QString memberGate(int memberState, int canOperate, const QString& hint) {
    if (memberState == int(GXCircleMemberState::NotMember) ||
        memberState == int(GXCircleMemberState::Pending))
        return hint.arg(kCircleWord, kCircleWord);
    if (canOperate != 1) return blockedText();
    return {};
}
}  // namespace

bool isManager(int memberState) {
    return memberState == int(GXCircleMemberState::Owner) ||
           memberState == int(GXCircleMemberState::ViceOwner);
}

QStringList entries(int memberState, int range) {
    if (hasApplications(memberState, range))
        return {QStringLiteral("成员管理"), QStringLiteral("资料编辑"), QStringLiteral("申请处理"),
                QStringLiteral("推荐"), QStringLiteral("取消")};
    if (isManager(memberState))
        return {QStringLiteral("成员管理"), QStringLiteral("资料编辑"), QStringLiteral("推荐"),
                QStringLiteral("取消")};
    return {QStringLiteral("圈子介绍"), QStringLiteral("推荐"), QStringLiteral("举报"),
            QStringLiteral("取消")};
}

// Each array follows the order of the matching list in entries() without its closing "取消". That
// last index, and a negative one, falls outside the bound and gives Nothing: index 4 with
// applications, 3 in the other two menus.
Action actionAt(int memberState, int range, int index) {
    if (hasApplications(memberState, range)) {
        static const Action actions[] = {Action::MemberManage, Action::Edit, Action::Applications,
                                         Action::Recommend};
        return index >= 0 && index < 4 ? actions[index] : Action::Nothing;
    }
    if (isManager(memberState)) {
        static const Action actions[] = {Action::MemberManage, Action::Edit, Action::Recommend};
        return index >= 0 && index < 3 ? actions[index] : Action::Nothing;
    }
    static const Action actions[] = {Action::Intro, Action::Recommend, Action::Report};
    return index >= 0 && index < 3 ? actions[index] : Action::Nothing;
}

// 2 is the position of "申请处理" in entries(); it has to move when that row moves.
int badgeIndex(int memberState, int range) { return hasApplications(memberState, range) ? 2 : -1; }

QString badgeText(int numberOfApply) {
    return numberOfApply > 0 ? QString::number(numberOfApply) : QString();
}

QStringList reportReasons() {
    return {QStringLiteral("色情、政治等违法内容"), QStringLiteral("广告和恶意炒作"),
            QStringLiteral("低俗图片或头像"), QStringLiteral("其他")};
}

QString blockedText() { return QStringLiteral("您已被%1屏蔽").arg(kOwnerWord); }

QString postGate(int memberState, int canOperate) {
    return memberGate(memberState, canOperate, QStringLiteral("只有%1成员才能发帖，请先加入%2哦"));
}

QString memberListGate(int memberState, int canOperate) {
    return memberGate(memberState, canOperate, QStringLiteral("只有%1成员才能查看，请先加入%2哦"));
}

// `accepted` counts only when there was a body, and the server's message is shown only for a
// refusal.
QString recommendText(bool hasBody, bool accepted, const QString& msg) {
    if (!hasBody) return QStringLiteral("推荐失败");
    if (accepted) return QStringLiteral("推荐成功");
    return msg.isEmpty() ? QStringLiteral("推荐失败") : msg;
}

}  // namespace GXCircleDetailMenu
