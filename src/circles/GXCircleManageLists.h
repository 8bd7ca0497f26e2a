#pragma once

#include "circles/GXCircleMemberModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

// The three tabs of member management (members, blacklist, muted), without widgets: each tab's
// list, next page, search results, search text and open row. Every load or search is tied to the
// tab and the mode (plain or search) it was sent for and lands only there; operations find their
// member by user code.
class GXCircleManageLists final {
public:
    enum Tab { Members = 0, BlackList = 1, Muted = 2 };
    enum class Kind { Shutup, Black, Vice };
    using Members_ = QList<std::shared_ptr<GXCircleMemberModel>>;
    static constexpr int kNone = 2147483647;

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

    // The list the page shows: the tab's search results while its field holds text, else its list.
    const Members_& shown() const;
    const Members_& list(int tab) const { return _tabs[size_t(tab)].list; }
    const Members_& searchResults(int tab) const { return _tabs[size_t(tab)].search; }
    QString nextURL(const QString& mainHost) const;
    bool hasNext() const;

    // A load (search = false) or search of the current tab starts; its reply is applied with the
    // token, into the tab and mode it was sent for. A first page overtakes every earlier request of
    // the tab and mode; a next page only earlier next pages.
    struct Token {
        int tab = 0;
        bool search = false;
        int serial = 0;
        bool nextPage = false;
    };
    Token begin(bool search, bool nextPage = false);
    // False when a newer request of the same tab and mode overtook this one. An applied first page
    // drops the next pages asked for before it arrived (they follow the old list).
    bool apply(const Token& token, bool firstPage, const Page& page);

    int openRow() const { return _tabs[size_t(_tab)].openRow; }
    void toggleOpenRow(int row);
    void closeAllOpenRows();

    std::shared_ptr<GXCircleMemberModel> shownAt(int row) const;
    // The result of a successful operation on the member with this code (searched in the tab and
    // mode the operation started from); state as sent ("1"/"0", "2"/"0" for a vice-owner).
    void applyOperation(const Token& where, Kind kind, const QString& state, const QString& code);
    // Success and failure texts of an operation.
    static QString successText(Kind kind, const QString& state);
    static QString failureText(Kind kind, const QString& state);

private:
    struct TabState {
        Members_ list;
        Members_ search;
        QString next;
        QString searchNext;
        QString searchText;
        int openRow = kNone;
        int listSerial = 0;
        int searchSerial = 0;
        int listNextSerial = 0;
        int searchNextSerial = 0;
    };
    Members_& target(const Token& token);
    void removeCode(Members_& members, const QString& code);

    std::array<TabState, 3> _tabs;
    int _tab = Members;
    int _serial = 0;
};
