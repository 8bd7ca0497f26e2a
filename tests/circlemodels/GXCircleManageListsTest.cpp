// Member management without widgets: the operation bar by tab, viewer and chat room, each load or
// search landing in its own tab and mode, and operation results applied by user code.
#include "circlemodels/GXCircleManageLists.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <array>

namespace {
namespace CAMPUS_TEST_FILE {

using Kind = GXCircleManageLists::Kind;
using Tab = GXCircleManageLists::Tab;

namespace {

// Builds members through pageFromData, from rows shaped like a reply's. The start of a code picks
// the row's marks: "owner" and "vice" set isCircleCreator2 to 1 and 2, "muted" sends isShutup as
// text and "numeric" sends it as a number. A new code must avoid these beginnings unless it wants
// the mark.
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
    // A null next leaves the key out altogether, which is how a last page looks; an empty but
    // non-null text would be sent.
    if (!next.isNull()) data.insert("nextPage", next);
    return GXCircleManageLists::pageFromData(data.toVariantMap(), tab);
}

// Keeps the list's order, so one comparison checks both who is in the list and where they stand.
QStringList manageCodes(const GXCircleManageLists::Members_& members) {
    QStringList codes;
    for (const auto& m : members) codes << m->mdlCode;
    return codes;
}

}  // namespace

// On the members tab the mute button needs a chat room and the vice-owner button needs viewer 1;
// viewer 2 gets no buttons. The muted and blacklist tabs have one button of their own, 306 wide.
// Two buttons take 306 / 2 = 153 each, the second starting on the separator at 6 + 153 = 159.
// Three take 101.5 each, with a separator at 6 + 101.5 = 107.5 and the next button 2 further on,
// at 109.5.
TEST(GXCircleManageListsTest, BarByTabViewerAndRoom) {
    struct Row {
        // The viewer is a member state, in which a vice-owner is 5. A row's own role uses other
        // numbers, where a vice-owner is 2, so the two must not be compared directly.
        int tab, viewer;
        bool room;
        QList<Kind> kinds;
        QList<double> xs, widths, separators;
    };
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
        for (const auto& b : buttons) kinds << b.kind, xs << b.x, widths << b.width;
        EXPECT_EQ(kinds, row.kinds);
        // The lists are compared exactly, without a tolerance. That works because halves such as
        // 109.5 and 101.5 have an exact binary form.
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(widths, row.widths);
        EXPECT_EQ(GXCircleManageLists::barSeparators(row.tab, row.viewer, row.room), row.separators);
    }
    // A vice-owner opens no bar on the owner's or another vice-owner's row of the members tab.
    const auto members = managePage({"owner1", "vice1", "m1"}, Tab::Members).members;
    EXPECT_FALSE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[0]));
    EXPECT_FALSE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[1]));
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::Members, 5, *members[2]));
    // The owner may act on a vice-owner, which another vice-owner may not.
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::Members, 1, *members[1]));
    // The row's role does not block the bar on the blacklist tab: the same owner row that was
    // refused on the members tab is accepted here.
    EXPECT_TRUE(GXCircleManageLists::hasBar(Tab::BlackList, 5, *members[0]));
}

// The marks come from two places. On the members tab they are read from the row's fields; on the
// other two the tab itself sets them, so the plain row "m1" comes out muted or blacklisted without
// any field saying so.
TEST(GXCircleManageListsTest, EntriesTakeTheirTabsMarks) {
    const auto members = managePage({"muted1", "numeric1", "vice1", "m1"}, Tab::Members).members;
    EXPECT_TRUE(members[0]->mdlIsShutup);
    EXPECT_FALSE(members[1]->mdlIsShutup) << "only the text \"1\" marks a muted member";
    EXPECT_TRUE(members[2]->mdlIsManager);
    EXPECT_FALSE(members[3]->mdlIsBlack);
    EXPECT_TRUE(managePage({"m1"}, Tab::Muted).members[0]->mdlIsShutup);
    EXPECT_TRUE(managePage({"m1"}, Tab::BlackList).members[0]->mdlIsBlack);
}

TEST(GXCircleManageListsTest, PagesLandInTheirTabAndModesFeed) {
    GXCircleManageLists lists;
    using Where = GXCircleManageLists::Where;
    // Each tab and mode is a feed of its own.
    QSet<int> feeds;
    for (int tab = 0; tab < 3; ++tab)
        for (bool search : {false, true}) {
            // feedOf and whereOf have to undo each other for all 3 tabs in both modes. The feed
            // also serves as an array index in the operations test below, so a number outside 0 to
            // kFeeds - 1 would reach past the end.
            const int feed = GXCircleManageLists::feedOf(Where{tab, search});
            EXPECT_TRUE(feed >= 0 && feed < GXCircleManageLists::kFeeds);
            feeds.insert(feed);
            EXPECT_EQ(GXCircleManageLists::whereOf(feed).tab, tab);
            EXPECT_EQ(GXCircleManageLists::whereOf(feed).search, search);
        }
    // A set drops duplicates, so two places sharing one feed would leave it smaller than kFeeds.
    EXPECT_EQ(feeds.size(), GXCircleManageLists::kFeeds);

    // The owner goes first in the members tab only; a first page takes the place of the members.
    GXCircleManageLists::Members_ members;
    // The last argument says whether this is a first page. With true the given members replace the
    // list, and the owner moves up although the reply named "m1" first.
    GXCircleManageLists::place(members, managePage({"m1", "owner1"}, Tab::Members, "/next").members,
                               Tab::Members, true);
    EXPECT_EQ(manageCodes(members), QStringList({"owner1", "m1"}));
    // With false the page is added behind the members already there, and the owner keeps the first
    // place.
    GXCircleManageLists::place(members, managePage({"m2"}, Tab::Members).members, Tab::Members, false);
    EXPECT_EQ(manageCodes(members), QStringList({"owner1", "m1", "m2"}));
    GXCircleManageLists::place(members, managePage({"b1", "owner1"}, Tab::BlackList).members, Tab::BlackList,
                               true);
    EXPECT_EQ(manageCodes(members), QStringList({"b1", "owner1"}));
    EXPECT_EQ(managePage({"b1"}, Tab::BlackList, "/next").nextPage, "/next");

    // The feed shown follows the tab and its search text; each tab keeps its search text.
    lists.setSearchText("同");
    // No tab was chosen before this, so a new object starts on the members tab, and setSearchText
    // applies to the tab that is current.
    EXPECT_EQ(lists.shownFeed(), GXCircleManageLists::feedOf(Where{Tab::Members, true}));
    lists.setTab(Tab::BlackList);
    // The search text belongs to the members tab, so the blacklist opens on its plain feed.
    EXPECT_EQ(lists.shownFeed(), GXCircleManageLists::feedOf(Where{Tab::BlackList, false}));
    lists.setTab(Tab::Members);
    EXPECT_EQ(lists.searchText(Tab::Members), "同");
    EXPECT_TRUE(lists.searching());
    // Clearing the text is what ends search mode; there is no separate switch to turn off.
    lists.setSearchText(QString());
    EXPECT_EQ(lists.shownFeed(), GXCircleManageLists::feedOf(Where{Tab::Members, false}));
}

// An operation does two things: it changes or removes the member in the list it was shown in, and
// it empties the plain lists of other tabs that the change may affect. Muting on the members tab
// keeps the row, while blacklisting takes it away. Undoing either on its own tab removes the row
// there and empties the members tab. Both vice-owner changes empty the muted tab.
TEST(GXCircleManageListsTest, OperationsByCodeAndTheListsTheyEmpty) {
    struct Row {
        const char* name;
        int tab;
        Kind kind;
        // The state being set, as text. Muting and blacklisting use "1" and "0"; appointing a
        // vice-owner uses "2", the same number as the role it gives, and "0" takes it back.
        const char* state;
        QStringList shownAfter;
        QList<int> emptied;  // tabs whose plain list is emptied
        const char* success;
        const char* failure;
    };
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
    using Where = GXCircleManageLists::Where;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The members of each tab and mode, as the screen's list holds them.
        std::array<GXCircleManageLists::Members_, GXCircleManageLists::kFeeds> feeds;
        // The lambda must name its reference return type. Without it a copy would be returned, and
        // applyOperation would not reach the lists held here.
        const GXCircleManageLists::MembersOf membersOf =
            [&](const Where& at) -> GXCircleManageLists::Members_& {
            return feeds[size_t(GXCircleManageLists::feedOf(at))];
        };
        // All three plain lists start with the same members, so an empty one afterwards can only
        // have been emptied by the operation.
        for (int tab = 0; tab < 3; ++tab)
            membersOf(Where{tab, false}) = managePage({"a", "b", "c"}, tab).members;
        const Where where{row.tab, false};  // where the operation's member was shown
        // The reply finds its member by code in the list it was shown in.
        const auto b = membersOf(where).at(1);
        // The entry b was taken as a pointer before this call, because the operation may remove it
        // from the list; its flags can still be read afterwards.
        GXCircleManageLists::applyOperation(where, row.kind, row.state, "b", membersOf);
        EXPECT_EQ(manageCodes(membersOf(where)), row.shownAfter);
        for (int tab = 0; tab < 3; ++tab) {
            // The operation's own tab is left out, as shownAfter has already checked its list.
            if (tab != row.tab) {
                EXPECT_EQ(membersOf(Where{tab, false}).isEmpty(), row.emptied.contains(tab)) << tab;
            }
        }
        if (row.kind == Kind::Shutup) {
            // Holds for a removed entry too: on the muted tab b starts out muted by its tab, and
            // state "0" must clear the flag although b leaves that list.
            EXPECT_EQ(b->mdlIsShutup, QLatin1String(row.state) == "1");
        }
        if (row.kind == Kind::Vice) {
            EXPECT_EQ(b->mdlIsManager, QLatin1String(row.state) == "2");
            // The role has to change along with the manager flag, since hasBar treats vice-owners'
            // rows differently.
            EXPECT_EQ(b->role(), QLatin1String(row.state) == "2" ? 2 : 0);
        }
        EXPECT_EQ(GXCircleManageLists::successText(row.kind, row.state), QString::fromUtf8(row.success));
        EXPECT_EQ(GXCircleManageLists::failureText(row.kind, row.state), QString::fromUtf8(row.failure));
    }
    // A code that left the list changes nothing there.
    GXCircleManageLists::Members_ members = managePage({"a"}, Tab::Members).members;
    GXCircleManageLists::Members_ others;  // the other tabs' lists, which the operation may empty
    GXCircleManageLists::applyOperation(Where{Tab::Members, false}, Kind::Shutup, "1", "gone",
                                        [&](const Where& w) -> GXCircleManageLists::Members_& {
                                            return w.tab == Tab::Members ? members : others;
                                        });
    // Stops the test here if the list was emptied, because at(0) on the next line needs an entry.
    ASSERT_EQ(members.size(), 1);
    EXPECT_FALSE(members.at(0)->mdlIsShutup);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
