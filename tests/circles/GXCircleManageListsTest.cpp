// Member management without widgets: the operation bar by tab, viewer and chat room, each load or
// search landing in its own tab and mode, and operation results applied by user code.
#include "circles/GXCircleManageLists.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using Kind = GXCircleManageLists::Kind;
using Tab = GXCircleManageLists::Tab;

namespace {

// Builds a page by way of pageFromData, so the marks tested come from parsed rows and are not set
// by hand. The start of a code picks the row's extra field: "owner1" gets isCircleCreator2 1,
// "vice1" gets 2, "muted1" gets isShutup as the text "1" and "numeric1" gets it as the number 1. A
// code such as "m1" gets neither field.
GXCircleManageLists::Page managePage(const QStringList& codes, int tab, const QString& next = {}) {
    QJsonArray rows;
    for (const QString& code : codes) {
        QJsonObject row{{"codeUser", code}, {"nameUser", code}};
        if (code.startsWith("owner")) row.insert("isCircleCreator2", 1);
        if (code.startsWith("vice")) row.insert("isCircleCreator2", 2);
        if (code.startsWith("muted")) row.insert("isShutup", "1");
        if (code.startsWith("numeric")) row.insert("isShutup", 1);
        rows.append(row);
    }
    QJsonObject data{{"list", rows}};
    // The default argument is a null string, which leaves the key out. An empty but non-null
    // string would still be inserted.
    if (!next.isNull()) data.insert("nextPage", next);
    return GXCircleManageLists::pageFromData(data.toVariantMap(), tab);
}

// Keeps the list's order, so a comparison with the result checks the sorting as well as who is in
// the list.
QStringList manageCodes(const GXCircleManageLists::Members_& members) {
    QStringList codes;
    for (const auto& m : members) codes << m->mdlCode;
    return codes;
}

}  // namespace

TEST(GXCircleManageListsTest, BarByTabViewerAndRoom) {
    // The expected bar for one tab, viewer and room. xs and widths run parallel to kinds;
    // separators has one entry fewer than there are buttons, and none for an empty bar.
    struct Row {
        int tab, viewer;
        bool room;
        QList<Kind> kinds;
        QList<double> xs, widths, separators;
    };
    // One button is 306 wide from 6. Two are 153 wide and touch, so 6 + 153 = 159 is both the
    // separator and the second button's x. Three are 101.5 wide with 2 between them: the first
    // ends at 107.5, where the separator stands, the next runs from 109.5 to 211, and the last
    // starts at 213. On the members tab muting needs a chat room, and the vice-owner button needs
    // viewer 1.
    const Row rows[] = {
        {Tab::Muted, 5, false, {Kind::Shutup}, {6}, {306}, {}},
        {Tab::BlackList, 1, true, {Kind::Black}, {6}, {306}, {}},
        {Tab::Members,
         1,
         true,
         {Kind::Shutup, Kind::Black, Kind::Vice},
         {6, 109.5, 213},
         {101.5, 101.5, 101.5},
         {107.5, 211}},
        {Tab::Members, 1, false, {Kind::Black, Kind::Vice}, {6, 159}, {153, 153}, {159}},
        {Tab::Members, 5, true, {Kind::Shutup, Kind::Black}, {6, 159}, {153, 153}, {159}},
        {Tab::Members, 5, false, {Kind::Black}, {6}, {306}, {}},
        {Tab::Members, 2, true, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "tab " << row.tab << " viewer " << row.viewer << " room " << row.room);
        const auto buttons = GXCircleManageLists::barButtons(row.tab, row.viewer, row.room);
        QList<Kind> kinds;
        QList<double> xs, widths;
        // One pass fills the three lists, so the same index means the same button in all of them.
        for (const auto& b : buttons) kinds << b.kind, xs << b.x, widths << b.width;
        EXPECT_EQ(kinds, row.kinds);
        // Exact comparison of doubles works here because the expected values are whole or half
        // numbers, which a double holds without rounding.
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(widths, row.widths);
        EXPECT_EQ(GXCircleManageLists::barSeparators(row.tab, row.viewer, row.room), row.separators);
    }
    // A vice-owner opens no bar on the owner's or another vice-owner's row of the members tab.
    const auto members = managePage({"owner1", "vice1", "m1"}, Tab::Members).members;
    EXPECT_FALSE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[0]));
    EXPECT_FALSE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[1]));
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[2]));
    // The owner, viewer 1, does get a bar on a vice-owner's row; the button that takes the role
    // away again is on it.
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::Members, 1, *members[1]));
    // The row refused to viewer 5 on the members tab has a bar on the blacklist, so the
    // restriction depends on the tab as well as on the row's role.
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::BlackList, 5, *members[0]));
}

// A mark can come from the row's own fields or from the tab the page was read for; both ways are
// checked here.
TEST(GXCircleManageListsTest, EntriesTakeTheirTabsMarks) {
    const auto members = managePage({"muted1", "numeric1", "vice1", "m1"}, Tab::Members).members;
    EXPECT_TRUE(members[0]->mdlIsShutup);
    EXPECT_FALSE(members[1]->mdlIsShutup) << "only the text \"1\" marks a muted member";
    EXPECT_TRUE(members[2]->mdlIsManager);
    EXPECT_FALSE(members[3]->mdlIsBlack);
    // "m1" has no isShutup field, so only the tab argument can have marked it. The same row read
    // for the members tab stays unmarked.
    EXPECT_TRUE(managePage({"m1"}, Tab::Muted).members[0]->mdlIsShutup);
    EXPECT_TRUE(managePage({"m1"}, Tab::BlackList).members[0]->mdlIsBlack);
}

// begin() hands out a token for the tab and mode current at that moment, and apply() files the
// page by that token, whichever tab is open when the answer comes. The flag given to apply() is
// true for a first page, which replaces the list, and false for a next page, which is appended.
TEST(GXCircleManageListsTest, LoadsAndSearchesLandInTheirTabAndMode) {
    GXCircleManageLists lists;
    const auto firstMembers = lists.begin(false);
    ASSERT_TRUE(lists.apply(firstMembers, true, managePage({"m1", "owner1"}, Tab::Members, "/next")));
    // The page came as m1, owner1; the owner is moved to the front.
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"owner1", "m1"}));
    EXPECT_EQ(lists.nextURL("http://h"), "http://h/next");

    // A search of the members tab is sent, then the user moves to the blacklist and loads it.
    lists.setSearchText("同");
    // The token must be taken before setTab() below, since it is what ties the late answer to the
    // members tab.
    const auto search = lists.begin(true);
    lists.setTab(Tab::BlackList);
    const auto black = lists.begin(false);
    EXPECT_TRUE(lists.apply(black, true, managePage({"b1"}, Tab::BlackList)));
    // Accepted although the blacklist load began later: a load is overtaken only within its own
    // tab and mode.
    EXPECT_TRUE(lists.apply(search, true, managePage({"m1"}, Tab::Members)));
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"b1"}));
    // nextURL() follows the open tab. The blacklist page named no next page, while the members
    // list still has its "/next".
    EXPECT_TRUE(lists.nextURL("http://h").isEmpty());
    EXPECT_EQ(manageCodes(lists.searchResults(Tab::Members)), QStringList({"m1"}));
    EXPECT_EQ(manageCodes(lists.list(Tab::Members)), QStringList({"owner1", "m1"}));

    // A load overtaken by a newer one of the same tab and mode is dropped.
    const auto older = lists.begin(false);
    const auto newer = lists.begin(false);
    EXPECT_TRUE(lists.apply(newer, true, managePage({"b2"}, Tab::BlackList)));
    // Refusal shows in the return value, and the list keeps the newer rows.
    EXPECT_FALSE(lists.apply(older, true, managePage({"stale"}, Tab::BlackList)));
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"b2"}));

    // A next page asked for during a pull-down leaves the pull-down's answer current; the
    // refreshed list then drops that next page (it followed the old list).
    const auto pull = lists.begin(false);
    const auto more = lists.begin(false, true);
    EXPECT_TRUE(lists.apply(pull, true, managePage({"b3"}, Tab::BlackList, "/next")));
    EXPECT_FALSE(lists.apply(more, false, managePage({"old"}, Tab::BlackList)));
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"b3"}));
    // Asked for after the refresh, so this next page belongs to the list now held and its row goes
    // behind b3.
    const auto next = lists.begin(false, true);
    EXPECT_TRUE(lists.apply(next, false, managePage({"b4"}, Tab::BlackList)));
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"b3", "b4"}));

    // Each tab keeps its search text.
    lists.setTab(Tab::Members);
    EXPECT_EQ(lists.searchText(Tab::Members), "同");
    EXPECT_TRUE(lists.searching());
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"m1"}));
    // Clearing the text brings back the plain list still held for this tab, with no new load.
    lists.setSearchText(QString());
    EXPECT_EQ(manageCodes(lists.shown()), QStringList({"owner1", "m1"}));
}

// Fills the three tabs with a, b and c, applies one operation to b, then checks the list it was
// shown in, the other two lists, the marks on b and the texts.
TEST(GXCircleManageListsTest, OperationsByCodeAndTheListsTheyEmpty) {
    struct Row {
        const char* name;
        int tab;
        Kind kind;
        const char* state;
        QStringList shownAfter;
        QList<int> emptied;  // tabs whose plain list is emptied
        const char* success;
        const char* failure;
    };
    // Muting and changing the vice-owner role leave b in the members list; the other three
    // operations take it out of the list it was shown in.
    const Row rows[] = {
        {"mute on members",
         Tab::Members,
         Kind::Shutup,
         "1",
         {"a", "b", "c"},
         {Tab::Muted},
         "禁言成功",
         "禁言失败"},
        {"unmute on muted",
         Tab::Muted,
         Kind::Shutup,
         "0",
         {"a", "c"},
         {Tab::Members},
         "取消成功",
         "取消失败"},
        {"blacklist", Tab::Members, Kind::Black, "1", {"a", "c"}, {Tab::BlackList}, "拉黑成功", "拉黑失败"},
        {"off the blacklist",
         Tab::BlackList,
         Kind::Black,
         "0",
         {"a", "c"},
         {Tab::Members},
         "取消成功",
         "取消失败"},
        {"appoint",
         Tab::Members,
         Kind::Vice,
         "2",
         {"a", "b", "c"},
         {Tab::Muted},
         "设置副圈主成功",
         "设置副圈主失败"},
        {"remove vice-owner",
         Tab::Members,
         Kind::Vice,
         "0",
         {"a", "b", "c"},
         {Tab::Muted},
         "取消副圈主成功",
         "取消副圈主失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GXCircleManageLists lists;
        for (int tab = 0; tab < 3; ++tab) {
            lists.setTab(tab);
            // The token is taken after setTab(), so the page lands in the tab the loop has just
            // chosen.
            lists.apply(lists.begin(false), true, managePage({"a", "b", "c"}, tab));
        }
        lists.setTab(row.tab);
        const auto where = lists.begin(false);  // where the operation's member was shown
        // The reply finds its member by code in the list it was shown in.
        const auto b = lists.shownAt(1);
        // b is fetched before this call because the operation may take it out of the list, after
        // which index 1 would be c.
        lists.applyOperation(where, row.kind, row.state, "b");
        EXPECT_EQ(manageCodes(lists.shown()), row.shownAfter);
        // Checks both directions: a tab named in emptied must be empty and one not named must
        // still have its rows. Blacklisting from the members tab empties the blacklist but leaves
        // the muted list alone.
        for (int tab = 0; tab < 3; ++tab)
            if (tab != row.tab) EXPECT_EQ(lists.list(tab).isEmpty(), row.emptied.contains(tab)) << tab;
        // The state is a C string, so it is wrapped before ==; comparing the bare pointers would
        // compare addresses. On the muted tab b has left the list by now, yet its mark must still
        // have been cleared.
        if (row.kind == Kind::Shutup) EXPECT_EQ(b->mdlIsShutup, QLatin1String(row.state) == "1");
        if (row.kind == Kind::Vice) {
            EXPECT_EQ(b->mdlIsManager, QLatin1String(row.state) == "2");
            // role() has to follow the manager mark: 2 after an appointment and 0 once it is taken
            // back.
            EXPECT_EQ(b->role(), QLatin1String(row.state) == "2" ? 2 : 0);
        }
        EXPECT_EQ(GXCircleManageLists::successText(row.kind, row.state), QString::fromUtf8(row.success));
        EXPECT_EQ(GXCircleManageLists::failureText(row.kind, row.state), QString::fromUtf8(row.failure));
    }
    // A code that left the list changes nothing there.
    GXCircleManageLists lists;
    lists.apply(lists.begin(false), true, managePage({"a"}, Tab::Members));
    // "gone" matches no row, so the mute must not fall on the one member that is there.
    lists.applyOperation(lists.begin(false), Kind::Shutup, "1", "gone");
    EXPECT_FALSE(lists.shownAt(0)->mdlIsShutup);
}
