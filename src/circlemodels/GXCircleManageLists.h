#pragma once

#include "circlemodels/GXCircleMemberModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

// The three tabs of member management (members, blacklist, muted), without widgets: each tab's
// search text and open row, where a page's members go, and what an operation changes. The members
// themselves are the screen's paged list: a feed per tab and mode (plain or search), so that every
// load or search lands only in the tab and mode it was sent for; operations find their member by
// user code.
class GXCircleManageLists final {
public:
    enum Tab { Members = 0, BlackList = 1, Muted = 2 };
    enum class Kind { Shutup, Black, Vice };
    using Members_ = QList<std::shared_ptr<GXCircleMemberModel>>;
    static constexpr int kNone = 2147483647;
    static constexpr int kFeeds = 6;

    struct Page {
        Members_ members;
        QString nextPage;  // path on the main host; empty: the last page
        bool listEmpty = true;
    };
    // A reply's data for a tab: the tab's marks set on every member.
    static Page pageFromData(const QVariant& data, int tab);

    // One button of a row's operation bar.
    struct BarButton {
        Kind kind;
        double x;
        double width;
    };
    // The bar by tab, viewer (member state 1 owner, 5 vice-owner) and chat room; the separators
    // sit at each later button's x less 2 when buttons touch, as laid out.
    static QList<BarButton> barButtons(int tab, int viewerState, bool hasChatRoom);
    static QList<double> barSeparators(int tab, int viewerState, bool hasChatRoom);
    // Whether the open row of the member gets a bar at all (a vice-owner never on the owner's
    // or another vice-owner's row of the members tab).
    static bool hasBar(int tab, int viewerState, const GXCircleMemberModel& member);

    int tab() const { return _tab; }
    void setTab(int tab) { _tab = tab >= 0 && tab <= 2 ? tab : 0; }
    QString searchText(int tab) const { return _tabs[size_t(tab)].searchText; }
    void setSearchText(const QString& text) { _tabs[size_t(_tab)].searchText = text; }
    bool searching() const { return !_tabs[size_t(_tab)].searchText.isEmpty(); }

    // A tab and mode: the list's feed that holds its members.
    struct Where {
        int tab = 0;
        bool search = false;
    };
    static int feedOf(const Where& where) { return where.tab * 2 + (where.search ? 1 : 0); }
    static Where whereOf(int feed) { return {feed / 2, feed % 2 == 1}; }
    // The feed the page shows: the tab's search results while its field holds text, else its list.
    Where shown() const { return {_tab, searching()}; }
    int shownFeed() const { return feedOf(shown()); }

    // Puts a page's members into a tab's members: a first page takes their place; in the members
    // tab the owner goes first.
    static void place(Members_& members, const Members_& page, int tab, bool firstPage);

    int openRow() const { return _tabs[size_t(_tab)].openRow; }
    void toggleOpenRow(int row);
    void closeAllOpenRows();

    // The result of a successful operation on the member with this code (searched in the tab and
    // mode the operation started from); state as sent ("1"/"0", "2"/"0" for a vice-owner).
    // `members` gives the members of a tab and mode.
    using MembersOf = std::function<Members_&(const Where& where)>;
    static void applyOperation(const Where& where, Kind kind, const QString& state, const QString& code,
                               const MembersOf& members);
    // Success and failure texts of an operation.
    static QString successText(Kind kind, const QString& state);
    static QString failureText(Kind kind, const QString& state);

private:
    struct TabState {
        QString searchText;
        int openRow = kNone;
    };
    static void removeCode(Members_& members, const QString& code);

    std::array<TabState, 3> _tabs;
    int _tab = Members;
};
