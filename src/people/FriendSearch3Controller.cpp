/*
 * Runs one table in three states: the menu of entries, the followed names narrowed while typing,
 * and the results of a server search. _searchState picks the rows, heights, cells and tap actions,
 * so a change of state takes effect on screen with the reloadTable() that follows it. Editing
 * leads to the names, "取消" back to the menu, and the search button makes _list load a page through
 * loadPage; the list's loaded callback then switches to the results. The followed names are
 * fetched once and filtered locally.
 */
#include "people/FriendSearch3Controller.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/KitMetrics.h"
#include "kit/SearchResultEmptyCell.h"
#include "kit/UIColorHex.h"
#include "people/FriendSearchController.h"
#include "people/FriendSearchFocusCell.h"
#include "people/GXPeopleChat.h"
#include "people/LaoxiangController.h"
#include "people/PeopleMetrics.h"
#include "people/RandomOnlineController.h"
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

constexpr char kMenuCellId[] = "menuCell";
constexpr char kNameCellId[] = "nameListCell";
constexpr char kResultCellId[] = "searchResultCell";
constexpr double kCancelWidth = 60;

// The line has no parent yet; the caller adds it to a cell's content view. It is 1 high, so
// callers pass the row height less 1 to put it on the row's bottom edge.
pf::View* separator(double y) {
    auto* line = new pf::View(QRectF(0, y, 320, 1));
    line->setBackgroundColor(M::hex(M::kSeparatorColor));
    return line;
}

}  // namespace

FriendSearch3Controller::FriendSearch3Controller(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("找朋友"));
}

FriendSearch3Controller::~FriendSearch3Controller() {
    // The list and the bar were given this controller as layout and delegate. Both links are cut
    // here so that a view living on a little longer does not call into a destroyed controller.
    if (_list) _list->setTableLayout(nullptr);
    if (_searchBar) _searchBar->setDelegate(nullptr);
}

void FriendSearch3Controller::loadView() {
    GXController::loadView();
    const QString title = QStringLiteral("找朋友");
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    const QRectF content = contentRect();
    _searchBar = GXSearchBar::searchBarWithFrame(QRectF(0, content.top(), 320, M::kSearchBarHeight));
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入昵称搜索"));
    _searchBar->setDelegate(this);
    // The bar's search button waits past its right end; the bar, narrowed for "取消", keeps it out
    // of the cancel button's place.
    _searchBar->setClipsToBounds(true);
    // Editing begins with a tap on the bar, never because the window hands its focus to the first
    // field it finds: beginning to edit leaves the entries.
    for (auto* edit : _searchBar->txfield()->findChildren<QLineEdit*>()) edit->setFocusPolicy(Qt::ClickFocus);
    view()->addSubview(_searchBar);
    _cancelButton =
        new pf::Button(QRectF(320 - kCancelWidth, content.top(), kCancelWidth, M::kSearchBarHeight));
    _cancelButton->setTitle(QStringLiteral("取消"));
    _cancelButton->setTitleColor(M::hex(M::kNameColor));
    _cancelButton->setHidden(true);
    _cancelButton->addAction(pf::Control::TouchUpInside,
                             [this](pf::Control*) { searchBarCancelButtonClicked(); });
    view()->addSubview(_cancelButton);
    // The list starts where the bar ends and loses the bar's height, so together they fill the
    // content area exactly. Its cursor carries a path, because the search service names its next
    // page that way.
    _list =
        new List(QRectF(0, content.top() + M::kSearchBarHeight, 320, content.height() - M::kSearchBarHeight),
                 GXPageCursor::Shape::Path);
    _list->setTableLayout(this);
    // Pages go on while the server names the next one, whatever their size.
    _list->setPageSize(0);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { loadPage(at, std::move(done)); });
    // A page without entries empties the results.
    _list->setMerge([](QList<Person>& rows, QList<Person> page, const GXPageCursor& at) {
        // This goes for later pages too: 20 rows followed by an empty page leave none, and the
        // table then shows its single empty-result row. Otherwise a page that replaces takes the
        // place of the rows, and one that does not is added after them.
        if (page.isEmpty())
            rows.clear();
        else if (at.replaces)
            rows = std::move(page);
        else
            rows.append(page);
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // Any answer but a transport failure shows the results.
        if (!failure.isTransport()) _searchState = Results;
        // A transport failure leaves the state as it was, so someone still on the names goes on
        // seeing them. The pull settings depend on the state and are therefore worked out after it
        // is set.
        configureTablePullability();
        reloadTable();
    });
    view()->addSubview(_list);
}

const FriendSearch3Controller::Persons& FriendSearch3Controller::searchResultArray() const {
    // The method returns a reference, so it needs a lasting empty list to refer to while _list
    // does not exist yet.
    static const Persons kNone;
    return _list ? _list->rows() : kNone;
}

void FriendSearch3Controller::reloadTable() {
    if (_list) _list->reloadRows();
}

void FriendSearch3Controller::viewDidLoad() {
    GXController::viewDidLoad();
    // didSelectRow decides by row number what an entry opens, so the order here and the numbers
    // there have to be changed together.
    _menuArray = {{QStringLiteral("当前在线"), QStringLiteral("find_ic_online")},
                  {QStringLiteral("找老乡"), QStringLiteral("find_ic_fellow")},
                  {QStringLiteral("可能认识"), QStringLiteral("find_ic_know")}};
    _searchState = Entries;
    reloadTable();
    loadAttentionNameList();
    _attentionList.clear();
    configureTablePullability();
}

void FriendSearch3Controller::loadAttentionNameList() {
    FindPersonService::attentionNameList(this,
                                         [this](QList<FollowedName> names, const ServiceFailure& failure) {
                                             // Anything but a list with names changes nothing and says
                                             // nothing.
                                             if (failure || names.isEmpty()) return;
                                             // Only the source list is replaced; _filteredAttList
                                             // takes it up the next time filterNames runs.
                                             _attentionList = names;
                                         });
}

void FriendSearch3Controller::setCancelShown(bool shown, bool animated) {
    if (!_searchBar || !_cancelButton) return;
    // The change may be applied by an animation, so it holds guarded pointers to the two views and
    // does not capture the controller; if either view is gone it does nothing.
    QPointer<GXSearchBar> bar = _searchBar;
    QPointer<pf::Button> cancel = _cancelButton;
    auto apply = [bar, cancel, shown] {
        if (!bar || !cancel) return;
        cancel->setHidden(!shown);
        QRectF frame = bar->frame();
        // With the button shown the bar is 320 - 60 = 260 wide and ends where the button begins;
        // hidden, the bar has the full 320 again.
        frame.setWidth(shown ? 320 - kCancelWidth : 320);
        bar->setFrame(frame);
        // The field follows the bar's new width.
        bar->setSearchButtonHidden(true, false);
    };
    if (animated) {
        pf::View::animate(kit::kSearchAnimation, 0, pf::Animation::BeginFromCurrentState, apply);
    } else {
        apply();
    }
}

void FriendSearch3Controller::dismissKeyboard() {
    if (_searchBar) _searchBar->txfield()->resignFirstResponder();
}

// Rebuilds the shown names from the full list each time, so deleting a letter brings names back.
// The match is anywhere in the name and ignores case: "an" keeps both "Anna" and "Ivan". Empty
// text keeps everybody.
void FriendSearch3Controller::filterNames(const QString& text) {
    if (text.isEmpty()) {
        _filteredAttList = _attentionList;
        return;
    }
    _filteredAttList.clear();
    for (const FollowedName& name : _attentionList)
        if (name.nameUser.contains(text, Qt::CaseInsensitive)) _filteredAttList.append(name);
}

void FriendSearch3Controller::textFieldDidBeginEditing(pf::TextField* textField) {
    // The state changes even when nobody is followed; the table then has no rows until a search
    // answers or editing is cancelled.
    _searchState = Names;
    setCancelShown(true, true);
    // The field may still hold the text of an earlier search, so the names are narrowed by it from
    // the start.
    filterNames(textField ? textField->text() : QString());
    reloadTable();
}

void FriendSearch3Controller::searchBarTextDidChange(GXSearchBar* searchBar) {
    // With no followed names there is nothing to suggest, and typing leaves the table as it is,
    // including results already shown.
    if (_attentionList.isEmpty()) return;
    _searchState = Names;
    // Typing over the results returns to the names, which do not page, so pulling is switched off
    // here.
    configureTablePullability();
    filterNames(searchBar ? searchBar->txfield()->text() : QString());
    reloadTable();
}

// Goes back to the menu. The loaded results stay in _list but are no longer shown, because the
// rows follow _searchState.
void FriendSearch3Controller::searchBarCancelButtonClicked() {
    _searchState = Entries;
    if (_searchBar) _searchBar->txfield()->setText(QString(QLatin1String("")));
    dismissKeyboard();
    setCancelShown(false, true);
    reloadTable();
}

void FriendSearch3Controller::searchBarSearchButtonClicked(GXSearchBar* searchBar) {
    loadSearchResult(searchBar ? searchBar->txfield()->text() : QString());
}

void FriendSearch3Controller::loadSearchResult(const QString& text) {
    // The text is stored before the load starts because loadPage reads it from here. Later pages
    // use it as well, so they belong to the search that was started even if the field has been
    // edited since. The state does not change until the answer comes.
    _searchString = text;
    if (_list) _list->loadFirstPage();
}

void FriendSearch3Controller::loadPage(const GXPageCursor& at, List::Done done) {
    // Both the first page and later ones pass through here, so the keyboard goes away whichever
    // way a load was started.
    dismissKeyboard();
    loadPeopleSearchPage(this, _searchString, at, std::move(done));
}

void FriendSearch3Controller::configureTablePullability() {
    if (!_list) return;
    // Only the results page on; the entries and names are the screen's own rows.
    const bool results = _searchState == Results;
    _list->setLoadsBeyondEnd(results);
    // Pulling needs a next path besides the results state; without one there is no further page to
    // ask for.
    _list->tableView()->setPullDownEnabled(results && !_list->nextPath().isEmpty());
}

void FriendSearch3Controller::pullRefreshTableViewWillEndDragging(pf::TableView*) { dismissKeyboard(); }

int FriendSearch3Controller::numberOfRows(pf::TableView*, int) {
    switch (_searchState) {
        case Entries:
            return static_cast<int>(_menuArray.size());
        case Names:
            return static_cast<int>(_filteredAttList.size());
        case Results:
            // An empty result still counts as one row, which holds the empty-result cell.
            // heightForRow and cellForRow make the same test, and the three have to agree.
            return searchResultArray().isEmpty() ? 1 : static_cast<int>(searchResultArray().size());
        default:
            return 0;
    }
}

double FriendSearch3Controller::heightForRow(pf::TableView*, const pf::IndexPath&) {
    switch (_searchState) {
        case Entries:
            return M::kMenuRowHeight;
        case Names:
            return M::kNameRowHeight;
        case Results:
            return searchResultArray().isEmpty() ? M::kEmptyRowHeight : M::kFocusRowHeight;
        default:
            return 0;
    }
}

// Each kind of row has its own reuse identifier, so a dequeued cell already has the right look.
// Fixed looks are set once when a cell is made, and what belongs to the row is set on each call.
pf::TableViewCell* FriendSearch3Controller::cellForRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (_searchState == Entries && row >= 0 && row < _menuArray.size()) {
        // The cast gives null both when there is no cell to reuse and when it is of another class,
        // so one test covers both.
        auto* cell = qobject_cast<GXCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kMenuCellId)));
        if (!cell) {
            cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kMenuCellId));
            cell->setBackgroundColor(Qt::white);
            cell->textLabel()->setFont(pf::Font::systemFont(18));
            // Added only to a new cell; adding it on each use would pile up lines in a reused one.
            cell->contentView()->addSubview(separator(M::kMenuRowHeight - 1));
        }
        cell->imageView()->setImage(pf::Image::named(_menuArray.at(row).icon));
        cell->textLabel()->setText(_menuArray.at(row).title);
        return cell;
    }
    if (_searchState == Names && row >= 0 && row < _filteredAttList.size()) {
        auto* cell = qobject_cast<GXCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kNameCellId)));
        if (!cell) {
            cell = new GXCell(GXCell::Style::Default, QString::fromLatin1(kNameCellId));
            cell->setBackgroundColor(Qt::white);
            cell->textLabel()->setBackgroundColor(Qt::transparent);
            cell->textLabel()->setTextColor(M::hex(M::kNameColor));
            cell->textLabel()->setFont(pf::Font::systemFont(16));
            cell->contentView()->addSubview(separator(M::kNameRowHeight - 1));
        }
        cell->textLabel()->setText(_filteredAttList.at(row).nameUser);
        return cell;
    }
    // This comes before the general results case because its one row has no person behind it.
    if (_searchState == Results && searchResultArray().isEmpty()) {
        auto* empty = qobject_cast<SearchResultEmptyCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(M::kEmptyCellId)));
        return empty ? empty : new SearchResultEmptyCell(QString::fromLatin1(M::kEmptyCellId));
    }
    if (_searchState == Results && row >= 0 && row < searchResultArray().size()) {
        auto* cell = qobject_cast<FriendSearchFocusCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kResultCellId)));
        if (!cell) {
            cell = new FriendSearchFocusCell(QString::fromLatin1(kResultCellId));
            cell->setBackgroundColor(Qt::white);
            pf::Button* button = cell->chatButton();
            // The action is attached once, when the cell is made, and captures the button but no
            // row: the cell is reused for other rows, so chatButtonClick looks the row up at the
            // time of the tap.
            button->addAction(pf::Control::TouchUpInside,
                              [this, button](pf::Control*) { chatButtonClick(button); });
        }
        const auto& person = searchResultArray().at(row);
        // The current user gets no chat button on their own row. It is set both ways on each call,
        // since a reused cell may come from such a row.
        cell->chatButton()->setHidden(person->mdlCodeUser == GXSessionState::userCode());
        cell->setUser(person);
        return cell;
    }
    // Reached when the row does not fit the current state's data; the table still gets a cell.
    return GXCell::blankCell();
}

void FriendSearch3Controller::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    pf::NavigationController* nav = navigationController();
    if (_searchState == Entries) {
        // The menu has rows 0 to 2. Without a navigation controller nothing is created, as there
        // would be nowhere to push it.
        if (!nav || row < 0 || row > 2) return;
        if (row == 0) {
            nav->pushViewController(new RandomOnlineController(), true);
            return;
        }
        auto* list = new LaoxiangController();
        // Rows 1 and 2 open the same screen class and differ only in its type, 2 for the first and
        // 3 for the second.
        list->setControllerType(row == 1 ? 2 : 3);
        nav->pushViewController(list, true);
        return;
    }
    // Stays empty when no person belongs to the row, as with the empty-result row; openUserPage is
    // called all the same and receives the empty code.
    QString code;
    if (_searchState == Names && !_attentionList.isEmpty() && row >= 0 && row < _filteredAttList.size()) {
        code = _filteredAttList.at(row).codeUser;
    } else if (_searchState == Results && row >= 0 && row < searchResultArray().size()) {
        code = searchResultArray().at(row)->mdlCodeUser;
    }
    openUserPage(nav, code);
}

void FriendSearch3Controller::chatButtonClick(pf::Button* button) {
    if (!_list || !button) return;
    // The button sits somewhere inside its cell, so the search climbs from superview to superview
    // until it meets the cell or runs out of views.
    pf::View* view = button;
    FriendSearchFocusCell* cell = nullptr;
    while (view && !(cell = qobject_cast<FriendSearchFocusCell*>(view))) view = view->superview();
    if (!cell) return;
    const auto indexPath = _list->table()->indexPathForCell(cell);
    // The cell may no longer have a place in the table, or the rows may have become fewer, so the
    // row is checked against the present results before it is used as an index.
    if (!indexPath || indexPath->row < 0 || indexPath->row >= searchResultArray().size()) return;
    GXPeopleChat::openChat(navigationController(), {searchResultArray().at(indexPath->row)->mdlCodeUser,
                                                    searchResultArray().at(indexPath->row)->mdlNameUser,
                                                    searchResultArray().at(indexPath->row)->mdlUserPhotoUrl,
                                                    searchResultArray().at(indexPath->row)->mdlGender});
}

#include "moc_FriendSearch3Controller.cpp"
