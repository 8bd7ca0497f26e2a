/*
 * Runs a friend search screen on two paged lists that share one frame, one for followed users and
 * one for search results, with a bar above them. The search state decides which list is visible,
 * and the followed list's table also shows the names that match while the user types. Bar events
 * change the state or start a search; a search's answer comes back through its list's loaded
 * callback, which moves the state to results. Table callbacks serve both tables, so they work out
 * the state from the table that asks. After a state change, showState must run to bring
 * visibility, pulling and rows into line.
 */
#include "people/FriendSearchController.h"

#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "people/FriendSearchFocusCell.h"
#include "people/GXPeopleChat.h"
#include "people/LaoxiangController.h"
#include "people/PeopleMetrics.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"
#include "userrows/UserPageOpener.h"

#include <QLineEdit>

namespace {

namespace M = PeopleMetrics;

constexpr char kEntriesCellId[] = "entriesCell";
// Rows of followed users and rows of search results are the same kind of cell, so both tables use
// this id.
constexpr char kFollowedCellId[] = "followedCell";
constexpr char kNamesCellId[] = "nameListCell";
constexpr double kEntriesRowHeight = 93;
constexpr double kPersonRowHeight = 71;

}  // namespace

FriendSearchController::FriendSearchController(QObject* parent) : GXController(parent) {}

// The lists and the bar hold a plain pointer to this controller, so it is taken back here before
// the object goes. The null checks matter because none of the three exists until loadView has run.
FriendSearchController::~FriendSearchController() {
    for (List* each : {_followed.data(), _search.data()})
        if (each) each->setTableLayout(nullptr);
    if (_tfdSearch) _tfdSearch->setDelegate(nullptr);
}

void FriendSearchController::loadView() {
    GXController::loadView();
    const QString title = QStringLiteral("搜索好友");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    const QRectF content = contentRect();
    _tfdSearch = GXSearchBar::searchBarWithFrame(QRectF(0, content.top(), 320, M::kSearchBarHeight));
    _tfdSearch->txfield()->setPlaceholder(QStringLiteral("请输入昵称搜索"));
    _tfdSearch->txfield()->setAutocorrection(false);
    _tfdSearch->setDelegate(this);
    _tfdSearch->setSearchButtonHidden(false, false);
    // Editing begins with a tap on the bar, not with the window's first focus.
    for (auto* edit : _tfdSearch->txfield()->findChildren<QLineEdit*>()) edit->setFocusPolicy(Qt::ClickFocus);
    view()->addSubview(_tfdSearch);
    const QRectF listFrame(0, content.top() + M::kSearchBarHeight, 320,
                           content.height() - M::kSearchBarHeight);

    // The followed users: every pull-down loads the first page again ("pre" from "0") and puts it
    // in place of the rows; older pages go on from the last row's timestamp.
    _followed = new List(listFrame, GXPageCursor::Shape::TimeStamp);
    // The table may ask for rows from here on, while the search list does not exist yet;
    // isSearchTable allows for that and such calls count as the followed table.
    _followed->setTableLayout(this);
    _followed->setPageSize(FindPersonService::kAttentionPageSize);
    _followed->setRefreshFromStart(true);
    _followed->setStamp([](const Person& person) { return person->mdlTimestamp; });
    _followed->setLoader([this](const GXPageCursor& at, List::Done done) {
        FindPersonService::myAttentionPage(
            this,
            QString::fromLatin1(at.isNewer() ? FindPersonService::kPageNewer : FindPersonService::kPageOlder),
            at.isNewer() ? QStringLiteral("0") : at.stamp, std::move(done));
    });
    _followed->setOnLoaded(
        [this](const GXPageCursor&, const ServiceFailure&) { configureTablePullability(); });
    view()->addSubview(_followed);

    // The search results: pages go on while the server names the next one, whatever their size.
    _search = new List(listFrame, GXPageCursor::Shape::Path);
    _search->setTableLayout(this);
    _search->setPageSize(0);
    // The search text is read when a page is requested, not when the loader is set, so
    // loadSearchResult must store it first. The keyboard goes away with each page load, later
    // pages included.
    _search->setLoader([this](const GXPageCursor& at, List::Done done) {
        if (_tfdSearch) _tfdSearch->txfield()->resignFirstResponder();
        loadPeopleSearchPage(this, _searchString, at, std::move(done));
    });
    // An empty page leaves the results shown.
    _search->setMerge([](QList<Person>& rows, QList<Person> page, const GXPageCursor& at) {
        if (page.isEmpty()) return;
        // A first page takes the place of the rows and a later one extends them: with 20 rows
        // shown, a page of 15 leaves 15 rows when it replaces and 35 when it does not.
        if (at.replaces)
            rows = std::move(page);
        else
            rows.append(page);
    });
    _search->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // Any answer but a transport failure shows the results.
        if (!failure.isTransport()) _searchState = Results;
        // Runs after a transport failure too. The state is then unchanged, so a user who was
        // looking at matching names still sees them.
        showState();
    });
    showState();
}

// Starts two independent requests: the names that typing filters, and the first page of followed
// users for the rows. Neither waits for the other, so text typed before the names arrive matches
// nothing.
void FriendSearchController::viewDidLoad() {
    GXController::viewDidLoad();
    _searchState = Followed;
    loadAttentionNameList();
    reloadTableviewBegin();
}

// Names falls to the followed list on purpose, because the matches are drawn in that list's table.
FriendSearchController::List* FriendSearchController::list() const {
    return _searchState == Results ? _search : _followed;
}

GXPullRefreshTableView* FriendSearchController::table() const {
    List* shown = list();
    return shown ? shown->tableView() : nullptr;
}

// Returns a reference, so the fallback is a static empty list that outlives the call. Callers can
// use size and isEmpty without checking whether the view has been loaded.
const FriendSearchController::Persons& FriendSearchController::attentionList() const {
    static const Persons kNone;
    return _followed ? _followed->rows() : kNone;
}

const FriendSearchController::Persons& FriendSearchController::searchResultArray() const {
    static const Persons kNone;
    return _search ? _search->rows() : kNone;
}

// Call this after each change of the state. The reload is needed even when the visible list stays
// the same: going from Followed to Names keeps the table but changes its sections, row heights and
// cells.
void FriendSearchController::showState() {
    List* shown = list();
    for (List* each : {_followed.data(), _search.data()})
        if (each) each->setHidden(each != shown);
    configureTablePullability();
    if (shown) shown->reloadRows();
}

void FriendSearchController::loadAttentionNameList() {
    FindPersonService::attentionNameList(this,
                                         [this](QList<FollowedName> names, const ServiceFailure& failure) {
                                             // A failed or empty answer keeps the names already
                                             // held. New names only take effect at the next text
                                             // change, since the matches are not filtered again
                                             // here.
                                             if (failure || names.isEmpty()) return;
                                             _nameList = names;
                                         });
}

void FriendSearchController::reloadTableviewBegin() {
    if (_followed) _followed->loadFirstPage();
}

// Filters locally and sends no request. A match is a substring in any case: "an" finds both "Anna"
// and "Dan". Typing while results are shown leaves them for the matches, and clearing the bar
// returns to the followed users.
void FriendSearchController::searchBarTextDidChange(GXSearchBar* searchBar) {
    const QString text = searchBar ? searchBar->txfield()->text() : QString();
    if (text.isEmpty()) {
        _searchState = Followed;
    } else {
        _searchState = Names;
        // Rebuilt from the full name list on each change, so deleting a letter brings names back.
        // The empty-text branch can leave old matches here because they are read only in the Names
        // state.
        _filteredNameList.clear();
        for (const FollowedName& name : _nameList)
            if (name.nameUser.contains(text, Qt::CaseInsensitive)) _filteredNameList.append(name);
    }
    showState();
}

// Shared by the bar's search button and by a tap on a matching name; both take the text from the
// bar.
void FriendSearchController::searchButtonClick() {
    loadSearchResult(_tfdSearch ? _tfdSearch->txfield()->text() : QString());
}

void FriendSearchController::searchBarSearchButtonClicked(GXSearchBar*) { searchButtonClick(); }

// The text has to be stored before the load, since the loader reads it from the member. The state
// does not change here but when the answer arrives, so the current rows stay visible while the
// request runs.
void FriendSearchController::loadSearchResult(const QString& text) {
    _searchString = text;
    if (_search) _search->loadFirstPage();
}

// Both entry buttons open the same controller class: type 1 for this one, type 2 for the other.
// The type is set before the push so that it is in place when the screen appears.
void FriendSearchController::xiaoyouButtonClick() {
    auto* list = new LaoxiangController();
    list->setControllerType(1);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

void FriendSearchController::laoxiangdButtonClick() {
    auto* list = new LaoxiangController();
    list->setControllerType(2);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

// Does nothing without a person. The chat is opened with the code, name, photo and gender copied
// out of the model.
void FriendSearchController::chatWithPerson(const std::shared_ptr<GXUserCenterPersonModel>& person) {
    if (person)
        GXPeopleChat::openChat(navigationController(), {person->mdlCodeUser, person->mdlNameUser,
                                                        person->mdlUserPhotoUrl, person->mdlGender});
}

// Depends on the current state, so it runs from showState and again after each load of the
// followed list.
void FriendSearchController::configureTablePullability() {
    GXPullRefreshTableView* shown = table();
    if (!shown) return;
    // The followed users page on only while they are shown; the matching names are theirs too.
    if (_followed) _followed->setLoadsBeyondEnd(_searchState == Followed);
    switch (_searchState) {
        case Followed:
        case Results:
            shown->setPullDownEnabled(true);
            break;
        default:
            // Matching names are drawn in the followed list's table, where a pull would reload the
            // followed users instead of the names.
            shown->setPullDownEnabled(false);
            break;
    }
}

// Scrolling either table puts the keyboard away, leaving room for the rows.
void FriendSearchController::pullRefreshTableViewDidScroll(pf::TableView*) {
    if (_tfdSearch) _tfdSearch->txfield()->resignFirstResponder();
}

bool FriendSearchController::isSearchTable(const pf::TableView* table) const {
    return _search && table == _search->table();
}

// Goes by the table first, because the hidden table can also ask for rows. While followed users
// are shown, the search table still answers as Results; while results are shown, the other table
// answers as Followed. Only the followed table needs the current state, to tell names from users.
int FriendSearchController::stateOf(const pf::TableView* table) const {
    if (isSearchTable(table)) return Results;
    return _searchState == Names ? Names : Followed;
}

const FriendSearchController::Persons& FriendSearchController::personsOf(const pf::TableView* table) const {
    return isSearchTable(table) ? searchResultArray() : attentionList();
}

// The followed users have two sections: section 0 holds the single row of entry buttons, section 1
// the users.
int FriendSearchController::numberOfSections(pf::TableView* tableView) {
    return stateOf(tableView) == Followed ? 2 : 1;
}

int FriendSearchController::numberOfRows(pf::TableView* tableView, int section) {
    switch (stateOf(tableView)) {
        case Followed:
            return section == 0 ? 1 : static_cast<int>(attentionList().size());
        case Names:
            return static_cast<int>(_filteredNameList.size());
        case Results:
            // An empty result still counts one row, which carries the empty notice. heightForRow
            // and cellForRow test the same condition and must stay in step with this. Names
            // without a match simply have no rows.
            return searchResultArray().isEmpty() ? 1 : static_cast<int>(searchResultArray().size());
        default:
            return 0;
    }
}

double FriendSearchController::heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    switch (stateOf(tableView)) {
        case Followed:
            return indexPath.section == 0 ? kEntriesRowHeight : kPersonRowHeight;
        case Names:
            return M::kNameRowHeight;
        case Results:
            return searchResultArray().isEmpty() ? M::kEmptyRowHeight : kPersonRowHeight;
        default:
            return 0;
    }
}

// Builds the row above the followed users: two buttons of 160 side by side, then a line with a
// caption. It shows no changing data, so a reused cell needs no update.
pf::TableViewCell* FriendSearchController::entriesCell() {
    auto* cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kEntriesCellId));
    cell->setSelectionStyle(GXCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    auto entry = [cell](double x, const QString& title, const char* icon, std::function<void()> action) {
        auto* button = new pf::Button(QRectF(x, 0, 160, 70));
        button->setImage(pf::Image::named(QString::fromLatin1(icon)));
        button->setTitle(title);
        button->setTitleColor(Qt::black);
        button->setTitleColor(Qt::darkGray, pf::Control::Highlighted);
        button->titleLabel()->setFont(pf::Font::systemFont(18));
        button->addAction(pf::Control::TouchUpInside, [action](pf::Control*) { action(); });
        cell->contentView()->addSubview(button);
    };
    entry(0, QStringLiteral("找校友"), "icon_school_friend", [this] { xiaoyouButtonClick(); });
    entry(160, QStringLiteral("找老乡"), "icon_fellow_villager", [this] { laoxiangdButtonClick(); });
    auto* divider = new pf::View(QRectF(160, 15, 1, 40));
    divider->setBackgroundColor(M::hex("e5e5e5"));
    cell->contentView()->addSubview(divider);
    auto* line = new pf::View(QRectF(0, 83, 320, 1));
    line->setBackgroundColor(M::hex("dadada"));
    cell->contentView()->addSubview(line);
    // Centred on the 320 wide row (125 + 70 / 2 = 160) and spanning 76 to 91, across the line at
    // 83. It is added after the line and has its own background, so the line appears broken behind
    // the text.
    auto* caption = new pf::Label(QRectF(125, 76, 70, 15));
    caption->setText(QStringLiteral("我的关注"));
    caption->setFont(pf::Font::systemFont(12));
    caption->setTextColor(M::hex("919191"));
    caption->setBackgroundColor(M::hex("ededed"));
    caption->setTextAlignment(pf::TextAlignment::Center);
    cell->contentView()->addSubview(caption);
    return cell;
}

// Each special case returns early, and what is left at the end is a person row, from either the
// followed users or the results.
pf::TableViewCell* FriendSearchController::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    const int state = stateOf(tableView);
    if (state == Followed && indexPath.section == 0) {
        if (auto* cell = tableView->dequeueReusableCell(QString::fromLatin1(kEntriesCellId))) return cell;
        return entriesCell();
    }
    if (state == Names && row >= 0 && row < _filteredNameList.size()) {
        auto* cell = qobject_cast<GXCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kNamesCellId)));
        // Colour and font are set once, when the cell is made; the text is set each time because a
        // reused cell still has its former name.
        if (!cell) {
            cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kNamesCellId));
            cell->textLabel()->setTextColor(M::hex(M::kNameColor));
            cell->textLabel()->setFont(pf::Font::systemFont(16));
        }
        cell->textLabel()->setText(_filteredNameList.at(row).nameUser);
        return cell;
    }
    if (state == Results && searchResultArray().isEmpty()) {
        auto* empty = qobject_cast<SearchResultEmptyCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(M::kEmptyCellId)));
        return empty ? empty : new SearchResultEmptyCell(QString::fromLatin1(M::kEmptyCellId));
    }
    const Persons& persons = personsOf(tableView);
    // A row in the Names state gets here only when its index is outside the matches. It must stop
    // here, since personsOf would return the followed users for this table. Other rows past the
    // end also get a blank cell.
    if (state == Names || row < 0 || row >= persons.size()) return GXCell::blankCell();
    auto* cell = qobject_cast<FriendSearchFocusCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kFollowedCellId)));
    if (!cell) {
        cell = new FriendSearchFocusCell(QString::fromLatin1(kFollowedCellId));
        FriendSearchFocusCell* self = cell;
        // Attached only when the cell is created, or each reuse would add another action. The
        // person is read from the cell at the time of the tap, so a reused cell opens the chat of
        // the user it shows now.
        cell->chatButton()->addAction(pf::Control::TouchUpInside,
                                      [this, self](pf::Control*) { chatWithPerson(self->user()); });
    }
    const int count = static_cast<int>(persons.size());
    // The backgrounds depend on the row's place among all rows, so they are set again on each use.
    cell->setBackgroundView(GXCell::cellBGForCount(count, row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, row, true));
    // Users cannot chat with themselves, so their own row has no button. The flag is set both ways
    // because a reused cell may come with it hidden.
    cell->chatButton()->setHidden(persons.at(row)->mdlCodeUser == GXSessionState::userCode());
    cell->setUser(persons.at(row));
    return cell;
}

void FriendSearchController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    const int state = stateOf(tableView);
    if (state == Names) {
        if (row < 0 || row >= _filteredNameList.size() || !_tfdSearch) return;
        // A name goes into the bar and is searched for.
        _tfdSearch->txfield()->setText(_filteredNameList.at(row).nameUser);
        searchButtonClick();
        return;
    }
    // Section 0 has only the entry buttons. Without this return its row 0 would open the page of
    // the first followed user.
    if (state == Followed && indexPath.section == 0) return;
    const Persons& persons = personsOf(tableView);
    // Also covers the empty notice: it is row 0 of a list of size 0, so a tap on it opens nothing.
    if (row < 0 || row >= persons.size()) return;
    openUserPage(navigationController(), persons.at(row)->mdlCodeUser);
}

// Fetches one page of search results and reports rows, failure and next path through done. Only a
// first page sends the text; later pages are found by the path in the cursor. The cursor and done
// are copied into the callback because the answer comes after this function has returned.
void loadPeopleSearchPage(const QObject* owner, const QString& text, const GXPageCursor& at,
                          GXPagedList<std::shared_ptr<GXUserCenterPersonModel>>::Done done) {
    FindPersonService::search(
        owner, at.isNewer() ? text : QString(), at.path,
        [at, done](FindPersonService::PathPage page, const ServiceFailure& failure) {
            if (failure) return done({}, failure);
            // A reply that names a next page (or an empty "more") replaces the path; one without
            // "more" keeps it (a first page has none). A page without entries that names one ends
            // paging.
            QString next = at.path;
            // With entries and a "more" of "p2" the next path is "p2"; with entries and no "more"
            // it stays at.path. With no entries, a "more" of "p3" clears it.
            if (page.entries > 0) {
                if (page.more) next = *page.more;
            } else if (page.more && !page.more->isEmpty()) {
                next.clear();
            } else if (at.isNewer()) {
                // Shown only when a first page has no entries and names no next page, so reaching
                // the end of longer results brings up no tip.
                GXTipView::showWithTitle(QStringLiteral("圈子内暂无此人"));
            }
            done(page.entries > 0 ? std::move(page.persons) : FindPersonService::Persons(), failure, next);
        });
}

#include "moc_FriendSearchController.cpp"
