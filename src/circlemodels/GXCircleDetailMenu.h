#pragma once

#include <QString>
#include <QStringList>

// The circle page's more-menu and post button, without widgets: the entries by the viewer's
// standing, what each index does, the pending-applications badge, and the gating of posting and of
// the member lists.
namespace GXCircleDetailMenu {

enum class Action { Nothing, MemberManage, Edit, Applications, Recommend, Intro, Report };

// Owner or vice-owner (member state 1 or 5).
bool isManager(int memberState);
// Titles in order, "取消" last.
QStringList entries(int memberState, int range);
Action actionAt(int memberState, int range, int index);
// The row that carries the pending-applications badge, or -1 when the menu has none.
int badgeIndex(int memberState, int range);
// The badge text: the count when above 0, else empty (no badge).
QString badgeText(int numberOfApply);

// The report reasons in order; reason i (from 0) is reported as type i + 1 for object kind 3.
QStringList reportReasons();
inline constexpr int kReportCircleObject = 3;

// What a tap on the post button (or a member-list action) does: empty text = go on, else the toast.
// Visitors and pending applicants get the join hint whatever canOperate holds; a blocked member
// gets the blocked hint.
QString postGate(int memberState, int canOperate);
QString memberListGate(int memberState, int canOperate);
// The owner's tools check only the block.
QString blockedText();

// The recommend reply's toast: state 1 always "推荐成功"; else the message or "推荐失败".
QString recommendText(bool hasBody, bool accepted, const QString& msg);

}  // namespace GXCircleDetailMenu
